"""The module's figures against kestrane-cli's for the same files and options, bit for bit."""

import json
import os
import subprocess
import warnings

import pytest

import kestrane

# (file, where it lives, read options, cross_section options, mobility options or None)
CASES = [
    ("real/g09-MeOH.log", "test", {}, {}, None),
    ("real/g03-dvb_gopt.out", "test", {}, {"average": "grid", "angles": 49, "alpha": 30, "beta": 200}, {}),
    ("spartan/chloromethane.txt", "test", {}, {"average": "grid", "steps": 157, "gas_radius": 1.05}, None),
    ("spartan/chloromethane.txt", "test", {}, {"area": "exact", "gas_radius": 0.9}, None),
    ("spartan/chloromethane.txt", "test", {}, {"average": "sphere"},
     {"ion_mass": 50.49, "charge": -2}),
    (
        "mfj/two-sets.mfj",
        "test",
        {},
        {"radii": "mobcal-he", "average": "sphere", "point_set": "fibonacci", "directions": 500},
        None,
    ),
    (
        "real/g16-dvb_gopt.out",
        "test",
        {},
        {"radii": "radii/helium.txt", "average": "sphere", "precision": 0.5, "seed": 7,
         "point_set": "random", "threads": 1},
        None,
    ),
    ("xyz/uranyl-lone-pairs.xyz", "test", {}, {"average": "sphere", "area": "grid"}, None),
    ("xyz/uranyl-lone-pairs.xyz", "test", {"xyz_format": "abalone"}, {"average": "grid", "steps": 100}, None),
    ("bench/naph.xyz", "shared", {}, {"average": "sphere"},
     {"ion_mass": 128.17, "gas_mass": 28, "temperature": 305, "pressure": 760}),
    ("bench/melittin.xyz", "shared", {}, {"average": "grid", "steps": 500, "angles": 400}, {}),
    ("mobcal/Choline.mfj", "shared", {}, {"radii": "mobcal-he"}, {"ion_mass": 104.17}),
    # The methods that follow gas particles, kept to a few directions.
    ("mobcal/n2o.mjf", "shared", {}, {"method": "tm", "directions": 64}, None),
    ("mobcal/n2o.mjf", "shared", {},
     {"method": "tm", "potential": "mobcal2012", "temperature": 298, "precision": 5, "seed": 11},
     None),
    ("mobcal/n2o.mjf", "shared", {}, {"method": "ehss", "directions": 64, "temperature": 301.5},
     None),
    ("mobcal/n2o.mjf", "shared", {}, {"method": "tm", "gas": "n2", "directions": 16}, None),
    ("real/g09-MeOH.log", "test", {"charges": "mulliken"},
     {"method": "tm", "directions": 64, "threads": 1}, None),
    ("spartan/chloromethane.txt", "test", {}, {"method": "ehss", "radii": "default",
                                               "directions": 64}, None),
    ("bench/naph.xyz", "shared", {},
     {"method": "tm", "charge_distribution": "equal", "charge": 2, "trajectories": 500}, None),
]

CLI_NAMES = {"xyz_format": "--xyz-format", "ion_mass": "--ion-mass", "gas_mass": "--gas-mass"}


def same_figure(expected, method):
    """The command line's figure as this module must give it: bit for bit for the projection
    approximation; for the methods that follow gas particles, to the last few bits, since their
    force sums are vectorised and a build with other flags (the sanitizer build of this module
    against the main build's kestrane-cli) adds them in another order."""
    return expected if method == "pa" else pytest.approx(expected, rel=1e-12, abs=0.0)


def cli_arguments(options, test_data):
    arguments = []
    for name, value in options.items():
        if name == "radii" and value not in kestrane.BUILT_IN_RADII:
            value = test_data / value
        arguments.append(f"{CLI_NAMES.get(name, '--' + name.replace('_', '-'))}={value}")
    return arguments


def python_options(options, test_data):
    options = dict(options)
    if options.get("radii", "default") not in kestrane.BUILT_IN_RADII:
        options["radii"] = test_data / options["radii"]
    return options


@pytest.mark.parametrize("file,where,read_options,options,transport", CASES,
                         ids=[f"{c[0]}-{i}" for i, c in enumerate(CASES)])
