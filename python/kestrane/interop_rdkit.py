"""RDKit molecules as Kestrane structures. RDKit is imported by the caller, never here."""

import math

import numpy as np

from kestrane._core import Structure

# PubChem's SDF property of MMFF94 charges: a count, then "index charge" lines for the atoms that
# are not neutral.
_MMFF_PROPERTY = "PUBCHEM_MMFF94_PARTIAL_CHARGES"


def _atom_property_charges(mol, name, implicit):
    atoms = list(mol.GetAtoms())
    holding = [atom.HasProp(name) for atom in atoms]
    if not any(holding):
        return None
    if not all(holding):
        missing = holding.index(False)
        raise ValueError(
            f"mol: atom {missing + 1} ({atoms[missing].GetSymbol()}) has no {name} while others "
            "have one (hydrogens added after the charges were computed?); compute them again or "
            "give charges=")
    charges = []
    for index, atom in enumerate(atoms):
        charge = atom.GetDoubleProp(name)
        if implicit and atom.HasProp(implicit):
            charge += atom.GetDoubleProp(implicit)
        if not math.isfinite(charge):
            raise ValueError(f"mol: atom {index + 1} ({atom.GetSymbol()}) has {name} {charge}; "
                             "give charges= instead")
        charges.append(charge)
    return charges


def _mmff_charges(mol):
    if not mol.HasProp(_MMFF_PROPERTY):
        return None
    lines = mol.GetProp(_MMFF_PROPERTY).split("\n")
    charges = [0.0] * mol.GetNumAtoms()
    try:
        for line in lines[1 : 1 + int(lines[0])]:
            index, charge = line.split()
            charges[int(index) - 1] = float(charge)
    except (ValueError, IndexError):
        raise ValueError(f"mol: its {_MMFF_PROPERTY} property does not fit its "
                         f"{mol.GetNumAtoms()} atoms (read with removeHs=False?); give charges= "
                         "instead") from None
    return charges


def charges_of(mol):
    """The partial charges an RDKit molecule carries, or None: ComputeGasteigerCharges' (with
    the charge of the atom's implicit hydrogens, which the structure does not hold), then
    PubChem's MMFF94 charges, then a Mol2 file's."""
    return (_atom_property_charges(mol, "_GasteigerCharge", "_GasteigerHCharge")
            or _mmff_charges(mol)
            or _atom_property_charges(mol, "_TriposPartialCharge", None))


def from_rdkit(mol, conf_id=-1, *, title=None, charges=None):
    """The structure of conformer ``conf_id`` of ``mol`` (-1: its default conformer).

    Only the atoms the molecule holds are taken: add hydrogens first (``Chem.AddHs``) when they
    should be measured. The energy is left unset; pass ``title`` to name the structure (default:
    the molecule's ``_Name`` property, if any). The partial charges (for method='tm') are
    ``charges`` when given, else those the molecule carries: Gasteiger charges
    (``_GasteigerCharge``, with its implicit hydrogens' ``_GasteigerHCharge``), PubChem's
    ``PUBCHEM_MMFF94_PARTIAL_CHARGES`` or a Mol2 file's ``_TriposPartialCharge``.
    """
    if mol.GetNumConformers() == 0:
        raise ValueError("mol: the molecule has no conformer; embed one or read 3D coordinates")
    conformer = mol.GetConformer(conf_id)
    elements = np.fromiter((atom.GetAtomicNum() for atom in mol.GetAtoms()), dtype=np.int64)
    positions = np.asarray(conformer.GetPositions(), dtype=np.float64)
    if title is None:
        title = mol.GetProp("_Name") if mol.HasProp("_Name") else ""
    if charges is None:
        charges = charges_of(mol)
    return Structure(elements, positions, title=title, charges=charges)
