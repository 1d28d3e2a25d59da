"""Type stubs of kestrane._core, the compiled half of the package kestrane."""

import os
from typing import (
    Iterable,
    Literal,
    Optional,
    Sequence,
    SupportsFloat,
    SupportsIndex,
    TypedDict,
    Union,
)

import numpy as np
import numpy.typing as npt

__version__: str

class KestraneError(Exception):
    """A file, a radius set or a structure that cannot be read or measured."""

    file: Optional[str]  # where it lies, as far as is known
    line: Optional[int]
    frame: Optional[int]

class KestraneWarning(UserWarning):
    """A cross-section that stands but may mislead."""

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
_Whole = SupportsIndex  # int or NumPy's integers
_Real = Union[SupportsFloat, SupportsIndex]  # float, int or NumPy's numbers
# The names of the tables' rows, as methods(), gases(), potentials() and radius_sets() list them.
_Method = Literal["pa", "ehss", "tm"]
_Gas = Literal["he", "n2"]
_Potential = Literal["mobcal2000", "mobcal2012", "kim2008", "mobcalmpi"]
_RadiusSet = Literal["default", "mobcal-he"]

class Structure:
    """The atoms of one structure: a frame, a model, a conformer."""

    def __init__(
        self,
        elements: Union[npt.ArrayLike, Sequence[int], Sequence[str]],
        positions: npt.ArrayLike,
        radii: Optional[npt.ArrayLike] = None,
        title: str = "",
        energy: Optional[_Real] = None,
        charges: Optional[npt.ArrayLike] = None,
        mmff: Optional[npt.ArrayLike] = None,
    ) -> None: ...
    @property
    def elements(self) -> npt.NDArray[np.int32]: ...
    @property
    def symbols(self) -> list[str]: ...
    @property
    def positions(self) -> npt.NDArray[np.float64]: ...
    @property
    def radii(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def charges(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def mmff(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def title(self) -> str: ...
    @property
    def energy(self) -> Optional[float]: ...
    @property
    def frame(self) -> int: ...
    @property
    def source(self) -> str: ...
    @property
    def failure(self) -> Optional[str]: ...
    @property
    def composition(self) -> str: ...
    @property
    def waters_left_out(self) -> int: ...
    @property
    def chains(self) -> list[str]: ...
    def __len__(self) -> int: ...

class Result:
    """The cross-section of one structure."""

    @property
    def mean(self) -> float: ...
    @property
    def standard_error(self) -> Optional[float]: ...
    @property
    def orientations(self) -> int: ...
    @property
    def directions(self) -> Optional[int]: ...
    @property
    def precision_reached(self) -> Optional[bool]: ...
    @property
    def areas(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def method(self) -> _Method: ...
    @property
    def average(self) -> Literal["grid", "sphere"]: ...
    @property
    def area(self) -> Optional[Literal["grid", "exact"]]: ...
    @property
    def radii(self) -> str: ...
    @property
    def atoms(self) -> int: ...
    @property
    def gas_radius(self) -> float: ...
    @property
    def frame_width(self) -> Optional[float]: ...
    @property
    def grid_steps(self) -> Optional[int]: ...
    @property
    def gas(self) -> Optional[_Gas]: ...
    @property
    def potential(self) -> Optional[_Potential]: ...
    @property
    def temperature(self) -> Optional[float]: ...
    @property
    def trajectories(self) -> Optional[int]: ...
    @property
    def failed_trajectories(self) -> Optional[int]: ...
    @property
    def charge_source(self) -> Optional[str]: ...
    @property
    def net_charge(self) -> Optional[int]: ...
    @property
    def summary(self) -> str: ...
    @property
    def warnings(self) -> list[str]: ...

class Mobility:
    """Reduced mobility and diffusion coefficient."""

    @property
    def k0(self) -> float: ...
    @property
    def diffusion(self) -> float: ...
    @property
    def effective_cross_section(self) -> float: ...
    @property
    def lines(self) -> list[str]: ...
    @property
    def k0_temperature(self) -> float: ...
    @property
    def k(self) -> float: ...
    @property
    def ion_mass(self) -> float: ...

class Summary:
    """The summary of an ensemble's cross-sections."""

    @property
    def count(self) -> int: ...
    @property
    def mean(self) -> float: ...
    @property
    def standard_deviation(self) -> float: ...
    @property
    def minimum(self) -> float: ...
    @property
    def maximum(self) -> float: ...
    @property
    def minimum_index(self) -> int: ...
    @property
    def maximum_index(self) -> int: ...
    @property
    def lowest_energy_index(self) -> Optional[int]: ...
    @property
    def weights(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def boltzmann_mean(self) -> Optional[float]: ...

def read(
    path: _Path,
    *,
    frames: Optional[Union[str, SupportsIndex]] = None,
    xyz_format: Literal["auto", "symbol", "number", "abalone"] = "auto",
    energy_unit: Literal["hartree", "kcal/mol", "kJ/mol"] = "hartree",
    charges: Literal["none", "mulliken", "esp", "nbo"] = "none",
    all_gaussian_tables: bool = False,
    no_hydrogens: bool = False,
    no_water: bool = False,
    keep_water: bool = False,
    no_hetero: bool = False,
    chains: Optional[Union[str, Sequence[str]]] = None,
    max_file_size: _Whole = 2048,
) -> list[Structure]:
    """The structures of a geometry file, in file order."""

def cross_section(
    structure: Structure,
    *,
    method: _Method = "pa",
    gas: Optional[_Gas] = None,
    potential: Optional[_Potential] = None,
    temperature: Optional[_Real] = None,
    average: Optional[Literal["grid", "sphere"]] = None,
    area: Optional[Literal["grid", "exact"]] = None,
    angles: Optional[_Whole] = None,
    steps: Optional[_Whole] = None,
    gas_radius: Optional[_Real] = None,
    radii: Optional[Union[_RadiusSet, _Path]] = None,
    alpha: Optional[_Whole] = None,
    beta: Optional[_Whole] = None,
    point_set: Optional[Literal["gauss", "fibonacci", "random"]] = None,
    precision: Optional[_Real] = None,
    directions: Optional[_Whole] = None,
    trajectories: Optional[_Whole] = None,
    seed: Optional[_Whole] = None,
    charge_distribution: Optional[Literal["file", "equal"]] = None,
    charge: Optional[_Whole] = None,
    threads: Optional[_Whole] = None,
    keep_areas: bool = False,
) -> Result:
    """The cross-section of a structure, as kestrane-cli sigma gives it."""

def mobility(
    sigma: _Real,
    *,
    ion_mass: Optional[_Real] = None,
    gas_mass: _Real = 4.0,
    temperature: _Real = 300.0,
    pressure: _Real = 1.0,
    charge: _Whole = 1,
    structure: Optional[Structure] = None,
) -> Mobility:
    """Reduced mobility and diffusion coefficient from a mean cross-section."""

def summarize(
    sigmas: Iterable[_Real],
    energies: Optional[Iterable[Optional[_Real]]] = None,
    *,
    temperature: _Real = 298.15,
) -> Summary:
    """The spread, extremes and Boltzmann-weighted mean of an ensemble's cross-sections."""

class _OptionRow(TypedDict):
    name: str
    keyword: str
    kind: Literal["integer", "real", "choice", "text", "flag"]
    default: Optional[str]
    lowest: Optional[float]
    highest: Optional[float]
    lowest_excluded: bool
    zero_refused: bool
    range: str
    choices: list[str]
    help: str
    keyword_help: str
    front_ends: list[Literal["cli", "mpi", "python", "window"]]
    commands: list[Literal["sigma", "atoms", "mobility"]]
    group: Optional[str]  # where kestrane-cli sigma --help shows it
    functions: list[Literal["read", "cross_section", "mobility", "summarize"]]

def _options() -> list[_OptionRow]:
    """The option table every front end takes its options from, one dict per row."""

class _MethodArea(TypedDict):
    name: Literal["grid", "exact"]
    label: str

class _MethodDefaults(TypedDict):
    average: Literal["grid", "sphere"]
    precision: float
    radii: Optional[str]
    gas: str
    potential: Optional[dict[str, str]]

class _TemperatureRange(TypedDict):
    lowest: float
    highest: float

class _MethodRow(TypedDict):
    name: _Method
    label: str
    areas: list[_MethodArea]
    needs: list[Literal["charges", "potential", "radii"]]
    gases: list[str]
    averaging: list[Literal["grid", "sphere"]]
    defaults: _MethodDefaults
    temperature_range: Optional[_TemperatureRange]  # K
    paths_per_rotation: Optional[int]

class _GasSite(TypedDict):
    offset: float  # angstrom from the centre, along the molecule's axis
    charge: float  # e
    pair_term: bool

class _GasRow(TypedDict):
    name: _Gas
    label: str
    methods: list[_Method]
    mass: float
    standard_mass: float
    radius: Optional[float]
    polarizability: Optional[float]
    potentials: list[str]
    default_potential: Optional[str]
    sites: list[_GasSite]
    orientation_temperature: Optional[float]  # K; 0: the bath's; None for a gas of atoms
    source: str

class _PotentialRow(TypedDict):
    name: _Potential
    gases: list[str]
    default_for: list[str]
    form: Literal["lennard-jones", "exp-6"]
    from_mmff94: bool
    elements: list[str]
    source: str

class _RadiusSetRow(TypedDict):
    name: _RadiusSet
    adds_gas_radius: bool
    radii: dict[str, float]
    source: str

class _FormatRow(TypedDict):
    name: str
    label: str
    extensions: list[str]
    mime_types: list[str]
    several_structures: bool
    energies: bool
    filters: bool
    gzipped: bool
    layouts: bool
    all_tables_on_request: bool

def methods() -> list[_MethodRow]:
    """The methods cross_section takes, one dict each (as kestrane-cli list methods)."""

def gases() -> list[_GasRow]:
    """The buffer gases, one dict each (as kestrane-cli list gases)."""

def potentials() -> list[_PotentialRow]:
    """The trajectory method's ion-gas potentials, one dict each (as kestrane-cli list potentials)."""

def radius_sets() -> list[_RadiusSetRow]:
    """The built-in radius sets, one dict each (as kestrane-cli list radii)."""

def formats() -> list[_FormatRow]:
    """The file formats read reads, one dict each (as kestrane-cli list formats)."""
