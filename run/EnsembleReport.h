#pragma once
// The summary of the structures of one file as every front end words it: count, spread, extremes
// with their frames, the lowest energy and the Boltzmann-weighted mean, and what it leaves out.

#include <optional>
#include <string>
#include <vector>

#include "engine/EnsembleStatistics.h"

namespace kestrane {

// What a summary leaves out: a summary over some of a file's structures must say so.
struct EnsembleShortfall {
    int LeftOut = 0;          // structures that could not be measured
    bool Unfinished = false;  // the file could not be read to its end, or the run was stopped
    // The lowest energy among the structures left out, hartree: when it is below every member's,
    // the lowest-energy structure is not among the members and none is named.
    std::optional<double> LowestLeftOutEnergy;
};

struct EnsembleReport {
    EnsembleSummary Summary;
    std::vector<int> Frames;   // of the members, in their order
    double Temperature = 0.0;  // of the Boltzmann weights, kelvin
    EnsembleShortfall Shortfall;

    bool Partial() const { return Shortfall.LeftOut > 0 || Shortfall.Unfinished; }
};

// The report of the members measured (frames beside them); none for fewer than two members, which
// make no ensemble.
std::optional<EnsembleReport> ReportEnsemble(const std::vector<EnsembleMember>& members,
                                             const std::vector<int>& frames, double temperature,
                                             const EnsembleShortfall& shortfall = {});

// "Ensemble of 3 structures: mean Sigma = ...", then, for a partial one, what it leaves out, then
// the lowest-energy and Boltzmann lines when there are energies; without line ends.
std::vector<std::string> EnsembleReportLines(const EnsembleReport& report, char decimalSeparator);

// "2 structures could not be measured and are left out of this summary", or the like; empty for a
// complete ensemble.
std::string ShortfallText(const EnsembleShortfall& shortfall);

}  // namespace kestrane
