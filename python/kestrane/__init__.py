"""Kestrane: collision cross-sections of ions by the projection approximation, exact hard-sphere
scattering or the trajectory method, their reduced mobility and diffusion coefficient, from Python.

    >>> import kestrane
    >>> for structure in kestrane.read("conformers.xyz"):
    ...     result = kestrane.cross_section(structure, average="sphere")
    ...     print(structure.frame, result.mean, result.standard_error)
    >>> charged = kestrane.read("ion.pqr")[0]  # the trajectory method needs partial charges
    >>> kestrane.cross_section(charged, method="tm", temperature=298).mean

The figures are those of ``kestrane-cli sigma`` for the same file and options, bit for bit.
``from_rdkit``, ``from_mdanalysis`` and ``from_ase`` turn those packages' molecules into
structures; each imports its package only when called.
"""

import os as _os
import sys as _sys

from kestrane import _core
from kestrane._core import (
    KestraneError,
    KestraneWarning,
    Mobility,
    Result,
    Structure,
    Summary,
    __version__,
    formats,
    gases,
    methods,
    potentials,
    radius_sets,
)
from kestrane._signatures import with_signature as _with_signature

# Where tracebacks and help() name them.
for _name in ("KestraneError", "KestraneWarning", "Mobility", "Result", "Structure", "Summary"):
    globals()[_name].__module__ = "kestrane"
del _name

BUILT_IN_RADII = tuple(radius_set["name"] for radius_set in radius_sets())


def _radius_set_alias(arguments):
    # A Python name for a built-in set, as mobcal_he, unless a file of that name exists.
    radii = arguments.get("radii")
    if isinstance(radii, str) and radii.replace("_", "-") in BUILT_IN_RADII:
        if not _os.path.exists(radii):
            arguments["radii"] = radii.replace("_", "-")


def _instance_of(value, module, name):
    """Whether value is a module.name or a subclass's instance. A package that is not imported
    made no object of its own, so it is not imported here."""
    kind = getattr(_sys.modules.get(module), name, None)
    return isinstance(kind, type) and isinstance(value, kind)


def _structure_of(value):
    """A structure from what cross_section was given: RDKit, MDAnalysis and ASE molecules (and
    their subclasses: RWMol, UpdatingAtomGroup) are converted as from_rdkit, from_mdanalysis and
    from_ase convert them."""
    if isinstance(value, Structure):
        return value
    if _instance_of(value, "rdkit.Chem.rdchem", "Mol"):
        return from_rdkit(value)
    if (_instance_of(value, "MDAnalysis.core.groups", "AtomGroup")
            or _instance_of(value, "MDAnalysis.core.universe", "Universe")):
        return from_mdanalysis(value)
    if _instance_of(value, "ase.atoms", "Atoms"):
        return from_ase(value)
    kind = type(value)
    if isinstance(value, (str, bytes, _os.PathLike)):
        advice = "read the file with kestrane.read(path), which gives its structures"
    else:
        advice = ("read a file with kestrane.read, build one with kestrane.Structure, or convert "
                  "with kestrane.from_rdkit, from_mdanalysis or from_ase")
    raise TypeError(f"cross_section() takes a kestrane.Structure, not {kind.__name__}: {advice}")


def _cross_section_arguments(arguments):
    if "structure" in arguments:
        arguments["structure"] = _structure_of(arguments["structure"])
    _radius_set_alias(arguments)


cross_section = _with_signature(_core.cross_section, _cross_section_arguments)
mobility = _with_signature(_core.mobility)
read = _with_signature(_core.read)
summarize = _with_signature(_core.summarize)


def from_rdkit(mol, conf_id=-1, *, title=None, charges=None):
    """The structure of one conformer of an RDKit molecule (its explicit atoms), with the partial
    charges given or those the molecule carries (Gasteiger, PubChem MMFF94, Mol2)."""
    from kestrane.interop_rdkit import from_rdkit as convert

    return convert(mol, conf_id, title=title, charges=charges)


def from_mdanalysis(atoms, *, title=None, charges=None):
    """The structure of an MDAnalysis AtomGroup (or Universe) at its current frame, with the
    partial charges given or the topology's."""
    from kestrane.interop_mdanalysis import from_mdanalysis as convert

    return convert(atoms, title=title, charges=charges)


def from_ase(atoms, *, title=None, charges=None):
    """The structure of an ase.Atoms object, with the partial charges given or its non-zero
    initial charges."""
    from kestrane.interop_ase import from_ase as convert

    return convert(atoms, title=title, charges=charges)


__all__ = [
    "BUILT_IN_RADII",
    "KestraneError",
    "KestraneWarning",
    "Mobility",
    "Result",
    "Structure",
    "Summary",
    "__version__",
    "cross_section",
    "formats",
    "from_ase",
    "from_mdanalysis",
    "from_rdkit",
    "gases",
    "methods",
    "mobility",
    "potentials",
    "radius_sets",
    "read",
    "summarize",
]