def test_figures_equal_the_command_line(cli, test_data, request, file, where, read_options,
                                        options, transport):
    folder = test_data if where == "test" else request.getfixturevalue("shared_data")
    path = folder / file
    command = [cli, "sigma", "--json", str(path)]
    command += cli_arguments({**read_options, **options}, test_data)
    if transport is not None:
        command += ["--mobility"] + cli_arguments(transport, test_data)
    run = subprocess.run(command, capture_output=True, text=True, check=True)
    lines = [json.loads(line) for line in run.stdout.splitlines()]
    # A file of several structures ends with its ensemble summary.
    lines = [line for line in lines if "ensemble" not in line]
    assert lines, run.stderr

    structures = kestrane.read(path, **read_options)
    # The command line gives the first structure of a file, or each in turn.
    assert len(structures) >= len(lines)
    for structure, expected in zip(structures, lines):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", kestrane.KestraneWarning)
            result = kestrane.cross_section(structure, **python_options(options, test_data))
        assert result.mean == same_figure(expected["sigma"], result.method)
        assert result.atoms == expected["atoms"]
        assert result.average == expected["average"]
        assert result.method == expected["method"]
        assert result.area == expected.get("area")
        assert result.radii == expected["radii"]
        for name in ("gas", "potential", "temperature", "trajectories", "failed_trajectories"):
            assert getattr(result, name) == expected.get(name), name
        assert result.gas_radius == expected["gas_radius"]
        assert result.summary == expected["summary"]
        assert result.frame_width == expected.get("frame_width")
        assert result.grid_steps == expected.get("grid_steps")
        assert result.warnings == expected.get("warnings", [])
        if result.average == "grid":
            assert result.orientations == expected["orientations"]
            assert result.standard_error is None
        else:
            assert result.standard_error == same_figure(expected["sigma_se"], result.method)
            assert result.directions == expected["directions"]
            assert result.orientations == expected["directions"]
            assert result.precision_reached == expected["precision_reached"]
        if transport is not None:
            mobility = kestrane.mobility(result.mean, structure=structure, **transport)
            assert mobility.ion_mass == expected["ion_mass"]
            assert mobility.k0 == expected["k0"]
            assert mobility.k == expected["k"]
            assert mobility.k0_temperature == expected["k0_temperature"]
            assert mobility.diffusion == expected["diffusion"]
            assert mobility.lines == expected["mobility"]


def test_keep_areas_gives_every_orientation_whose_mean_is_the_figure(test_data):
    structure = kestrane.read(test_data / "real" / "g09-MeOH.log")[0]
    kept = kestrane.cross_section(structure, average="grid", angles=25, keep_areas=True)
    assert kestrane.cross_section(structure, average="grid", angles=25).areas is None
    assert kept.areas.shape == (kept.orientations,) == (25,)
    assert kept.areas.mean() == pytest.approx(kept.mean, rel=1e-12)
    assert len(set(kept.areas.tolist())) > 1  # the orientations differ


def test_figures_are_the_same_on_any_number_of_threads(test_data):
    structure = kestrane.read(test_data / "real" / "g16-dvb_gopt.out")[0]
    one = kestrane.cross_section(structure, average="sphere", threads=1, keep_areas=True)
    many = kestrane.cross_section(structure, average="sphere", threads=4096, keep_areas=True)
    assert one.mean == many.mean
    assert one.areas.tolist() == many.areas.tolist()


def test_a_file_whose_name_and_texts_are_not_utf8_measures_as_on_the_command_line(cli, tmp_path):
    # Latin-1 in the name, the title and the token of an atom of no known element.
    path = os.path.join(os.fsencode(tmp_path), b"caf\xe9.xyz")
    with open(path, "wb") as file:
        file.write(b"3\nt\xe9tre\nO 0 0 0\nH 0.9572 0 0\nQ\xe9 -0.24 0.9266 0\n")
    run = subprocess.run([cli, "sigma", "--json", path], capture_output=True, check=True)
    expected = json.loads(run.stdout)
    with pytest.warns(kestrane.KestraneWarning):
        result = kestrane.cross_section(kestrane.read(path)[0])
    assert result.mean == expected["sigma"]
    assert result.summary == expected["summary"]
    assert result.warnings == expected["warnings"] and len(result.warnings) == 1


# (file under tests/data, cross_section options): files and options that fail a file.
FAILING = [
    ("bad/gaussian-cut-in-table.log", {}),
    ("bad/spartan-bad-coordinate.txt", {}),
    ("bad/molecule.sdf", {}),
    ("bad/empty.log", {}),
    ("mfj/bad/unknown-mass.mfj", {}),
    ("xyz/uranyl-lone-pairs.xyz", {"radii": "mobcal-he"}),
    ("spartan/chloromethane.txt", {"radii": "radii/bad/duplicate.txt"}),
    ("spartan/chloromethane.txt", {"radii": "radii/no-such-radii.txt"}),
    # No partial charges for the trajectory method: a Gaussian output read without charges.
    ("spartan/chloromethane.txt", {"method": "tm"}),
    ("real/g09-MeOH.log", {"method": "tm"}),
]


