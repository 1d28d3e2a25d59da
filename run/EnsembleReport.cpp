#include "run/EnsembleReport.h"

#include "text/TextConversions.h"

namespace kestrane {

std::optional<EnsembleReport> ReportEnsemble(const std::vector<EnsembleMember>& members,
                                             const std::vector<int>& frames, double temperature) {
    if (members.empty()) return std::nullopt;
    return EnsembleReport{SummarizeEnsemble(members, temperature), frames, temperature};
}

std::vector<std::string> EnsembleReportLines(const EnsembleReport& report, char decimal) {
    const EnsembleSummary& summary = report.Summary;
    const auto sigma = [decimal](double value) { return FormatFixed(value, 3, decimal); };
    const auto frame = [&report](int index) {
        return std::to_string(report.Frames[static_cast<std::size_t>(index)]);
    };
    std::vector<std::string> lines;
    lines.push_back("Ensemble of " + std::to_string(summary.Count) + " structures: mean Sigma = " +
                    sigma(summary.Mean) + ",  SD = " + sigma(summary.StandardDeviation) +
                    ",  smallest = " + sigma(summary.Minimum) + " (structure " +
                    frame(summary.MinimumIndex) + "),  largest = " + sigma(summary.Maximum) +
                    " (structure " + frame(summary.MaximumIndex) + ")");
    if (summary.LowestEnergyIndex) {
        // The member's own figure: the summary keeps only its place.
        lines.push_back("Lowest energy: structure " + frame(*summary.LowestEnergyIndex) +
                        ",  Sigma = " + sigma(summary.LowestEnergySigma));
    }
    if (summary.BoltzmannMean) {
        lines.push_back("Boltzmann-weighted Sigma at " +
                        FormatGeneral(report.Temperature, decimal) +
                        " K = " + sigma(*summary.BoltzmannMean));
    }
    return lines;
}

}  // namespace kestrane
