#include "model/PairPotentials.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "model/ElementMasses.h"
#include "model/Units.h"
#include "text/TextConversions.h"

namespace kestrane {

namespace {

// The sodium well sits at 3.97 A, so sigma is that over 2^(1/6) as its authors give it.
constexpr double SodiumSigma = 3.97 / 1.12246;

// Kim et al. 2008 give each element's well depth (kcal/mol) and the distance of the well (A), and
// combine them with the nitrogen atom's (0.069 kcal/mol, 3.66 A) by geometric means. The
// conversions are theirs: 4.2 kJ per kcal, 0.01036427 eV per kJ/mol, and sigma = 2^(-1/6) times
// the well's distance.
PairParameter WithNitrogenAtom(double wellKcal, double wellDistance) {
    constexpr double NitrogenWell = 0.069, NitrogenDistance = 3.66;
    constexpr double ElectronVoltPerKcal = 4.2 * 0.01036427;
    constexpr double SigmaPerDistance = 0.890898718;
    return {std::sqrt(NitrogenWell * wellKcal) * ElectronVoltPerKcal,
            std::sqrt(NitrogenDistance * wellDistance) * SigmaPerDistance};
}

// MobCal-MPI's gas partners in MMFF94's combination rules, and its scaling of R* and eps
// (Ieritano, Crouse, Campbell and Hopkins, Analyst 144 (2019) 1660; Haack, Ieritano and Hopkins,
// Analyst 148 (2023) 3257; helium's scaling as revised in MobCal-MPI 2.0.3, October 2023), with
// the polarisability its ion-induced dipole takes (which is not the MMFF one in either gas).
struct MmffGas {
    std::string_view Name;
    MmffParameters Parameters;
    double EnergyScale, DistanceScale;
    double SiteShare;       // of the pair term on each gas site
    double Polarizability;  // cubic angstrom, of the ion-induced dipole
};
constexpr MmffGas MmffGases[] = {
    {"he", {0.205236, 1.42, 4.40, 1.209}, 0.93, 0.97, 1.0, 0.204956},
    {"n2", {1.739688487, 5.918, 3.1781544, 1.16175013}, 1.275, 0.825, 0.5, 1.710},
};

const MmffGas& MmffGasNamed(std::string_view gas) {
    for (const MmffGas& row : MmffGases)
        if (row.Name == gas) return row;
    throw std::invalid_argument("mobcalmpi has no parameters for the gas " + std::string(gas));
}

// MMFF94 (Halgren, J. Am. Chem. Soc. 114 (1992) 7827): R*ii = A alpha^(1/4); R*ij = (R*ii +
// R*jj)/2 (1 + B (1 - exp(-beta gamma^2))) with gamma = (R*ii - R*jj)/(R*ii + R*jj), B = 0.2,
// beta = 12; eps ij = 181.16 Gi Gj alpha_i alpha_j / ((alpha_i/Ni)^(1/2) + (alpha_j/Nj)^(1/2)) /
// R*ij^6 kcal/mol.
PairParameter MmffPair(const MmffParameters& i, const MmffParameters& j) {
    constexpr double B = 0.2, Beta = 12.0;
    const double ri = i.A * std::sqrt(std::sqrt(i.Alpha));
    const double rj = j.A * std::sqrt(std::sqrt(j.Alpha));
    const double gamma = (ri - rj) / (ri + rj);
    const double r = 0.5 * (ri + rj) * (1.0 + B * (1.0 - std::exp(-Beta * gamma * gamma)));
    const double r3 = r * r * r;
    const double eps = 181.16 * i.G * j.G * i.Alpha * j.Alpha /
                       ((std::sqrt(i.Alpha / i.N) + std::sqrt(j.Alpha / j.N)) * r3 * r3);
    return {eps, r};
}

// MMFF94's own parameters span alpha 0.15-6 cubic angstrom, N 0.8-6, A 3.2-4.5 and G 1-1.3
// (Halgren 1992, Table I). Ten to twenty times those bounds no atom reaches; beyond them a
// parameter is a typing or column error, and the exp-6 terms formed from it would be nothing
// physical (R* = A alpha^(1/4) of thousands of angstrom).
struct MmffRange {
    std::string_view Name;
    double MmffParameters::*Field;
    double Most;
};
constexpr MmffRange MmffRanges[] = {
    {"alpha", &MmffParameters::Alpha, 100.0},
    {"N", &MmffParameters::N, 100.0},
    {"A", &MmffParameters::A, 10.0},
    {"G", &MmffParameters::G, 10.0},
};

void RequireMmffInRange(const MmffParameters& atom, std::size_t index) {
    for (const MmffRange& range : MmffRanges) {
        const double value = atom.*range.Field;
        if (value > 0.0 && value <= range.Most) continue;
        throw MissingPairTermError("atom " + std::to_string(index + 1) + ": the MMFF94 parameter " +
                                   std::string(range.Name) + " = " + MessageNumber(value) +
                                   " is outside any atom's range (more than 0, at most " +
                                   MessageNumber(range.Most) + ")");
    }
}

}  // namespace

std::span<const PairPotential> PairPotentials() {
    static const std::vector<PairPotential> potentials = {
        {"mobcal2000",
         "he",
         {{1, {0.65 * MilliElectronVolt, 2.38}},
          {6, {1.34 * MilliElectronVolt, 3.043}},
          {7, {1.34 * MilliElectronVolt, 3.043}},
          {8, {1.34 * MilliElectronVolt, 3.043}},
          {11, {0.0278 * MilliElectronVolt, SodiumSigma}},
          {14, {1.35 * MilliElectronVolt, 3.5}},
          {16, {1.35 * MilliElectronVolt, 3.5}},
          {26, {1.35 * MilliElectronVolt, 3.5}}},
         "Mesleh, Hunter, Shvartsburg, Schatz and Jarrold, J. Phys. Chem. 100 (1996) 16082: C from "
         "C60, H from benzene and others, N and O as C; Na from Viehland's Na+-He potential, Si "
         "from "
         "silicon clusters, S and Fe as Si"},
        {"mobcal2012",
         "he",
         {{1, {0.6175 * MilliElectronVolt, 2.2610}},
          {6, {1.3266 * MilliElectronVolt, 3.0126}},
          {7, {1.4740 * MilliElectronVolt, 3.3473}},
          {8, {1.0720 * MilliElectronVolt, 2.4344}},
          {9, {1.0720 * MilliElectronVolt, 2.4344}},
          {11, {0.0278 * MilliElectronVolt, SodiumSigma}},
          {14, {1.35 * MilliElectronVolt, 3.5}},
          {16, {1.35 * MilliElectronVolt, 3.5}},
          {26, {1.35 * MilliElectronVolt, 3.5}}},
         "Campuzano, Bush et al., Anal. Chem. 84 (2012) 1026: H, C, N, O and F fitted to drug-like "
         "ions in helium; Na, Si, S and Fe from Mesleh et al. 1996 (as distributed with "
         "MOBCAL-2012, "
         "mobcal_He.f)"},
        {"kim2008",
         "n2",
         {{1, WithNitrogenAtom(0.0189, 1.2409)},
          {6, WithNitrogenAtom(0.0977, 3.5814)},
          {7, WithNitrogenAtom(0.0828, 4.3920)},
          {8, WithNitrogenAtom(0.0558, 3.2550)},
          {9, WithNitrogenAtom(0.0465, 3.1285)},
          {11, WithNitrogenAtom(0.0300, 2.9830)},
          {14, WithNitrogenAtom(0.4020, 4.2950)},
          {15, WithNitrogenAtom(0.305, 4.1470)},
          {16, WithNitrogenAtom(0.2740, 4.0350)},
          {26, WithNitrogenAtom(0.0130, 2.9120)}},
         "Kim, Kim, Johnson, Beegle, Beauchamp, Goddard and Kanik, Anal. Chem. 80 (2008) 1928, "
         "and Campuzano et al., Anal. Chem. 84 (2012) 1026 (as distributed with MOBCAL-2012, "
         "mobcal_N2.f); each pair term acts between an ion atom and each nitrogen atom"},
        {"mobcalmpi",
         "",
         {},
         "Ieritano, Crouse, Campbell and Hopkins, Analyst 144 (2019) 1660, and Haack, Ieritano "
         "and Hopkins, Analyst 148 (2023) 3257 (MobCal-MPI 2.0): MM3's exp-6 form with each "
         "atom's MMFF94 parameters (Halgren 1992) combined with the gas's, scaled for helium and "
         "nitrogen; in nitrogen Kim et al.'s three charges, the pair term shared by the two atoms "
         "and the orientations weighted at the bath temperature",
         PairForm::Exp6,
         true},
    };
    return potentials;
}

AtomPairTerms PairTermsOf(std::span<const int> atomicNumbers, const PairPotential& potential) {
    AtomPairTerms terms;
    for (std::size_t i = 0; i < atomicNumbers.size(); ++i) {
        const auto found = potential.Pairs.find(atomicNumbers[i]);
        if (found == potential.Pairs.end()) {
            const std::string atom = "atom " + std::to_string(i + 1);
            const std::string lacks = "the potential " + potential.Name + " has no pair term for ";
            const std::string symbol(ElementSymbol(atomicNumbers[i]));
            if (symbol.empty())
                throw MissingPairTermError(atom + ": unknown element; " + lacks + "it");
            throw MissingPairTermError(atom + " (" + symbol + "): " + lacks + symbol);
        }
        terms.Epsilon.push_back(found->second.Epsilon);
        terms.Sigma.push_back(found->second.Sigma);
    }
    return terms;
}

AtomPairTerms MmffPairTermsOf(std::span<const MmffParameters> atoms, std::string_view gas) {
    const MmffGas& partner = MmffGasNamed(gas);
    // MobCal-MPI's eps is MMFF94's well depth; MM3's exp-6 at R* is 1.84e5 exp(-12) - 2.25 =
    // -1.119465 times its factor, so the factor is eps over that depth, kept at the four decimals
    // this potential's figures in docs/methods.md were measured with (3e-5 above the exact depth).
    constexpr double Mm3WellDepth = 1.1195;
    AtomPairTerms terms;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const MmffParameters& atom = atoms[i];
        RequireMmffInRange(atom, i);
        const PairParameter pair = MmffPair(atom, partner.Parameters);
        terms.Epsilon.push_back(pair.Epsilon * ElectronVoltPerKcalMol * partner.EnergyScale /
                                Mm3WellDepth * partner.SiteShare);
        terms.Sigma.push_back(pair.Sigma * partner.DistanceScale);
    }
    return terms;
}

