"""The module's own behaviour: structures from arrays, bad arguments, files that fail, the GIL and
Ctrl+C, ensembles."""

import _thread
import math
import os
import pathlib
import re
import threading
import time
import warnings

import numpy as np
import pytest

import kestrane

WATER = (["O", "H", "H"], [[0.0, 0.0, 0.0], [0.9572, 0.0, 0.0], [-0.24, 0.9266, 0.0]])


def water(**keywords):
    return kestrane.Structure(*WATER, **keywords)


def test_a_structure_from_arrays_measures_as_the_same_atoms_read_from_a_file(test_data):
    read = kestrane.read(test_data / "real" / "g09-MeOH.log")[0]
    for elements in (read.elements, read.symbols, [s.lower() for s in read.symbols]):
        built = kestrane.Structure(elements, read.positions.tolist())
        for options in ({}, {"average": "sphere", "radii": "mobcal-he"}):
            assert (kestrane.cross_section(built, **options).mean
                    == kestrane.cross_section(read, **options).mean)
    # Float32 and Fortran-ordered positions are taken as the values they hold.
    fortran = np.asfortranarray(read.positions.astype(np.float32))
    assert np.array_equal(kestrane.Structure(read.elements, fortran).positions,
                          fortran.astype(np.float64))


def test_given_radii_measure_as_a_radius_set_of_the_same_distances(tmp_path):
    radius_file = tmp_path / "radii.txt"
    radius_file.write_text("O 2.9\nH 2.25\n")
    with_set = kestrane.cross_section(water(), radii=radius_file, average="sphere")
    own = kestrane.cross_section(water(radii=[2.9, 2.25, 2.25]), average="sphere")
    assert own.mean == with_set.mean
    assert own.gas_radius == 0.0 and own.radii == "given"
    with pytest.raises(ValueError, match="the structure has its own collision radii"):
        kestrane.cross_section(water(radii=[2.9, 2.25, 2.25]), gas_radius=1.0)


