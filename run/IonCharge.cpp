/*
 * Settles which partial charges and which net charge one structure is measured with, or refuses
 * the structure by throwing FileError. ResolveIonCharge works through the charge sources in order:
 * equal spreading, no charges at all, MOBCAL's "none", and last the charges the structure carries.
 * Just that last branch goes through NetChargeOf, which checks each charge and rounds their sum.
 * Each branch sets Net and Source together, so a caller can tell where the figure came from.
 */
#include "run/IonCharge.h"

#include <cmath>

#include "model/ElementMasses.h"
#include "run/RunErrors.h"
#include "text/TextConversions.h"

namespace kestrane {

namespace {

// Gives a 1-based name for messages, so index 0 of a carbon reads "atom 1 (C)". The index comes
// from the charge list, which may be longer than the atom list, hence the bounds check before the
// symbol is looked up.
std::string AtomName(const Structure& structure, std::size_t index) {
    std::string name = "atom " + std::to_string(index + 1);
    if (index < structure.Atoms.Atoms.size()) {
        const std::string_view symbol = ElementSymbol(structure.Atoms.Atoms[index].AtomicNumber);
        if (!symbol.empty()) name += " (" + std::string(symbol) + ")";
    }
    return name;
}

// A column of masses, radii or serial numbers read as charges shows itself here.
int NetChargeOf(const Structure& structure, std::string_view source) {
    const std::vector<double>& charges = structure.PartialCharges;
    long double sum = 0.0L;
    for (std::size_t i = 0; i < charges.size(); ++i) {
        // The comparison is negated so that a NaN charge, for which every comparison is false, is
        // refused too.
        if (!(std::fabs(charges[i]) <= MostAtomCharge))
            throw FileError(AtomName(structure, i) + " has a partial charge of " +
                            FormatGeneral(charges[i], '.') + " e (" + std::string(source) +
                            "), beyond any chemistry: at most " +
                            FormatGeneral(MostAtomCharge, '.') + " e on one atom");
        sum += charges[i];
    }
    const auto total = static_cast<double>(sum);
    const double whole = std::round(total);
    // Accepts the rounding left in printed charges but not a wrong column: a sum of 1.96 is 0.04
    // from 2 and passes as 2, while 1.85 is 0.15 away and is refused.
    if (!(std::fabs(total - whole) <= NetChargeTolerance))
        throw FileError("the charges (" + std::string(source) + ") sum to " +
                        FormatGeneral(total, '.') +
                        ", which is no whole charge: an ion's charges sum to its charge state "
                        "within " +
                        FormatGeneral(NetChargeTolerance, '.') + " e");
    return static_cast<int>(whole);
}

}  // namespace

std::string_view ChargeSourceName(ChargeSource source) {
    switch (source) {
        case ChargeSource::None:
            return "";
        case ChargeSource::File:
            return "file";
        case ChargeSource::Mulliken:
            return "mulliken";
        case ChargeSource::Esp:
            return "esp";
        case ChargeSource::Nbo:
            return "nbo";
        case ChargeSource::Pqr:
            return "pqr";
        case ChargeSource::MfjCalc:
            return "mfj calc";
        case ChargeSource::MfjEqual:
            return "equal";
        case ChargeSource::MfjNone:
            return "mfj none";
        case ChargeSource::Given:
            return "given";
    }
    return "";
}

IonCharge ResolveIonCharge(const Structure& structure, const SigmaRequest& request) {
    IonCharge ion;
    // The method that takes partial charges (the trajectory method) spreads them over the atoms.
    const bool trajectory = MethodOf(request.Measure.Method).NeedsCharges;
    // Neither the method nor a mobility needs a charge, so the result stays empty and bad charges
    // in the structure go unnoticed here.
    if (!trajectory && !request.Mobility) return ion;
    const int stated = request.Transport.Charge;
    const std::size_t atoms = structure.Atoms.Atoms.size();
    ChargeSource source = structure.ChargesFrom;
    // Charges without a recorded source still count as charges; without this step they would fall
    // into the None branch and be ignored.
    if (source == ChargeSource::None && !structure.PartialCharges.empty())
        source = ChargeSource::Given;

    // This comes before the structure's own charges are looked at, so a request for equal charges
    // overrides them and skips their checks.
    if (request.EqualCharges || source == ChargeSource::MfjEqual) {
        ion.Net = stated;
        ion.Source = ChargeSourceName(ChargeSource::MfjEqual);
        // A stated charge of 2 over 100 atoms gives each atom 0.02. The test for atoms guards the
        // division.
        if (trajectory && atoms > 0) ion.Charges.assign(atoms, stated / static_cast<double>(atoms));
        return ion;
    }
    if (source == ChargeSource::None) {
        // No charges: the mobility takes the charge state given; the trajectory method refuses.
        ion.Net = stated;
        ion.Source = "option";
        return ion;
    }
    ion.Source = ChargeSourceName(source);
    if (source == ChargeSource::MfjNone) {
        // MOBCAL's "none" leaves the charges out of the potential, not the ion's charge.
        ion.Net = stated;
        // Charges are copied even though the ion counts as neutral, because AddPotential refuses
        // an empty list.
        if (trajectory) {
            ion.Charges = structure.PartialCharges;
            ion.Warnings.push_back(
                "the file's charge type is none: the ion is measured as neutral, by its "
                "Lennard-Jones terms alone");
        }
        return ion;
    }
    ion.Net = NetChargeOf(structure, ion.Source);
    // A stated charge is compared only when the user gave one; otherwise the request's value is
    // ignored and the sum stands.
    if (request.ChargeGiven && ion.Net != stated)
        throw FileError(request.ChargeOption + " " + std::to_string(stated) +
                        " disagrees with the structure's charges (" + ion.Source +
                        "), which sum to " + std::to_string(ion.Net) + ": give " +
                        request.ChargeOption + " " + std::to_string(ion.Net) + " or leave it out");
    // Zero net charge rules out a mobility but not a cross-section, so without a mobility the
    // trajectory method goes on and warns below.
    if (ion.Net == 0 && request.Mobility)
        throw FileError("the structure's charges (" + ion.Source +
                        ") sum to 0: a neutral molecule drifts in no field and has no mobility");
    if (trajectory) {
        ion.Charges = structure.PartialCharges;
        if (ion.Net == 0)
            ion.Warnings.push_back(
                "the ion is neutral (its charges sum to 0): no net charge draws the gas, so only "
                "its Lennard-Jones terms and its partial charges' near field act");
    }
    return ion;
}

}  // namespace kestrane
