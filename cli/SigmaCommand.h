#pragma once

#include "cli/Requests.h"

namespace kestrane::cli {

// Computes every file, several at a time, and prints the results in the order given. Returns the
// exit status.
int RunSigmaCommand(const SigmaRequest& request);

}  // namespace kestrane::cli
