"""RDKit, MDAnalysis and ASE structures in, cross-sections out. Each converted structure is
checked against the same atoms written to an XYZ file and read by Kestrane's own reader."""

import pathlib
import warnings

import numpy as np
import pytest

import kestrane


def xyz_text(symbols, positions):
    lines = [str(len(symbols)), "written by the test"]
    lines += [f"{s} {x!r} {y!r} {z!r}" for s, (x, y, z) in zip(symbols, positions.tolist())]
    return "\n".join(lines) + "\n"


def same_as_read_from_xyz(structure, tmp_path):
    path = tmp_path / "atoms.xyz"
    path.write_text(xyz_text(structure.symbols, structure.positions))
    read = kestrane.read(path)[0]
    return kestrane.cross_section(read).mean == kestrane.cross_section(structure).mean


def test_rdkit_conformers_of_a_smiles(tmp_path):
    Chem = pytest.importorskip("rdkit.Chem")
    AllChem = pytest.importorskip("rdkit.Chem.AllChem")
    mol = Chem.AddHs(Chem.MolFromSmiles("CC(=O)Oc1ccccc1C(=O)O"))  # aspirin
    conformers = list(AllChem.EmbedMultipleConfs(mol, numConfs=4, randomSeed=42))
    assert len(conformers) == 4
    results = [kestrane.cross_section(kestrane.from_rdkit(mol, c), average="sphere")
               for c in conformers]
    assert all(r.atoms == 21 for r in results)
    assert len({r.mean for r in results}) == 4  # each conformer its own figure
    assert same_as_read_from_xyz(kestrane.from_rdkit(mol, conformers[2]), tmp_path)


def test_rdkit_molecules_of_an_sdf_file(shared_data, tmp_path):
    Chem = pytest.importorskip("rdkit.Chem")
    supplier = Chem.SDMolSupplier(str(shared_data / "sdf" / "kinases.sdf"), removeHs=False)
    molecules = [m for m in supplier if m is not None]
    assert len(molecules) == 6
    structures = [kestrane.from_rdkit(m) for m in molecules]
    assert [len(s) for s in structures] == [m.GetNumAtoms() for m in molecules]
    assert structures[0].title == molecules[0].GetProp("_Name")
    means = [kestrane.cross_section(s).mean for s in structures]
    assert all(50 < m < 500 for m in means)
    assert same_as_read_from_xyz(structures[1], tmp_path)
    with pytest.raises(ValueError, match="no conformer"):
        kestrane.from_rdkit(Chem.MolFromSmiles("CCO"))


def test_mdanalysis_every_frame_of_a_trajectory_protein_only(shared_data, tmp_path):
    mda = pytest.importorskip("MDAnalysis")
    from MDAnalysis.coordinates.memory import MemoryReader
    from MDAnalysis.coordinates.TRR import TRRReader

    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # MDAnalysis' own deprecations
        universe = mda.Universe(str(shared_data / "md" / "ubiquitin.gro"))
        # The trajectory holds the whole solvated system; the GRO file its first atoms.
        with TRRReader(str(shared_data / "md" / "ubiquitin.trr")) as trajectory:
            frames = np.stack([ts.positions[: universe.atoms.n_atoms].copy() for ts in trajectory])
        universe.load_new(frames, format=MemoryReader)
    protein = universe.select_atoms("protein")
    structures, means = [], []
    for _ in universe.trajectory:
        structures.append(kestrane.from_mdanalysis(protein))
        means.append(kestrane.cross_section(structures[-1]).mean)
    assert len(means) == len(universe.trajectory) == 2
    assert all(len(s) == len(protein) == 1231 for s in structures)
    assert set(structures[0].symbols) == {"C", "H", "N", "O", "S"}
    assert means[0] != means[1]
    assert all(800 < m < 1200 for m in means)  # ubiquitin, about 1000 A^2 by projection
    assert same_as_read_from_xyz(structures[1], tmp_path)


