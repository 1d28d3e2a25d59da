#pragma once
// The sigma subcommand: every structure of every file measured through the request layer, several
// at a time, and printed in the order given.

#include "cli/ProgressBar.h"
#include "run/StructureRecord.h"

namespace kestrane::cli {

// MeasureItem with its part of the progress bar.
SigmaRecord MeasureItemWithProgress(const SigmaRequest& request, const RadiusSet& radii,
                                    StructureItem& item, int threads, ProgressBar& bar);

// Returns the exit status.
int RunSigmaCommand(const SigmaRequest& request);

}  // namespace kestrane::cli
