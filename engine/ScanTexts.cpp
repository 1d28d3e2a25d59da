#include "engine/ScanTexts.h"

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
    return "Directions: " + std::to_string(directions) +
           ",  rGas = " + FormatGeneral(gasRadius, decimalSeparator) +
           ",  Sigma = " + FormatFixed(mean, 3, decimalSeparator) +
           ",  SE = " + FormatFixed(standardError, 3, decimalSeparator) + " (" +
           FormatFixed(100.0 * standardError / mean, 3, decimalSeparator) + " %)";
}

}  // namespace kestrane
