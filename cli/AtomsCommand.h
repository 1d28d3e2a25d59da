#pragma once

#include "cli/CommandLine.h"

namespace kestrane::cli {

// Prints what the readers loaded: one atom a line (atomic number, x, y, z, radius) or one JSON
// object. Returns the exit status.
int RunAtomsCommand(const AtomsRequest& request);

}  // namespace kestrane::cli