# A number that arrives as text was read from somewhere and never converted: a slip to point out,
# not to read quietly.
@pytest.mark.parametrize("call,message", [
    (lambda: kestrane.cross_section(water(), gas_radius="1.2"), "gas_radius: expected a number, not str"),
    (lambda: kestrane.cross_section(water(), average="grid", angles="25"),
     "angles: expected a whole number, not str"),
    (lambda: kestrane.cross_section(water(), precision="0.5"), "precision: expected a number, not str"),
    (lambda: kestrane.cross_section(water(), seed="3"), "seed: expected a whole number, not str"),
    (lambda: kestrane.mobility("150"), "sigma: expected a number, not str"),
    (lambda: kestrane.mobility(150, charge="4"), "charge: expected a whole number, not str"),
    (lambda: kestrane.mobility(150, ion_mass="50.49"), "ion_mass: expected a number, not str"),
    (lambda: kestrane.summarize(["100", 110]), "sigmas: expected a number, not str"),
    (lambda: kestrane.read("x.xyz", max_file_size="1"), "max_file_size: expected a whole number, not str"),
])
def test_numbers_given_as_text_are_refused(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == message


@pytest.mark.parametrize("numpy,python", [
    ({"average": "grid", "angles": np.int64(25)}, {"average": "grid", "angles": 25}),
    ({"average": "grid", "steps": np.uint16(150), "alpha": np.int8(30)},
     {"average": "grid", "steps": 150, "alpha": 30}),
    ({"gas_radius": np.float32(1.25)}, {"gas_radius": 1.25}),
    ({"gas_radius": np.int32(1)}, {"gas_radius": 1}),
    ({"average": "sphere", "precision": np.float32(0.5), "seed": np.int64(3),
      "threads": np.int32(2)},
     {"average": "sphere", "precision": 0.5, "seed": 3, "threads": 2}),
])
def test_numpy_scalars_are_the_numbers_they_hold(numpy, python):
    assert (kestrane.cross_section(water(), **numpy).mean
            == kestrane.cross_section(water(), **python).mean)


def test_numpy_scalars_are_numbers_to_the_other_functions(test_data):
    assert (kestrane.mobility(np.float32(150), ion_mass=np.int64(200), charge=np.int8(2)).k0
            == kestrane.mobility(150.0, ion_mass=200, charge=2).k0)
    sigmas = np.array([100.0, 110.0], dtype=np.float32)
    energies = np.array([0, 1], dtype=np.int64) * 1e-3
    summary = kestrane.summarize(list(sigmas), [np.float32(0), np.int64(0)],
                                 temperature=np.int16(300))
    assert (summary.mean, summary.boltzmann_mean) == (105.0, 105.0)
    assert kestrane.summarize(sigmas, energies).mean == 105.0
    path = test_data / "mfj" / "two-sets.mfj"
    assert [s.frame for s in kestrane.read(path, frames=np.int64(2), max_file_size=np.int32(1))] == [2]


@pytest.mark.parametrize("charge", [2, -3])
def test_the_mobility_is_proportional_to_the_charge_and_the_diffusion_is_not(charge):
    single = kestrane.mobility(150.0, ion_mass=200)
    charged = kestrane.mobility(150.0, ion_mass=200, charge=charge)
    assert charged.k0 == pytest.approx(abs(int(charge)) * single.k0, rel=1e-12)
    assert charged.diffusion == pytest.approx(single.diffusion, rel=1e-12)


BAD_STRUCTURES = [
    ({"elements": ["O", "H"]}, "positions: expected the shape (2, 3) for 2 atoms, not (3, 3)"),
    ({"positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0, 3]]}, "positions: expected an array of numbers"),
    ({"positions": np.zeros((3, 2))}, "positions: expected the shape (3, 3) for 3 atoms, not (3, 2)"),
    ({"positions": np.zeros(9)}, "positions: expected the shape (3, 3) for 3 atoms, not (9,)"),
    ({"positions": [["a", "b", "c"]] * 3}, "positions: expected an array of numbers"),
    ({"positions": [[0, 0, 0], [1, math.nan, 0], [0, 1, 0]]},
     "positions: atom 2 has a coordinate that is not a finite number"),
    ({"positions": [[0, 0, 0], [1, 0, 0], [0, math.inf, 0]]},
     "positions: atom 3 has a coordinate that is not a finite number"),
    ({"elements": ["O", "Xx", "H"]},
     "elements[1]: 'Xx' is not an element this program knows (1 to 82, H to Pb)"),
    ({"elements": ["O", "H1", "H"]},
     "elements[1]: 'H1' is not an element this program knows (1 to 82, H to Pb)"),
    ({"elements": [8, 1, 92]},
     "elements[2]: 92 is not an element this program knows (1 to 82, H to Pb)"),
    ({"elements": [8, 0, 1]},
     "elements[1]: 0 is not an element this program knows (1 to 82, H to Pb)"),
    ({"elements": [8.0, 1.0, 1.0]}, "elements: expected atomic numbers or symbols, not an array of float64"),
    ({"elements": [[8, 1, 1]]}, "elements: expected a one-dimensional sequence"),
    ({"elements": [], "positions": np.zeros((0, 3))}, "elements: a structure needs at least one atom"),
    ({"radii": [1.0, 1.0]}, "radii: expected the shape (3,) for 3 atoms, not (2,)"),
    ({"radii": [1.0, -1.0, 1.0]}, "radii: atom 2 has radius -1.0; a radius is a finite number"),
    ({"radii": [1.0, 1.0, math.nan]}, "radii: atom 3 has radius nan"),
    ({"radii": [math.inf, 1.0, 1.0]}, "radii: atom 1 has radius inf"),
    ({"energy": math.nan}, "energy: nan is not a finite number"),
    ({"energy": -math.inf}, "energy: -inf is not a finite number"),
    ({"energy": np.float32("inf")}, "energy: inf is not a finite number"),
    ({"energy": True}, "energy: expected a number, not bool"),
    ({"charges": [0.5, -0.5]}, "charges: expected the shape (3,) for 3 atoms, not (2,)"),
    ({"charges": [[0.5, -0.25, -0.25]]}, "charges: expected the shape (3,) for 3 atoms, not (1, 3)"),
    ({"charges": ["a", "b", "c"]}, "charges: expected an array of numbers"),
    ({"charges": [0.5, math.nan, 0.0]}, "charges: atom 2 has charge nan; a charge is a finite number"),
    ({"charges": [0.5, 0.0, -math.inf]}, "charges: atom 3 has charge -inf"),
]


@pytest.mark.parametrize("change,message", BAD_STRUCTURES, ids=[m for _, m in BAD_STRUCTURES])
def test_bad_arrays_raise_value_error(change, message):
    arguments = {"elements": WATER[0], "positions": WATER[1], **change}
    with pytest.raises(ValueError) as raised:
        kestrane.Structure(**arguments)
    assert str(raised.value).startswith(message)


BAD_ARGUMENTS = [
    ({"average": "grid", "angles": 0}, "angles: 0 is outside the range 1 to 10000"),
    ({"average": "grid", "angles": 10**30}, "angles: 1000000000000000000000000000000 is outside the range 1 to 10000"),
    ({"average": "grid", "angles": 2.5}, "angles: expected a whole number, not float"),
    ({"average": "grid", "angles": True}, "angles: expected a whole number, not bool"),
    ({"average": "grid", "steps": 99}, "steps: 99 is outside the range 100 to 1000"),
    ({"average": "grid", "alpha": 361}, "alpha: 361 is outside the range 0 to 360"),
    ({"average": "cube"}, "average: 'cube' is not one of grid, sphere"),
    ({"area": "rough"}, "area: 'rough' is not one of exact, grid"),
    ({"gas_radius": "1,2"}, "gas_radius: expected a number, not str"),
    ({"gas_radius": math.inf}, "gas_radius: 'inf' is not a valid floating point value"),
    ({"average": "sphere", "precision": 0}, "precision: 0 is outside the range 0.001 to 100 (percent)"),
    ({"average": "sphere", "directions": 7}, "directions: 7 is outside the range 8 to 100000000"),
    ({"average": "sphere", "seed": -1}, "seed: -1 is outside the range 0 to 2147483647"),
    ({"average": "sphere", "point_set": "grid"}, "point_set: 'grid' is not one of gauss, fibonacci, random"),
    ({"threads": 0}, "threads: 0 is outside the range 1 to 4096"),
    ({"average": "grid", "precision": 1},
     "precision: applies only to average='sphere'; the grid averaging measures"),
    ({"average": "sphere", "angles": 10}, "angles: applies only to average='grid'; the sphere"),
    ({"average": "sphere", "directions": 80, "precision": 1},
     "directions and precision: give one of them"),
    ({"method": "tm", "trajectories": 800, "precision": 1},
     "trajectories and precision: give one of them"),
    ({"method": "tm", "charge": 2}, "charge: applies only to charge_distribution='equal'"),
    ({"area": "exact", "steps": 200}, "steps: applies only to area='grid'; the exact area has no grid"),
    ({"radii": "mobcal-he", "gas_radius": 1}, "gas_radius: applies only to radii='default'; the radii of mobcal-he"),
    ({"radii": 3}, "radii: expected a path, not int"),
    ({"radii": "radii.txt\x00"}, "radii: embedded null byte"),
    ({"radii": pathlib.Path("radii\x00.txt")}, "radii: embedded null byte"),
    # NumPy's scalars are the numbers they hold; its bools are no more numbers than Python's.
    ({"average": "grid", "angles": np.int64(0)}, "angles: 0 is outside the range 1 to 10000"),
    ({"average": "grid", "steps": np.uint16(1001)}, "steps: 1001 is outside the range 100 to 1000"),
    ({"average": "sphere", "precision": np.float32(200)},
     "precision: 200.0 is outside the range 0.001 to 100 (percent)"),
    ({"average": "grid", "angles": np.float64(25)}, "angles: expected a whole number, not float64"),
    ({"average": "grid", "angles": np.bool_(True)}, "angles: expected a whole number, not bool_"),
    ({"gas_radius": np.bool_(True)}, "gas_radius: expected a number, not bool_"),
    # The methods that follow gas particles.
    ({"method": "md"}, "method: 'md' is not one of pa, ehss, tm"),
    ({"method": 1}, "method: expected one of pa, ehss, tm, not int"),
    ({"method": "tm", "potential": "lj"}, "potential: 'lj' is not one of mobcal2000, mobcal2012"),
    ({"potential": "mobcal2012"}, "potential: applies only to method='tm'"),
    ({"method": "ehss", "potential": "mobcal2000"}, "potential: applies only to method='tm'"),
    ({"method": "tm", "average": "grid"},
     "average: grid applies only to the projection approximation; method='tm' averages over"),
    ({"method": "ehss", "area": "exact"},
     "area: applies only to the projection approximation, not method='ehss'"),
    ({"method": "tm", "seed": 1, "angles": 10},
     "angles: applies only to the projection approximation, not method='tm'"),
    # kestrane-cli takes it for its mobility lines; the projected area does not depend on it.
    ({"temperature": 250}, "temperature: applies only to method='ehss' or method='tm'"),
    ({"average": "sphere", "temperature": 250.5},
     "temperature: applies only to method='ehss' or method='tm'"),
    ({"method": "tm", "temperature": True}, "temperature: expected a number, not bool"),
    ({"method": "ehss", "temperature": -5},
     "temperature: -5 is outside the range above 0 to 1000000 K"),
    # The trajectory method's atoms are as large as its potential makes them.
    ({"method": "tm", "radii": "mobcal-he"},
     "radii: applies only to method='pa' and method='ehss'; the trajectory method takes"),
    ({"method": "tm", "gas_radius": 1.0},
     "gas_radius: applies only to method='pa' and method='ehss'; the trajectory method takes"),
]


@pytest.mark.parametrize("options,message", BAD_ARGUMENTS, ids=[m for _, m in BAD_ARGUMENTS])
def test_bad_options_raise_value_error_in_the_command_line_words(options, message):
    with pytest.raises(ValueError) as raised:
        kestrane.cross_section(water(), **options)
    assert str(raised.value).startswith(message)


@pytest.mark.parametrize("call,message", [
    (lambda: kestrane.read("x.xyz", frames="0"), "frames: '0' is not a frame number"),
    (lambda: kestrane.read("x.xyz", xyz_format="csv"), "xyz_format: 'csv' is not one of"),
    (lambda: kestrane.read("x.xyz", energy_unit="eV"), "energy_unit: 'eV' is not one of"),
    (lambda: kestrane.read("x.xyz", max_file_size=0), "max_file_size: 0 is outside the range"),
    (lambda: kestrane.mobility(100, ion_mass="heavy"), "ion_mass: expected a number, not str"),
    (lambda: kestrane.summarize([]), "sigmas: an ensemble needs at least one structure"),
    (lambda: kestrane.summarize([1, 2], [0.1]), "energies: 1 energies for 2 cross-sections"),
    (lambda: kestrane.summarize([1], temperature=0),
     "temperature: 0 is outside the range above 0 to 1000000 K"),
    (lambda: kestrane.summarize([1], temperature=True), "temperature: expected a number, not bool"),
    (lambda: kestrane.read("x.xyz", frames=True),
     "frames: expected a text or a whole number, not bool"),
    (lambda: kestrane.read("x.xyz", frames=0), "frames: '0' is not a frame number"),
    (lambda: kestrane.read("x.xyz", xyz_format=1),
     "xyz_format: expected one of auto, symbol, number, abalone, not int"),
    (lambda: kestrane.mobility(None), "sigma: expected a number, not NoneType"),
    (lambda: kestrane.mobility(100, charge=1.0), "charge: expected a whole number, not float"),
    (lambda: kestrane.mobility(100, charge=True), "charge: expected a whole number, not bool"),
    (lambda: kestrane.mobility(100, charge=np.int16(0)), "charge: 0 is not allowed"),
    # Nothing physical: the mobility would be negative, infinite or NaN.
    (lambda: kestrane.mobility(100, temperature=-5),
     "temperature: -5 is outside the range above 0 to 1000000 K"),
    (lambda: kestrane.mobility(100, pressure=0.0),
     "pressure: 0.0 is outside the range above 0 to 1000000 Torr"),
    (lambda: kestrane.mobility(100, gas_mass=np.float32(-4)),
     "gas_mass: -4.0 is outside the range above 0 to 1000 u"),
    (lambda: kestrane.mobility(100, ion_mass=-100),
     "ion_mass: -100 is outside the range above 0 to 1000000000000 u"),
    (lambda: kestrane.mobility(100, temperature=math.inf),
     "temperature: 'inf' is not a valid floating point value"),
    (lambda: kestrane.read("x.xyz", frames=np.bool_(True)),
     "frames: expected a text or a whole number, not bool_"),
    # The NUL would end the path in C, after "two.xyz"; its extension is the whole path's.
    (lambda: kestrane.read("two.xyz\x00.pdb"), "path: embedded null byte"),
    (lambda: kestrane.read(b"two.xyz\x00.pdb"), "path: embedded null byte"),
    (lambda: kestrane.read(pathlib.Path("two.xyz\x00.pdb")), "path: embedded null byte"),
    # Not a number the mean, the minimum or the weights could be taken of.
    (lambda: kestrane.summarize([math.nan, 2, 1]), "sigmas: nan is not a finite number"),
    (lambda: kestrane.summarize(np.array([1, -np.inf])), "sigmas: -inf is not a finite number"),
    (lambda: kestrane.summarize([1e400]), "sigmas: inf is not a finite number"),
    (lambda: kestrane.summarize([1, 2], [math.nan, 0]), "energies: nan is not a finite number"),
    (lambda: kestrane.summarize([1, 2], [0, np.float32("inf")]),
     "energies: inf is not a finite number"),
    (lambda: kestrane.summarize([1, 2], [0, np.bool_(False)]),
     "energies: expected a number, not bool_"),
])
def test_bad_arguments_of_the_other_functions_raise_value_error(call, message):
    with pytest.raises(ValueError, match="^" + message.replace("(", r"\(").replace(")", r"\)")):
        call()


def test_files_that_cannot_be_read_raise_kestrane_error(tmp_path, test_data):
    with pytest.raises(kestrane.KestraneError, match=r"no-such\.xyz: cannot open the file: ") as raised:
        kestrane.read(tmp_path / "no-such.xyz")
    # Where it lies, without taking the message apart.
    assert raised.value.file == str(tmp_path / "no-such.xyz")
    assert raised.value.line is None and raised.value.frame is None
    with pytest.raises(kestrane.KestraneError, match=r"molecule\.sdf: unknown extension '\.sdf'"):
        kestrane.read(test_data / "bad" / "molecule.sdf")
    assert issubclass(kestrane.KestraneError, Exception)


# A failure says where it lies as attributes, so that a script need not parse the message: the
# file, the line of a file that does not have its layout, the frame of a structure that cannot be
# measured; None for what is not known.
def test_a_kestrane_error_says_the_file_line_and_frame(tmp_path):
    radii = tmp_path / "radii.txt"
    radii.write_text("O 1.5\nH -2.2\n")
    with pytest.raises(kestrane.KestraneError, match=r"line 2: radius -2\.2 is negative") as bad:
        kestrane.cross_section(water(), radii=radii)
    assert (bad.value.file, bad.value.line, bad.value.frame) == (str(radii), 2, None)
    with pytest.raises(kestrane.KestraneError, match="needs partial charges") as uncharged:
        kestrane.cross_section(water(), method="tm")
    assert (uncharged.value.file, uncharged.value.line, uncharged.value.frame) == ("structure", None, 1)
    assert kestrane.KestraneError("raised by hand").file is None


# Latin-1 where UTF-8 is expected: in the title, in the token of an atom of no known element, and
# in the file's name.
LATIN_1_XYZ = b"3\nt\xe9tre\nO 0 0 0\nH 0.9572 0 0\nQ\xe9 -0.24 0.9266 0\n"
ASCII_XYZ = b"3\ntitle\nO 0 0 0\nH 0.9572 0 0\nQx -0.24 0.9266 0\n"

# How a path may be given: as the bytes of the name, as os.listdir and os.fsdecode give it, or as
# a pathlib.Path.
SPELLINGS = {"bytes": lambda path: path, "listdir": os.fsdecode,
             "pathlib": lambda path: pathlib.Path(os.fsdecode(path))}


def bytes_path(folder, name, contents=None):
    path = os.path.join(os.fsencode(folder), name)
    if contents is not None:
        with open(path, "wb") as file:
            file.write(contents)
    return path


@pytest.mark.parametrize("spelling", SPELLINGS)
def test_a_file_and_a_name_that_are_not_utf8_read_as_python_reads_them(tmp_path, spelling):
    path = bytes_path(tmp_path, b"caf\xe9.xyz", LATIN_1_XYZ)
    assert os.fsdecode(path) in [str(tmp_path / name) for name in os.listdir(tmp_path)]
    structure, = kestrane.read(SPELLINGS[spelling](path))
    assert structure.title == "t\ufffdtre"
    assert structure.symbols == ["O", "H", "Q\ufffd"]
    assert structure.source == os.fsdecode(path)
    assert repr(structure) == (f"<kestrane.Structure 3 atoms from {os.fsdecode(path)!r} frame 1 "
                               "title='t\ufffdtre'>")
    # Measured as the same atoms with a token that is UTF-8, with the same warning.
    same, = kestrane.read(bytes_path(tmp_path, b"ascii.xyz", ASCII_XYZ))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", kestrane.KestraneWarning)
        expected = kestrane.cross_section(same).mean
    with pytest.warns(kestrane.KestraneWarning) as warned:
        result = kestrane.cross_section(structure)
    assert result.mean == expected
    assert result.warnings == ["atom 3: 'Q\ufffd' is not an element this program knows; it has "
                               "radius 0"]
    assert [str(w.message) for w in warned] == [f"{os.fsdecode(path)}: {result.warnings[0]}"]


@pytest.mark.parametrize("spelling", SPELLINGS)
def test_a_file_that_cannot_be_read_is_named_as_os_fsdecode_names_it(tmp_path, spelling):
    missing = bytes_path(tmp_path, b"no-such-caf\xe9.xyz")
    with pytest.raises(kestrane.KestraneError) as raised:
        kestrane.read(SPELLINGS[spelling](missing))
    assert str(raised.value) == (f"{os.fsdecode(missing)}: cannot open the file: "
                                 "No such file or directory")


@pytest.mark.parametrize("spelling", SPELLINGS)
def test_a_radius_file_whose_name_is_not_utf8(tmp_path, spelling):
    radius_file = bytes_path(tmp_path, b"radii-\xe9.txt", b"O 2.9\nH 2.25\n")
    result = kestrane.cross_section(water(), radii=SPELLINGS[spelling](radius_file))
    assert result.radii == os.fsdecode(radius_file)
    assert result.mean == kestrane.cross_section(water(radii=[2.9, 2.25, 2.25])).mean
    with pytest.raises(ValueError) as raised:
        kestrane.cross_section(water(), radii=SPELLINGS[spelling](radius_file), gas_radius=1)
    assert str(raised.value).startswith(
        f"gas_radius: applies only to radii='default'; the radii of {os.fsdecode(radius_file)} ")
    missing = bytes_path(tmp_path, b"no-such-\xe9.txt")
    with pytest.raises(kestrane.KestraneError,
                       match=f"^{re.escape(os.fsdecode(missing))}: cannot open "):
        kestrane.cross_section(water(), radii=SPELLINGS[spelling](missing))


def test_atoms_of_no_known_element_warn_and_keep_radius_zero(test_data):
    uranyl = kestrane.read(test_data / "xyz" / "uranyl-lone-pairs.xyz")[0]
    assert uranyl.symbols == ["U", "O", "O", "LP", "LP"]
    with pytest.warns(kestrane.KestraneWarning, match="atom 1: 'U' is not an element"):
        result = kestrane.cross_section(uranyl)
    assert len(result.warnings) == 3
    with pytest.raises(kestrane.KestraneError, match=r"atom 1 \(U\): the radius set mobcal-he has no radius for U") as raised:
        kestrane.cross_section(uranyl, radii="mobcal-he")
    assert raised.value.file == os.fsdecode(test_data / "xyz" / "uranyl-lone-pairs.xyz")


def test_a_coarse_grid_warns(test_data):
    # Two atoms far apart: the frame grows to hold them and its cells outgrow the discs.
    far = kestrane.Structure(["H", "H"], [[0, 0, 0], [5000, 0, 0]])
    with pytest.warns(kestrane.KestraneWarning, match="the grid is too coarse"):
        kestrane.cross_section(far, average="grid", angles=1)


def big_structure():
    rng = np.random.default_rng(5)
    return kestrane.Structure(["C"] * 3000, rng.uniform(-40, 40, size=(3000, 3)))


def test_the_gil_is_released_while_computing():
    structure = big_structure()
    done = threading.Event()
    ticks = 0

    def compute():
        kestrane.cross_section(structure, average="sphere", directions=4000, threads=1)
        done.set()

    worker = threading.Thread(target=compute)
    worker.start()
    while not done.is_set():
        ticks += 1
        time.sleep(0.005)
    worker.join()
    assert ticks >= 10  # a held GIL would have stopped this loop for the whole computation


def test_ctrl_c_stops_a_long_computation():
    structure = big_structure()
    timer = threading.Timer(0.3, _thread.interrupt_main)
    started = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        # Hours of work: it ends early only if the interrupt stops it.
        kestrane.cross_section(structure, average="sphere", directions=2000000, threads=1)
    timer.join()
    assert time.monotonic() - started < 60


def test_ctrl_c_stops_the_read_of_a_long_file(tmp_path):
    # Hundreds of thousands of frames, and a last one that fails the file: a read that is not
    # stopped raises KestraneError, and only one that stops early raises KeyboardInterrupt.
    path = tmp_path / "long.xyz"
    path.write_text("3\n\nO 0 0 0\nH 0.9572 0 0\nH -0.24 0.9266 0\n" * 400000 + "x\n")
    timer = threading.Timer(0.05, _thread.interrupt_main)
    try:
        with pytest.raises(KeyboardInterrupt):
            timer.start()
            kestrane.read(path)
    finally:
        timer.cancel()
        timer.join()


def test_an_ensemble_summary_weights_by_energy():
    kT = 3.1668115634556e-6 * 300
    summary = kestrane.summarize([100.0, 110.0, 120.0], [0.0, kT, None], temperature=300)
    assert (summary.count, summary.minimum_index, summary.maximum_index) == (3, 0, 2)
    assert summary.mean == 110.0 and summary.standard_deviation == 10.0
    assert summary.lowest_energy_index == 0
    assert summary.boltzmann_mean is None and summary.weights is None  # one has no energy
    weighted = kestrane.summarize([100.0, 110.0], [0.0, kT], temperature=300)
    assert weighted.weights == pytest.approx([1 / (1 + math.exp(-1)), 1 - 1 / (1 + math.exp(-1))])
    assert weighted.boltzmann_mean == pytest.approx(100 * weighted.weights[0] + 110 * weighted.weights[1])


def test_read_keeps_frames_titles_and_paths(test_data):
    path = test_data / "mfj" / "two-sets.mfj"
    structures = kestrane.read(str(path))
    assert [s.frame for s in structures] == [1, 2]
    assert [s.frame for s in kestrane.read(path, frames="last")] == [2]
    assert [s.frame for s in kestrane.read(path, frames=1)] == [1]
    assert all(s.source == str(path) and s.failure is None for s in structures)
    assert not np.array_equal(structures[0].positions, structures[1].positions)
    with pytest.raises(kestrane.KestraneError, match="frame 5 is out of range"):
        kestrane.read(path, frames="5")


def charged_water(**keywords):
    return water(charges=[-0.834, 0.417, 0.417], **keywords)


def test_mmff_parameters_given_measure_as_the_same_atoms_read_from_a_mobcal_mpi_input(test_data):
    read = kestrane.read(test_data / "mfj" / "methylammonium-mobcalmpi.mfj")[0]
    assert read.mmff.shape == (len(read.elements), 4)
    built = kestrane.Structure(read.elements, read.positions, charges=read.charges,
                               mmff=read.mmff.tolist())
    np.testing.assert_array_equal(built.mmff, read.mmff)
    options = dict(method="tm", potential="mobcalmpi", directions=16, threads=1)
    assert (kestrane.cross_section(built, **options).mean
            == kestrane.cross_section(read, **options).mean)
    # Without them the potential is refused, never guessed.
    bare = kestrane.Structure(read.elements, read.positions, charges=read.charges)
    assert bare.mmff is None
    with pytest.raises(kestrane.KestraneError, match=r"Structure\(mmff=\.\.\.\)"):
        kestrane.cross_section(bare, **options)


@pytest.mark.parametrize("mmff,message", [
    ([[1.0, 2.0, 3.0, 1.2]] * 2, "mmff: expected the shape (3, 4) for 3 atoms, not (2, 4)"),
    ([[1.0, 2.0, 3.0]] * 3, "mmff: expected the shape (3, 4) for 3 atoms, not (3, 3)"),
    ([[1.0, 2.0, 3.0, 1.2], [1.0, 0.0, 3.0, 1.2], [1.0, 2.0, 3.0, 1.2]],
     "mmff: atom 2 has N 0.0; each of alpha, N, A and G is a positive number"),
    ([[1.0, 2.0, 3.0, 1.2]] * 2 + [[1.0, 2.0, float("nan"), 1.2]],
     "mmff: atom 3 has A nan; each of alpha, N, A and G is a positive number"),
])
def test_bad_mmff_parameters_are_refused_by_atom(mmff, message):
    with pytest.raises(ValueError) as raised:
        water(mmff=mmff)
    assert str(raised.value) == message


def test_charges_given_are_kept_as_float64_copies():
    assert water().charges is None
    given = np.array([-0.834, 0.417, 0.417], dtype=np.float32)
    structure = water(charges=given)
    assert structure.charges.dtype == np.float64
    assert structure.charges.tolist() == given.astype(np.float64).tolist()
    structure.charges[0] = 5.0
    assert structure.charges[0] == np.float32(-0.834)
    assert water(charges=[1, 0, 0]).charges.tolist() == [1.0, 0.0, 0.0]


# (file under tests/data, read options, atoms, the first atom's charge, the sum of the charges)
READ_CHARGES = [
    ("real/g09-MeOH.log", {"charges": "mulliken"}, 6, -0.135819, 0.0),
    ("real/pdb2pqr-5vav-cyclic-peptide.pqr", {}, 209, -0.4157, 0.0),
]


@pytest.mark.parametrize("file,options,atoms,first,total", READ_CHARGES,
                         ids=[c[0] for c in READ_CHARGES])
def test_files_that_carry_charges_give_them(test_data, file, options, atoms, first, total):
    structure = kestrane.read(test_data / file, **options)[0]
    assert structure.charges.shape == (atoms,)
    assert structure.charges[0] == first
    assert structure.charges.sum() == pytest.approx(total, abs=1e-5)


def test_a_gaussian_output_gives_charges_only_when_asked(test_data):
    path = test_data / "real" / "g09-MeOH.log"
    assert kestrane.read(path)[0].charges is None
    assert kestrane.read(path, charges="none")[0].charges is None
    with pytest.raises(ValueError, match="^charges: 'lowdin' is not one of none, mulliken, esp, nbo"):
        kestrane.read(path, charges="lowdin")
    with pytest.raises(kestrane.KestraneError, match="no ESP charges in the file"):
        kestrane.read(path, charges="esp")


def test_an_xyz_fifth_column_is_the_charges(tmp_path):
    path = tmp_path / "water.xyz"
    path.write_text("3\nwater\nO 0 0 0 -0.834\nH 0.9572 0 0 0.417\nH -0.24 0.9266 0 0.417\n")
    structure, = kestrane.read(path)
    assert structure.charges.tolist() == [-0.834, 0.417, 0.417]
    options = {"method": "tm", "directions": 16}
    assert (kestrane.cross_section(structure, **options).mean
            == kestrane.cross_section(charged_water(), **options).mean)


def test_the_trajectory_method_needs_charges_and_the_others_do_not():
    with pytest.raises(kestrane.KestraneError) as raised:
        kestrane.cross_section(water(), method="tm", directions=16)
    assert str(raised.value).startswith(
        "structure: the trajectory method needs partial charges, and this structure has none")
    assert kestrane.cross_section(water(), method="ehss", directions=16).mean > 0
    assert kestrane.cross_section(charged_water(), method="tm", directions=16).mean > 0


def test_results_say_their_method_and_what_it_followed():
    pa = kestrane.cross_section(charged_water(), average="grid", angles=10)
    assert (pa.method, pa.average, pa.area) == ("pa", "grid", "grid")
    assert (kestrane.cross_section(charged_water()).average, kestrane.cross_section(charged_water()).area) == ("sphere", "exact")
    for name in ("gas", "potential", "temperature", "trajectories", "failed_trajectories"):
        assert getattr(pa, name) is None, name
    assert "method" not in repr(pa) and "area='grid'" in repr(pa)

    ehss = kestrane.cross_section(charged_water(), method="ehss", directions=16)
    assert (ehss.method, ehss.average, ehss.area, ehss.radii) == ("ehss", "sphere", None, "mobcal-he")
    assert (ehss.gas, ehss.potential, ehss.temperature) == ("he", None, 300.0)
    assert ehss.trajectories > 0 and ehss.failed_trajectories == 0
    assert "potential" not in repr(ehss)

    tm = kestrane.cross_section(charged_water(), method="tm", potential="mobcal2012",
                                temperature=np.float32(250), directions=16)
    assert (tm.method, tm.average, tm.area) == ("tm", "sphere", None)
    assert (tm.gas, tm.potential, tm.temperature) == ("he", "mobcal2012", 250.0)
    assert tm.directions == tm.orientations >= 16
    assert tm.trajectories >= tm.directions
    assert repr(tm) == (f"<kestrane.Result mean={tm.mean!r} standard_error={tm.standard_error!r} "
                        "method='tm' potential='mobcal2012' gas='he' temperature=250.0 "
                        f"trajectories={tm.trajectories} failed_trajectories=0 "
                        f"orientations={tm.orientations}>")


@pytest.mark.parametrize("method", ["ehss", "tm"])
def test_keep_areas_gives_every_rotations_figure_of_the_methods_that_follow_paths(method):
    result = kestrane.cross_section(charged_water(), method=method, directions=16, keep_areas=True)
    assert result.areas is not None
    assert result.areas.shape == (result.orientations,)
    assert result.areas.mean() == pytest.approx(result.mean, rel=1e-12)
    assert len(set(result.areas.tolist())) > 1  # the rotations differ
    assert kestrane.cross_section(charged_water(), method=method, directions=16).areas is None


@pytest.mark.parametrize("options", [
    {"potential": "mobcal2012"},
    {"temperature": 500},
    {"seed": 2},
], ids=lambda options: next(iter(options)))
def test_the_trajectory_methods_keywords_change_its_figure(options):
    base = {"method": "tm", "directions": 16}
    assert (kestrane.cross_section(charged_water(), **base, **options).mean
            != kestrane.cross_section(charged_water(), **base).mean)


def test_given_radii_are_the_hard_spheres_unless_a_set_is_named(tmp_path):
    radius_file = tmp_path / "radii.txt"
    radius_file.write_text("O 2.9\nH 2.25\n")
    own = kestrane.cross_section(water(radii=[2.9, 2.25, 2.25]), method="ehss", directions=16)
    with_set = kestrane.cross_section(water(), method="ehss", radii=radius_file, directions=16)
    assert own.radii == "given" and own.mean == with_set.mean
    assert own.mean != kestrane.cross_section(water(), method="ehss", directions=16).mean
    with pytest.raises(ValueError, match="the structure has its own collision radii"):
        kestrane.cross_section(water(radii=[2.9, 2.25, 2.25]), method="ehss", radii="mobcal-he")


def test_a_built_in_radius_set_may_be_named_with_an_underscore(tmp_path, monkeypatch):
    structure = water()
    dashed = kestrane.cross_section(structure, radii="mobcal-he")
    assert kestrane.cross_section(structure, radii="mobcal_he").mean == dashed.mean
    # A file of that name is still the file.
    monkeypatch.chdir(tmp_path)
    (tmp_path / "mobcal_he").write_text("O 1.0\nH 1.0\n")
    own = kestrane.cross_section(structure, radii="mobcal_he")
    assert own.radii == "mobcal_he" and own.mean != dashed.mean


def test_the_result_says_where_the_charges_came_from_and_the_charge_state(test_data):
    ion = kestrane.read(test_data / "mfj" / "methylammonium-mobcalmpi.mfj")[0]
    tm = kestrane.cross_section(ion, method="tm", directions=16)
    assert (tm.charge_source, tm.net_charge) == ("mfj calc", 1)
    built = kestrane.Structure(ion.elements, ion.positions, charges=ion.charges)
    given = kestrane.cross_section(built, method="tm", directions=16)
    assert (given.charge_source, given.net_charge) == ("given", 1)
    pa = kestrane.cross_section(ion)
    assert (pa.charge_source, pa.net_charge) == (None, None)


def test_chains_are_refused_where_the_format_names_none(tmp_path):
    path = tmp_path / "water.xyz"
    path.write_text("3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n")
    assert len(kestrane.read(path)[0].elements) == 3
    with pytest.raises(kestrane.KestraneError, match="^.*XYZ files name no chains"):
        kestrane.read(path, chains="A")


def test_waters_are_left_out_unless_kept(test_data):
    path = test_data / "mmcif" / "hetero-group-pdb.cif"  # 13 atoms, 2 of them waters
    assert len(kestrane.read(path)[0].elements) == 11
    assert len(kestrane.read(path, keep_water=True)[0].elements) == 13
    with pytest.raises(ValueError, match="keep_water and no_water: give one of them"):
        kestrane.read(path, keep_water=True, no_water=True)


def test_chains_keep_the_chains_named(test_data):
    # Chain A: 9 atoms and 2 waters; chain B: the P and N9 of a DA.
    path = test_data / "mmcif" / "hetero-group-pdb.cif"
    for chains in ("B", ["B"], ("B",), " B "):
        assert kestrane.read(path, chains=chains)[0].symbols == ["P", "N"]
    both = kestrane.read(path, chains="B,A")[0]
    assert len(both.elements) == 11
    assert both.chains == ["A", "B"]
    assert both.waters_left_out == 2
    assert both.composition == (
        "11 atoms (C 3, N 4, O 1, P 1, Se 1, Zn 1); 2 waters left out; chains A, B")
    unchosen = kestrane.read(path)[0]
    assert (unchosen.chains, unchosen.waters_left_out) == ([], 2)
    kept = kestrane.read(path, keep_water=True)[0].composition
    assert kept == "13 atoms (C 3, N 4, O 3, P 1, Se 1, Zn 1)"
    with pytest.raises(kestrane.KestraneError, match="no chain C in this file; its chains are A, B$"):
        kestrane.read(path, chains=["A", "C"])
    with pytest.raises(ValueError, match="^chains: 'A,,B' has an empty chain name"):
        kestrane.read(path, chains="A,,B")
    with pytest.raises(ValueError, match="^chains: 'A,B' is not a chain name"):
        kestrane.read(path, chains=["A,B"])
    with pytest.raises(TypeError, match="^chains: expected a text such as 'A,B'"):
        kestrane.read(path, chains=1)
