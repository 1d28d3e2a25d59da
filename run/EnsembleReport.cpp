/*
 * Turns the measured members of one file into a summary, and the summary into the text lines that
 * show it. ReportEnsemble gets the figures from SummarizeEnsemble and bundles them with the
 * frames, temperature and shortfall. EnsembleReportLines then words that bundle, taking the
 * sentence on what is missing from ShortfallText. The summary refers to structures by their index
 * among the members, so the frames must run parallel to the members.
 */
#include "run/EnsembleReport.h"

#include "text/TextConversions.h"

namespace kestrane {

std::optional<EnsembleReport> ReportEnsemble(const std::vector<EnsembleMember>& members,
                                             const std::vector<int>& frames, double temperature,
                                             const EnsembleShortfall& shortfall) {
    if (members.size() < 2) return std::nullopt;
    EnsembleReport report{SummarizeEnsemble(members, temperature), frames, temperature, shortfall};
    EnsembleSummary& summary = report.Summary;
    // A structure left out with an energy equal to the lowest member's, or below it, leaves the
    // true lowest in doubt: with a best member at -10.0 and one left out at -10.0, the index is
    // cleared and no lowest-energy line is printed. The member's energy is dereferenced unchecked,
    // so the index must point to a member that has one.
    if (summary.LowestEnergyIndex && shortfall.LowestLeftOutEnergy &&
        *shortfall.LowestLeftOutEnergy <=
            *members[static_cast<std::size_t>(*summary.LowestEnergyIndex)].EnergyHartree)
        summary.LowestEnergyIndex.reset();
    return report;
}

std::string ShortfallText(const EnsembleShortfall& shortfall) {
    const int n = shortfall.LeftOut;
    const std::string structures =
        std::to_string(n) +
        (n == 1 ? " structure could not be measured" : " structures could not be measured");
    // The combined case comes first, because each test below words just one of the two shortfalls.
    if (n > 0 && shortfall.Unfinished)
        return structures +
               " and the file was not read to its end; both are left out of this summary";
    if (n > 0) return structures + (n == 1 ? " and is" : " and are") + " left out of this summary";
    if (shortfall.Unfinished)
        return "the file was not read to its end; what follows is left out of this summary";
    return {};
}

std::vector<std::string> EnsembleReportLines(const EnsembleReport& report, char decimal) {
    const EnsembleSummary& summary = report.Summary;
    const auto sigma = [decimal](double value) { return FormatFixed(value, 3, decimal); };
    // Turns a member's index into the frame number the user knows, so Frames needs an entry for
    // each index the summary holds.
    const auto frame = [&report](int index) {
        return std::to_string(report.Frames[static_cast<std::size_t>(index)]);
    };
    std::vector<std::string> lines;
    lines.push_back("Ensemble of " + std::to_string(summary.Count) + " structures: mean Sigma = " +
                    sigma(summary.Mean) + ",  SD = " + sigma(summary.StandardDeviation) +
                    ",  smallest = " + sigma(summary.Minimum) + " (structure " +
                    frame(summary.MinimumIndex) + "),  largest = " + sigma(summary.Maximum) +
                    " (structure " + frame(summary.MaximumIndex) + ")");
    if (report.Partial()) lines.push_back("Partial ensemble: " + ShortfallText(report.Shortfall));
    if (summary.LowestEnergyIndex) {
        // The member's own figure: the summary keeps only its place.
        lines.push_back("Lowest energy: structure " + frame(*summary.LowestEnergyIndex) +
                        ",  Sigma = " + sigma(summary.LowestEnergySigma));
    }
    if (summary.BoltzmannMean) {
        lines.push_back("Boltzmann-weighted Sigma at " +
                        FormatGeneral(report.Temperature, decimal) +
                        " K = " + sigma(*summary.BoltzmannMean) +
                        (report.Partial() ? " (of the structures measured)" : ""));
    }
    return lines;
}

}  // namespace kestrane
