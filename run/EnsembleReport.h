#pragma once
// The summary of the structures of one file as every front end words it: count, spread, extremes
// with their frames, the lowest energy and the Boltzmann-weighted mean.

#include <optional>
#include <string>
#include <vector>

#include "engine/EnsembleStatistics.h"

namespace kestrane {

struct EnsembleReport {
    EnsembleSummary Summary;
    std::vector<int> Frames;   // of the members, in their order
    double Temperature = 0.0;  // of the Boltzmann weights, kelvin
};

// The report of the members measured (frames beside them); none for no member.
std::optional<EnsembleReport> ReportEnsemble(const std::vector<EnsembleMember>& members,
                                             const std::vector<int>& frames, double temperature);

// "Ensemble of 3 structures: mean Sigma = ...", then the lowest-energy and Boltzmann lines when
// there are energies; without line ends.
std::vector<std::string> EnsembleReportLines(const EnsembleReport& report, char decimalSeparator);

}  // namespace kestrane
