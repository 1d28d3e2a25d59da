#include "model/PairPotentials.h"

#include <cmath>
#include <vector>

#include "model/ElementMasses.h"

namespace kestrane {

namespace {

constexpr double MilliElectronVolt = 1e-3;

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
         "C60, H from benzene and others, N and O as C; Na from Viehland's Na+-He potential, Si from "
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
         "ions in helium; Na, Si, S and Fe from Mesleh et al. 1996 (as distributed with MOBCAL-2012, "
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
            if (symbol.empty()) throw MissingPairTermError(atom + ": unknown element; " + lacks + "it");
            throw MissingPairTermError(atom + " (" + symbol + "): " + lacks + symbol);
        }
        terms.Epsilon.push_back(found->second.Epsilon);
        terms.Sigma.push_back(found->second.Sigma);
    }
    return terms;
}

const PairPotential* FindPairPotential(std::string_view name) {
    for (const PairPotential& potential : PairPotentials())
        if (potential.Name == name) return &potential;
    return nullptr;
}

const PairPotential* DefaultPairPotential(std::string_view gas) {
    for (const PairPotential& potential : PairPotentials())
        if (potential.Gas == gas) return &potential;
    return nullptr;
}

}  // namespace kestrane