# How each says a structure gets partial charges: the module names its own keywords.
CHARGES_ON_THE_COMMAND_LINE = ("a Gaussian output with --charges, or spread the --charge evenly "
                               "with --charge-distribution equal")
CHARGES_IN_THE_MODULE = ("a Gaussian output read with charges='mulliken', 'esp' or 'nbo', "
                         "Structure(charges=...), or spread the charge= evenly with "
                         "charge_distribution='equal'")


@pytest.mark.parametrize("file,options", FAILING, ids=[f[0] for f in FAILING])
def test_failures_say_what_the_command_line_says(cli, test_data, file, options):
    path = test_data / file
    run = subprocess.run([cli, "sigma", str(path)] + cli_arguments(options, test_data),
                         capture_output=True, text=True)
    assert run.returncode == 1
    expected = run.stderr.removeprefix("kestrane-cli: ").rstrip("\n")
    with pytest.raises(kestrane.KestraneError) as raised:
        for structure in kestrane.read(path):
            kestrane.cross_section(structure, **python_options(options, test_data))
    assert str(raised.value) == expected.replace(CHARGES_ON_THE_COMMAND_LINE, CHARGES_IN_THE_MODULE)


# Choosing frames of a Gaussian output makes every orientation table a structure, in read() as on
# the command line; without frames its last table is the molecule.
@pytest.mark.parametrize("frames", ["1", 2, "first", "3-4"])
def test_frames_of_a_gaussian_output_are_the_command_lines(cli, test_data, frames):
    path = test_data / "real" / "g16-dvb_gopt.out"
    assert len(kestrane.read(path)) == 1
    structures = kestrane.read(path, frames=frames)
    run = subprocess.run([cli, "sigma", str(path), "--frames", str(frames), "--format", "csv"],
                         capture_output=True, text=True, check=True)
    rows = [line.split(",") for line in run.stdout.splitlines()[1:] if line.startswith("structure")]
    assert [s.frame for s in structures] == [int(row[2]) for row in rows]
    figures = [kestrane.cross_section(s).mean for s in structures]
    assert figures == [float(row[7]) for row in rows]


def xyz_with_charges(folder):
    """Water in MassCCS's layout: the fifth column is the partial charge."""
    path = folder / "water.xyz"
    path.write_text("3\nwater\nO 0.0 0.0 0.1173 -0.834\nH 0.0 0.7572 -0.4692 0.417\n"
                    "H 0.0 -0.7572 -0.4692 0.417\n")
    return path


# (how to reach the file, read options): files whose structures carry partial charges.
CHARGED = [
    ("n2o.mjf", {}),
    ("water.xyz", {}),
    ("real/g09-MeOH.log", {"charges": "mulliken"}),
]


@pytest.mark.parametrize("file,read_options", CHARGED, ids=[c[0] for c in CHARGED])
def test_a_structure_built_with_the_files_charges_measures_as_the_file(
        cli, test_data, request, tmp_path, file, read_options):
    if file == "n2o.mjf":
        path = request.getfixturevalue("shared_data") / "mobcal" / file
        if not path.exists():
            pytest.skip(f"the MOBCAL input {path} is not among the third-party files")
    elif file == "water.xyz":
        path = xyz_with_charges(tmp_path)
    else:
        path = test_data / file
    read = kestrane.read(path, **read_options)[0]
    assert read.charges is not None and read.charges.shape == (len(read),)
    built = kestrane.Structure(read.elements, read.positions, charges=read.charges.tolist())
    assert built.charges.tolist() == read.charges.tolist()
    options = {"method": "tm", "directions": 64, "seed": 3}
    from_file = kestrane.cross_section(read, **options)
    from_arrays = kestrane.cross_section(built, **options)
    run = subprocess.run([cli, "sigma", "--json", str(path)] + cli_arguments(
        {**read_options, **options}, test_data), capture_output=True, text=True, check=True)
    expected = json.loads(run.stdout.splitlines()[0])
    assert (from_file.mean, from_file.standard_error) == (from_arrays.mean,
                                                          from_arrays.standard_error)
    for result in (from_file, from_arrays):
        assert (result.mean, result.standard_error, result.trajectories) == (
            same_figure(expected["sigma"], result.method),
            same_figure(expected["sigma_se"], result.method), expected["trajectories"])
    # The charges take part: without the ion-induced dipole the figure changes.
    neutral = kestrane.Structure(read.elements, read.positions, charges=[0.0] * len(read))
    assert kestrane.cross_section(neutral, **options).mean != from_file.mean