def test_ase_atoms(tmp_path):
    build = pytest.importorskip("ase.build")
    benzene = build.molecule("C6H6")
    structure = kestrane.from_ase(benzene)
    assert structure.title == benzene.get_chemical_formula()
    assert structure.symbols == benzene.get_chemical_symbols()
    sphere = kestrane.cross_section(structure, average="sphere")
    assert 50 < sphere.mean < 100
    assert same_as_read_from_xyz(structure, tmp_path)
    # Moving the molecule as a whole changes nothing of its exact sphere-averaged area.
    benzene.translate([3.0, -2.0, 1.0])
    moved = kestrane.cross_section(kestrane.from_ase(benzene), average="sphere")
    assert moved.mean == pytest.approx(sphere.mean, rel=1e-9)


def test_cross_section_takes_their_molecules_directly(shared_data):
    """An RDKit Mol, an MDAnalysis AtomGroup or Universe and an ase.Atoms are converted as the
    from_* helpers convert them; anything else is refused with the way to a structure."""
    Chem = pytest.importorskip("rdkit.Chem")
    AllChem = pytest.importorskip("rdkit.Chem.AllChem")
    mol = Chem.AddHs(Chem.MolFromSmiles("c1ccccc1O"))
    AllChem.EmbedMolecule(mol, randomSeed=7)
    assert kestrane.cross_section(mol).mean == kestrane.cross_section(kestrane.from_rdkit(mol)).mean

    build = pytest.importorskip("ase.build")
    water = build.molecule("H2O")
    assert kestrane.cross_section(water).mean == kestrane.cross_section(kestrane.from_ase(water)).mean

    mda = pytest.importorskip("MDAnalysis")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # MDAnalysis' own deprecations
        universe = mda.Universe(str(shared_data / "md" / "ubiquitin.gro"))
    residue = universe.select_atoms("resid 1")
    assert (kestrane.cross_section(residue, directions=16).mean
            == kestrane.cross_section(kestrane.from_mdanalysis(residue), directions=16).mean)

    with pytest.raises(TypeError, match=r"not str: read the file with kestrane\.read\(path\)"):
        kestrane.cross_section("examples/naphthalene.xyz")
    with pytest.raises(TypeError, match="convert with kestrane.from_rdkit, from_mdanalysis or "
                                        "from_ase"):
        kestrane.cross_section([1, 2, 3])


WATER_PQR = """\
ATOM      1  OW  HOH     1       0.000   0.000   0.000 -0.834 1.520
ATOM      2  HW1 HOH     1       0.957   0.000   0.000  0.417 1.200
ATOM      3  HW2 HOH     1      -0.240   0.927   0.000  0.417 1.200
END
"""
WATER_CHARGES = [-0.834, 0.417, 0.417]


def tm(structure):
    return kestrane.cross_section(structure, method="tm", directions=16).mean


def test_subclasses_of_their_molecules_are_converted_with_their_charges(tmp_path):
    """Dispatch is by isinstance: an RWMol, an UpdatingAtomGroup and a subclass of ase.Atoms are
    their packages' molecules too, and the charges they hold reach the trajectory method."""
    Chem = pytest.importorskip("rdkit.Chem")
    AllChem = pytest.importorskip("rdkit.Chem.AllChem")
    mol = Chem.RWMol(Chem.AddHs(Chem.MolFromSmiles("C[NH3+]")))
    AllChem.EmbedMolecule(mol, randomSeed=7)
    AllChem.ComputeGasteigerCharges(mol)
    structure = kestrane.from_rdkit(mol)
    assert structure.charges.tolist() == [a.GetDoubleProp("_GasteigerCharge") for a in mol.GetAtoms()]
    assert structure.charges.sum() == pytest.approx(1.0)
    assert tm(mol) == tm(structure) > 0

    mda = pytest.importorskip("MDAnalysis")
    path = tmp_path / "water.pqr"
    path.write_text(WATER_PQR)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # MDAnalysis' own deprecations
        universe = mda.Universe(str(path))
    updating = universe.select_atoms("all", updating=True)
    assert type(updating).__name__ == "UpdatingAtomGroup"
    charges = universe.atoms.charges  # float32, as MDAnalysis keeps them
    assert charges.tolist() == pytest.approx(WATER_CHARGES)
    assert kestrane.from_mdanalysis(updating).charges.tolist() == charges.tolist()
    built = kestrane.Structure(["O", "H", "H"], universe.atoms.positions, charges=charges)
    assert tm(updating) == tm(universe) == tm(built)

    ase = pytest.importorskip("ase")

    class Labelled(ase.Atoms):
        pass

    water = Labelled("OH2", positions=universe.atoms.positions, charges=charges)
    assert kestrane.from_ase(water).charges.tolist() == charges.tolist()
    assert tm(water) == tm(built)


