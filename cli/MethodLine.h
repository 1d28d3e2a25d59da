#pragma once
// The first line of the sigma command's text output: which method, averaging, radii (or
// potential) and precision the figures below come from, so that a figure copied from a terminal
// says how it was made.

#include <string>

#include "run/SigmaRequest.h"

namespace kestrane::cli {

// "Method: PA (exact projected area), averaged over the sphere to 0.1 % standard error;  radii:
// default (element radii + gas radius 1.2)"
std::string MethodLine(const SigmaRequest& request);

}  // namespace kestrane::cli
