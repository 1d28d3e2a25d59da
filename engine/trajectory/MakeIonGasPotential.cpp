#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/trajectory/IonGasPotential.h"

namespace kestrane {

namespace {

// The engine's forms of a gas molecule: one atom at the centre, or two like pair-term sites at
// +-HalfBond about charges at the centre (a linear diatomic with its quadrupole). A row of another
// shape would be followed as something it is not, so it is refused.
void SetGasSites(IonGasPotential& ion, const Gas& gas) {
    const GasSite* first = nullptr;
    const GasSite* second = nullptr;
    double centreCharge = 0.0;
    bool fits = true;
    for (const GasSite& site : gas.Sites) {
        if (!site.PairTerm) {
            fits = fits && site.Offset == 0.0;
            centreCharge += site.Charge;
        } else if (!first) {
            first = &site;
        } else if (!second) {
            second = &site;
        } else {
            fits = false;
        }
    }
    if (fits && first && !second && first->Offset == 0.0 && first->Charge == 0.0 &&
        centreCharge == 0.0)
        return;  // a gas of atoms
    if (fits && first && second && first->Offset == -second->Offset && first->Offset != 0.0 &&
        first->Charge == second->Charge) {
        ion.HalfBond = std::fabs(first->Offset);
        ion.AtomCharge = first->Charge;
        ion.CentreCharge = centreCharge;
        return;
    }
    throw std::invalid_argument(
        "the trajectory method follows a gas of one atom, or of two like "
        "sites about a charged centre; " +
        gas.Label + "'s sites are neither");
}

}  // namespace

IonGasPotential MakeIonGasPotential(const IonAtoms& atoms, const Gas& gas, double temperature) {
    const std::size_t count = atoms.X.size();
    IonGasPotential ion;
    ion.X.assign(atoms.X.begin(), atoms.X.end());
    ion.Y.assign(atoms.Y.begin(), atoms.Y.end());
    ion.Z.assign(atoms.Z.begin(), atoms.Z.end());
    ion.FourEpsilon.resize(count);
    ion.Sigma6.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        ion.FourEpsilon[i] = 4.0 * atoms.Epsilon[i];
        ion.Sigma6[i] = std::pow(atoms.Sigma[i], 6);
    }
    // MobCal-MPI's potential: the well depths and R* of exp-6 terms.
    if (gas.PairTerm == PairForm::Exp6)
        SetExp6Terms(ion, atoms.Epsilon.first(count), atoms.Sigma.first(count));
    ion.Charge.assign(count, 0.0);
    if (!atoms.Charge.empty()) std::copy_n(atoms.Charge.begin(), count, ion.Charge.begin());
    ion.HalfPolarizability = 0.5 * gas.Polarizability.value_or(0.0) * CoulombConstantEvAngstrom;
    SetGasSites(ion, gas);
    // A molecule's orientations: with no temperature of their own, weighted at the bath's, as
    // MobCal-MPI weights them.
    if (ion.IsMolecule())
        ion.WeightEnergy =
            BoltzmannEvPerKelvin *
            (gas.OrientationTemperature > 0.0 ? gas.OrientationTemperature : temperature);
    return ion;
}

}  // namespace kestrane