def test_charges_are_taken_only_where_the_molecule_holds_them(tmp_path):
    Chem = pytest.importorskip("rdkit.Chem")
    AllChem = pytest.importorskip("rdkit.Chem.AllChem")
    mol = Chem.AddHs(Chem.MolFromSmiles("CO"))
    AllChem.EmbedMolecule(mol, randomSeed=3)
    assert kestrane.from_rdkit(mol).charges is None
    # PubChem's MMFF94 charges: the atoms it lists, the others neutral.
    mol.SetProp("PUBCHEM_MMFF94_PARTIAL_CHARGES", "3\n1 0.28\n2 -0.68\n6 0.4")
    assert kestrane.from_rdkit(mol).charges.tolist() == [0.28, -0.68, 0, 0, 0, 0.4]
    # A Mol2 file's charges.
    path = tmp_path / "water.mol2"
    path.write_text("@<TRIPOS>MOLECULE\nwater\n 3 2 0 0 0\nSMALL\nUSER_CHARGES\n\n@<TRIPOS>ATOM\n"
                    "1 O1 0.0 0.0 0.0 O.3 1 HOH1 -0.834\n2 H1 0.9572 0.0 0.0 H 1 HOH1 0.417\n"
                    "3 H2 -0.24 0.9266 0.0 H 1 HOH1 0.417\n@<TRIPOS>BOND\n1 1 2 1\n2 1 3 1\n")
    mol2 = Chem.MolFromMol2File(str(path), removeHs=False)
    assert kestrane.from_rdkit(mol2).charges.tolist() == WATER_CHARGES
    # Given charges come before any the molecule holds.
    given = [0.1] * 6
    assert kestrane.from_rdkit(mol, charges=given).charges.tolist() == given
    # Without hydrogens, the implicit hydrogens' Gasteiger charge is their atom's.
    heavy = Chem.MolFromSmiles("C[NH3+]")
    AllChem.EmbedMolecule(heavy, randomSeed=3)
    AllChem.ComputeGasteigerCharges(heavy)
    assert kestrane.from_rdkit(heavy).charges.sum() == pytest.approx(1.0)
    # An atom added after the charges were computed holds none: refused, not dropped.
    grown = Chem.RWMol(heavy)
    grown.AddAtom(Chem.Atom(1))
    with pytest.raises(ValueError, match=r"^mol: atom 3 \(H\) has no _GasteigerCharge while "
                                         r"others have one"):
        kestrane.from_rdkit(grown)

    build = pytest.importorskip("ase.build")
    water = build.molecule("H2O")
    assert kestrane.from_ase(water).charges is None  # ASE's all-zero default means none set

    mda = pytest.importorskip("MDAnalysis")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        universe = mda.Universe(str(pathlib.Path(__file__).parents[2] / "tests" / "cli" / "data"
                                    / "two_chains.pdb"))
    assert kestrane.from_mdanalysis(universe).charges is None  # a PDB has no partial charges


def test_the_trajectory_methods_refusal_names_the_modules_keywords():
    water = kestrane.Structure(["O", "H", "H"], [[0, 0, 0], [0.957, 0, 0], [-0.24, 0.927, 0]])
    with pytest.raises(kestrane.KestraneError) as raised:
        kestrane.cross_section(water, method="tm", directions=16)
    message = str(raised.value)
    assert message.startswith("structure: the trajectory method needs partial charges")
    assert "Structure(charges=...)" in message and "charge_distribution='equal'" in message
    assert "--" not in message, message
