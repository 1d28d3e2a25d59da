#pragma once
// The physical constants and unit conversions of the program, each once, with its source. A
// published model's own constants (a potential's conversions as its authors wrote them, the
// desktop window's classic mobility formula) are not here: they stay beside that model, named as
// its own, so that nobody "corrects" them and loses the agreement with the model's figures.

namespace kestrane {

// CODATA 2018 (SI 2019: k, e and N_A are exact; the values below are the exact ones rounded, or
// derived from them where marked).

// Boltzmann's constant, eV per kelvin: k / e, exact.
inline constexpr double BoltzmannEvPerKelvin = 8.617333262e-5;
// Boltzmann's constant, hartree per kelvin: k / Eh (CODATA 2018).
inline constexpr double BoltzmannHartreePerKelvin = 3.1668115634556e-6;
// e^2 / (4 pi eps0), eV angstrom (CODATA 2018).
inline constexpr double CoulombConstantEvAngstrom = 14.3996454784;
// The Faraday constant e N_A, C per mol: exact.
inline constexpr double FaradayConstant = 96485.33212;
// The hartree in kcal/mol (thermochemical calorie, 4.184 J) and kJ/mol (CODATA 2018).
inline constexpr double KcalPerMolPerHartree = 627.509474;
inline constexpr double KjPerMolPerHartree = 2625.49964;
// One kcal/mol per particle in eV: 4184 J/mol over the Faraday constant.
inline constexpr double ElectronVoltPerKcalMol = 4184.0 / FaradayConstant;
inline constexpr double MilliElectronVolt = 1e-3;  // eV

// Standard ambient temperature, K (IUPAC): the temperature of Boltzmann weights unless another is
// given, as conformer searches report their populations.
inline constexpr double StandardAmbientTemperature = 298.15;

// 2^(1/6): the distance of a Lennard-Jones well over its sigma (the double nearest the root).
inline constexpr double LennardJonesWellOverSigma = 1.122462048309373;

}  // namespace kestrane
