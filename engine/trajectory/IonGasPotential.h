#pragma once
// The potential between a fixed, rigid ion and one gas particle, and its force: a Lennard-Jones
// 12-6 term per ion atom (or MM3's exp-6 term, for MobCal-MPI's potential) and the ion-induced
// dipole -(alpha/2)|E|^2 of the field of the ion's partial charges, summed with no cutoff.
// Energies in eV, lengths in angstrom.
//
// A diatomic gas molecule (nitrogen) is two Lennard-Jones sites at +-HalfBond from its centre, with
// point charges on them and at the centre that meet the ion's charges, and the dipole term at the
// centre. It lies along x, y or z; the potential is the Boltzmann-weighted mean of the three, and
// the force the same weighted mean of their forces, the weights held fixed as the model was fitted
// with: not the exact gradient, so a long path through a large ion's field drifts in energy
// (docs/methods.md, "Nitrogen's force").

#include <span>
#include <vector>

#include "model/Gas.h"
#include "model/Units.h"

namespace kestrane {

struct IonGasPotential {
    // One entry per ion atom, structure of arrays so that the force loop vectorises.
    std::vector<double> X, Y, Z;
    PairForm Form = PairForm::LennardJones;
    // Lennard-Jones: 4 eps [(sigma/r)^12 - (sigma/r)^6].
    std::vector<double> FourEpsilon;  // 4 eps, eV
    std::vector<double> Sigma6;       // sigma^6, angstrom^6
    // Exp-6: eps [1.84e5 exp(-12 r/R*) - 2.25 (R*/r)^6] as a exp(-k r) - c / r^6 (MakeExp6).
    std::vector<double> Exp6Repulsion;   // a = 1.84e5 eps, eV
    std::vector<double> Exp6Steepness;   // k = 12 / R*, per angstrom
    std::vector<double> Exp6Dispersion;  // c = 2.25 eps R*^6, eV angstrom^6
    std::vector<double> Charge;          // e; all zero when the ion's field is left out
    double HalfPolarizability = 0.0;     // alpha k_e / 2, eV angstrom^4: the dipole term's factor

    // A diatomic gas (IsMolecule): two sites at +-HalfBond.
    double HalfBond = 0.0;      // angstrom
    double AtomCharge = 0.0;    // e, on each of the two sites
    double CentreCharge = 0.0;  // e
    double WeightEnergy = 0.0;  // kT of the orientations' weights, eV

    bool IsMolecule() const { return HalfBond > 0.0; }
};

// MM3's exp-6 constants (Allinger, Yuh and Lii, J. Am. Chem. Soc. 111 (1989) 8551).
inline constexpr double Exp6Prefactor = 1.84e5, Exp6Exponent = 12.0, Exp6Dispersion = 2.25;

// Sets the ion's pair terms to the exp-6 of these well depths (eV) and R* (angstrom), one per
// atom.
void SetExp6Terms(IonGasPotential& ion, std::span<const double> epsilon,
                  std::span<const double> rStar);

// The ion as the potential is made from it: one entry per atom, the atoms centred.
struct IonAtoms {
    std::span<const double> X, Y, Z;
    std::span<const double> Charge;  // e; empty: the ion's field is left out
    // The pair terms with the gas (model/PairPotentials.h): a Lennard-Jones well depth (eV) and
    // sigma (angstrom), or under the exp-6 form its well depth and R*.
    std::span<const double> Epsilon, Sigma;
};

// The potential of this ion with one gas at a bath temperature (K), as the trajectory method
// follows it: the pair terms in the form the gas's potential sets, the dipole term of the gas's
// polarisability, and a diatomic gas's charged sites with their orientation weights. Everything
// that follows a gas particle (the method, its tests and benches) makes it here, so that none
// follows a gas the program does not know.
IonGasPotential MakeIonGasPotential(const IonAtoms& atoms, const Gas& gas, double temperature);

struct PotentialAt {
    double Energy = 0.0;                  // eV
    double Fx = 0.0, Fy = 0.0, Fz = 0.0;  // -grad, eV per angstrom
};

// The potential and force on a gas particle at (x, y, z).
PotentialAt EvaluatePotential(const IonGasPotential& ion, double x, double y, double z);

}  // namespace kestrane
