"""MDAnalysis atom groups as Kestrane structures."""

import numpy as np

from kestrane._core import Structure


def _elements(group):
    # Topologies without elements (GRO) name atoms only: guess the element from the atom name,
    # as MDAnalysis itself does.
    try:
        elements = group.elements
        if all(elements):
            return [str(e).capitalize() for e in elements]
    except AttributeError:  # MDAnalysis' NoDataError, for a topology without elements
        pass
    from MDAnalysis.topology.guessers import guess_types

    return [str(e).capitalize() for e in guess_types(group.names)]


def _charges(group):
    # Topologies with charges (PQR, PSF, TPR, PRMTOP) give them; the others have none.
    try:
        return np.asarray(group.charges, dtype=np.float64)
    except AttributeError:  # NoDataError
        return None


def from_mdanalysis(atoms, *, title=None, charges=None):
    """The structure of an AtomGroup (or a Universe's atoms) at the trajectory's current frame.

    Elements come from the topology, or are guessed from the atom names where it has none.
    The title defaults to "frame N" with the frame index from 0. The partial charges (for
    method='tm') are ``charges`` when given, else the topology's where it has them.
    """
    group = getattr(atoms, "atoms", atoms)
    positions = np.asarray(group.positions, dtype=np.float64)  # angstrom, as MDAnalysis keeps them
    if title is None:
        title = f"frame {group.universe.trajectory.ts.frame}"
    if charges is None:
        charges = _charges(group)
    return Structure(_elements(group), positions, title=title, charges=charges)
