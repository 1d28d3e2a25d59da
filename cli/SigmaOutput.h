#pragma once
// The sigma command's output for one file: the results-log lines, or one JSON object.

#include <string>

#include "cli/SigmaFile.h"

namespace kestrane::cli {

// The path line, the summary line and, with --mobility, the three mobility lines.
std::string SigmaText(const SigmaResult& result);

// {"file", "atoms", "frame_width", "grid_steps", "orientations", "requested_orientations",
//  "gas_radius", "mean_sigma", "summary", and with --mobility "k0", "diffusion", "mobility"}.
std::string SigmaJson(const SigmaResult& result);

}  // namespace kestrane::cli
