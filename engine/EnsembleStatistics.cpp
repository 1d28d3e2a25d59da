/*
 * Reduces an ensemble's cross-sections and optional energies to one summary, in passes that build
 * on each other. The first finds the sum, the extremes and the lowest-energy member; the mean it
 * yields feeds the second, which measures the spread. Boltzmann weights come last and only when no
 * member lacks an energy; otherwise Weights stays empty and BoltzmannMean unset.
 */
#include "engine/EnsembleStatistics.h"

#include <cmath>
#include <stdexcept>

namespace kestrane {

EnsembleSummary SummarizeEnsemble(std::span<const EnsembleMember> members, double temperature) {
    if (members.empty()) throw std::invalid_argument("an ensemble needs at least one structure");
    // Written as a negated comparison so that a NaN temperature is refused too.
    if (!(temperature > 0.0)) throw std::invalid_argument("the temperature must be above 0 K");
    EnsembleSummary summary;
    summary.Count = static_cast<int>(members.size());
    double sum = 0.0;
    bool allHaveEnergy = true;
    for (int i = 0; i < summary.Count; ++i) {
        const EnsembleMember& member = members[i];
        sum += member.Sigma;
        // The first member seeds both extremes, whatever its value; the strict comparisons then
        // keep the earliest of equal values.
        if (i == 0 || member.Sigma < summary.Minimum) {
            summary.Minimum = member.Sigma;
            summary.MinimumIndex = i;
        }
        if (i == 0 || member.Sigma > summary.Maximum) {
            summary.Maximum = member.Sigma;
            summary.MaximumIndex = i;
        }
        if (!member.EnergyHartree) {
            allHaveEnergy = false;
        } else if (!summary.LowestEnergyIndex ||
                   *member.EnergyHartree < *members[*summary.LowestEnergyIndex].EnergyHartree) {
            summary.LowestEnergyIndex = i;
        }
    }
    if (summary.LowestEnergyIndex)
        summary.LowestEnergySigma = members[*summary.LowestEnergyIndex].Sigma;
    summary.Mean = sum / summary.Count;
    // Two passes: the deviations from the mean, not the difference of large sums.
    double squares = 0.0;
    for (const EnsembleMember& member : members)
        squares += (member.Sigma - summary.Mean) * (member.Sigma - summary.Mean);
    summary.StandardDeviation = summary.Count > 1 ? std::sqrt(squares / (summary.Count - 1)) : 0.0;

    // Members is not empty here, so allHaveEnergy implies that LowestEnergyIndex is set and can be
    // dereferenced.
    if (allHaveEnergy) {
        // Relative to the lowest energy, so that the exponentials cannot overflow.
        const double lowest = *members[*summary.LowestEnergyIndex].EnergyHartree;
        const double kT = BoltzmannHartreePerKelvin * temperature;
        double total = 0.0;
        summary.Weights.reserve(members.size());
        for (const EnsembleMember& member : members) {
            // For finite energies the lowest member contributes exp(0) = 1, which keeps the total
            // away from zero. With two members one kT apart the terms are 1 and 0.368, and the
            // weights become 0.731 and 0.269.
            summary.Weights.push_back(std::exp(-(*member.EnergyHartree - lowest) / kT));
            total += summary.Weights.back();
        }
        double weighted = 0.0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            summary.Weights[i] /= total;
            weighted += summary.Weights[i] * members[i].Sigma;
        }
        summary.BoltzmannMean = weighted;
    }
    return summary;
}

}  // namespace kestrane
