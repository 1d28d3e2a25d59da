#pragma once

#include "cli/CommandLine.h"

namespace kestrane::cli {

// Prints the three lines of the mobility calculation, or one JSON object. Returns the exit status.
int RunMobilityCommand(const MobilityRequest& request);

}  // namespace kestrane::cli
