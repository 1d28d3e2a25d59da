#pragma once
// The summary of an ensemble of structures' cross-sections: spread, extremes, the lowest-energy
// structure and the Boltzmann-weighted mean.

#include <optional>
#include <span>
#include <vector>

#include "model/Units.h"

namespace kestrane {

inline constexpr double DefaultBoltzmannTemperature = StandardAmbientTemperature;  // kelvin

struct EnsembleMember {
    double Sigma = 0.0;                   // A^2
    std::optional<double> EnergyHartree;  // none: the structure has no energy
};

struct EnsembleSummary {
    int Count = 0;
    double Mean = 0.0;
    double StandardDeviation = 0.0;  // of the sample (n - 1); 0 for one structure
    double Minimum = 0.0, Maximum = 0.0;
    int MinimumIndex = 0, MaximumIndex = 0;  // into the members, the first of equal values
    std::optional<int> LowestEnergyIndex;    // when any member has an energy
    double LowestEnergySigma = 0.0;          // that member's cross-section
    // When every member has an energy: each member's weight exp(-(E - Emin) / kT) / sum, in the
    // members' order, and the weighted mean of the sigmas.
    std::vector<double> Weights;
    std::optional<double> BoltzmannMean;
};

// Members must not be empty; temperature must be positive (kelvin).
EnsembleSummary SummarizeEnsemble(std::span<const EnsembleMember> members, double temperature);

}  // namespace kestrane
