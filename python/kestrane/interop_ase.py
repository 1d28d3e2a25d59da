"""ase.Atoms as Kestrane structures."""

import numpy as np

from kestrane._core import Structure


def from_ase(atoms, *, title=None):
    """The structure of an ``ase.Atoms``: its atomic numbers and positions (angstrom).

    The title defaults to the chemical formula. The cell and periodic boundaries are not used:
    the cross-section is that of the atoms as placed.
    """
    if title is None:
        title = atoms.get_chemical_formula()
    return Structure(
        np.asarray(atoms.numbers, dtype=np.int64),
        np.asarray(atoms.positions, dtype=np.float64),
        title=title,
    )
