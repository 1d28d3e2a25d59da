"""RDKit molecules as Kestrane structures. RDKit is imported by the caller, never here."""

import numpy as np

from kestrane._core import Structure


def from_rdkit(mol, conf_id=-1, *, title=None):
    """The structure of conformer ``conf_id`` of ``mol`` (-1: its default conformer).

    Only the atoms the molecule holds are taken: add hydrogens first (``Chem.AddHs``) when they
    should be measured. The energy is left unset; pass ``title`` to name the structure (default:
    the molecule's ``_Name`` property, if any).
    """
    if mol.GetNumConformers() == 0:
        raise ValueError("mol: the molecule has no conformer; embed one or read 3D coordinates")
    conformer = mol.GetConformer(conf_id)
    elements = np.fromiter((atom.GetAtomicNum() for atom in mol.GetAtoms()), dtype=np.int64)
    positions = np.asarray(conformer.GetPositions(), dtype=np.float64)
    if title is None:
        title = mol.GetProp("_Name") if mol.HasProp("_Name") else ""
    return Structure(elements, positions, title=title)
