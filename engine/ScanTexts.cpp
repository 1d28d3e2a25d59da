/*
 * Joins the lines of text that a scan shows or logs, keeping no state and writing nothing out
 * itself. The progress and summary lines take the caller's decimal separator, while the log row
 * takes none, so its comma-separated fields do not depend on that choice. The grid warnings are
 * worded from a GridFit already worked out by the caller.
 */
#include "engine/ScanTexts.h"

#include <cmath>

#include "text/TextConversions.h"

namespace kestrane {

std::string ProgressText(int step, double alpha, double beta, double orientationSigma,
                         char decimalSeparator) {
    return "Step: " + std::to_string(step) + ", Alpha=" + FormatFixed(alpha, 2, decimalSeparator) +
           ", Beta=" + FormatFixed(beta, 2, decimalSeparator) +
           ", Sigma(Alpha,Beta)=" + FormatFixed(orientationSigma, 2, decimalSeparator);
}

std::string OrientationLogRow(int completedOrientations, double alpha, double beta,
                              double orientationSigma, double meanSigma) {
    // Bare commas are joined here, so padding between the columns can come only from
    // FormatLogField; the leading count gets none.
    return std::to_string(completedOrientations) + "," + FormatLogField(alpha) + "," +
           FormatLogField(beta) + "," + FormatLogField(orientationSigma) + "," +
           FormatLogField(meanSigma);
}

std::string SummaryLine(int orientationCount, double gasRadius, double alpha, double beta,
                        double meanSigma, char decimalSeparator) {
    return "Steps: " + std::to_string(orientationCount) +
           ",  rGas = " + FormatGeneral(gasRadius, decimalSeparator) +
           ",  Alpha = " + FormatFixed(alpha, 3, decimalSeparator) +
           ",  Beta = " + FormatFixed(beta, 3, decimalSeparator) +
           ",  Sigma = " + FormatFixed(meanSigma, 3, decimalSeparator);
}

std::string SphereSummaryLine(long long directions, double gasRadius, double mean,
                              double standardError, char decimalSeparator) {
    // A mean of 0 (discs of no size) or of no number has no relative error.
    const double relative = 100.0 * standardError / mean;
    // 0/0, or a NaN in either figure, makes the ratio NaN and prints (n/a); the percent sign
    // belongs to the number's branch, so it is dropped too. A mean of 64.155 with an error of
    // 0.061 gives 0.095 %.
    return "Directions: " + std::to_string(directions) +
           ",  rGas = " + FormatGeneral(gasRadius, decimalSeparator) +
           ",  Sigma = " + FormatFixed(mean, 3, decimalSeparator) +
           ",  SE = " + FormatFixed(standardError, 3, decimalSeparator) + " (" +
           (std::isnan(relative) ? "n/a" : FormatFixed(relative, 3, decimalSeparator) + " %") + ")";
}

namespace {

// Three significant digits: a cell may be 0.05 A or 3e305 A wide.
std::string Angstrom(double value) {
    return MessageNumber(value, 3);
}

}  // namespace

// The list is empty for a grid that fits; both warnings can come together, the coarse cell first.
std::vector<std::string> GridFitWarnings(const GridFit& fit, std::string_view sphereOption) {
    std::vector<std::string> warnings;
    // By GridFit's rule a 1.5 A cell is too coarse for a disc 2.8 A across, as 1.5 > 2.8 / 2.
    if (fit.TooCoarse) {
        warnings.push_back("the grid is too coarse for this molecule (a cell is " +
                           Angstrom(fit.CellWidth) + " A wide, the smallest collision disc " +
                           Angstrom(fit.SmallestDisc) + " A across); use " +
                           std::string(sphereOption) + " with the exact area");
    }
    if (fit.DiscsOutside > 0) {
        warnings.push_back(std::to_string(fit.DiscsOutside) +
                           (fit.DiscsOutside == 1 ? " atom lies" : " atoms lie") +
                           " too far out for the grid's frame and " +
                           (fit.DiscsOutside == 1 ? "is" : "are") +
                           " not counted; check the coordinates");
    }
    return warnings;
}

}  // namespace kestrane
