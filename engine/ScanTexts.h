#pragma once
// The texts a scan writes: the progress text, the orientation log's lines and the summary line.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ProjectionGrid.h"

namespace kestrane {

inline constexpr char OrientationLogHeader[] = "N,   alfa,   beta,   S,   Sigma";

// "Step: 1, Alpha=0.00, Beta=0.00, Sigma(Alpha,Beta)=78.54"
std::string ProgressText(int step, double alpha, double beta, double orientationSigma,
                         char decimalSeparator);

// "1,   0.00000,   0.00000,  78.54000,  78.54000", without the line end.
std::string OrientationLogRow(int completedOrientations, double alpha, double beta,
                              double orientationSigma, double meanSigma);

// "Steps: 100,  rGas = 1.2,  Alpha = 2.827,  Beta = 2.827,  Sigma = 64.155"
std::string SummaryLine(int orientationCount, double gasRadius, double alpha, double beta,
                        double meanSigma, char decimalSeparator);

// "Directions: 2048,  rGas = 1,  Sigma = 64.155,  SE = 0.061 (0.095 %)": the sphere
// averaging's mean with its standard error, absolute and relative ("(n/a)" when the relative
// error is no number, as of a mean of 0).
std::string SphereSummaryLine(long long directions, double gasRadius, double mean,
                              double standardError, char decimalSeparator);

// The warnings about a grid that cannot measure the molecule well: cells wider than its smallest
// collision disc, or atoms outside the frame. sphereOption names how the caller asks for the sphere
// averaging ("--average sphere"). Sizes are given to three significant digits.
std::vector<std::string> GridFitWarnings(const GridFit& fit, std::string_view sphereOption);

}  // namespace kestrane