Gas GasUnderPotential(Gas gas, const PairPotential& potential) {
    gas.PairTerm = potential.Form;
    if (potential.FromMmff) {
        gas.Polarizability = MmffGasNamed(gas.Name).Polarizability;
        gas.OrientationTemperature = 0.0;  // the bath's
    }
    return gas;
}

bool DescribesGas(const PairPotential& potential, std::string_view gas) {
    if (potential.FromMmff)
        return std::any_of(std::begin(MmffGases), std::end(MmffGases),
                           [gas](const MmffGas& row) { return row.Name == gas; });
    return potential.Gas == gas;
}

const PairPotential* FindPairPotential(std::string_view name) {
    for (const PairPotential& potential : PairPotentials())
        if (potential.Name == name) return &potential;
    return nullptr;
}

std::string PotentialChoicesText(std::string_view gas) {
    std::vector<std::string_view> names;
    for (const PairPotential& potential : PairPotentials())
        if (DescribesGas(potential, gas)) names.push_back(potential.Name);
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) text += k + 1 == names.size() ? " or " : ", ";
        text += names[k];
    }
    return text;
}

const PairPotential* DefaultPairPotential(std::string_view gas) {
    for (const PairPotential& potential : PairPotentials())
        if (potential.Gas == gas) return &potential;
    return nullptr;
}

}  // namespace kestrane
