"""ase.Atoms as Kestrane structures."""

import numpy as np

from kestrane._core import Structure


def from_ase(atoms, *, title=None, charges=None):
    """The structure of an ``ase.Atoms``: its atomic numbers and positions (angstrom).

    The title defaults to the chemical formula. The cell and periodic boundaries are not used:
    the cross-section is that of the atoms as placed. The partial charges (for method='tm') are
    ``charges`` when given, else the atoms' ``initial_charges`` unless every one is 0 (ASE's
    default, which means none were set).
    """
    if title is None:
        title = atoms.get_chemical_formula()
    if charges is None:
        initial = np.asarray(atoms.get_initial_charges(), dtype=np.float64)
        if np.any(initial != 0):
            charges = initial
    return Structure(
        np.asarray(atoms.numbers, dtype=np.int64),
        np.asarray(atoms.positions, dtype=np.float64),
        title=title,
        charges=charges,
    )
