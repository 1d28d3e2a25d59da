#pragma once

#include "cli/ProgressBar.h"
#include "cli/Requests.h"
#include "cli/SigmaPrinter.h"
#include "cli/StructureItems.h"
#include "model/RadiusSet.h"

namespace kestrane::cli {

// What one item of the work gives: a structure measured on at most threads threads (at least one),
// or the record of a file's failure or end. Never throws.
SigmaRecord MeasureItem(const SigmaRequest& request, const RadiusSet& radii, StructureItem& item,
                        int threads, ProgressBar& bar);

// Computes every structure of every file, several at a time, and prints the results in the order
// given. Returns the exit status.
int RunSigmaCommand(const SigmaRequest& request);

}  // namespace kestrane::cli
