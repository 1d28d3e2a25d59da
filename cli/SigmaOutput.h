#pragma once
// The sigma command's output for one file: the results-log lines, or one JSON object.

#include <functional>
#include <string>

#include "cli/JsonLine.h"
#include "run/MeasureStructure.h"

namespace kestrane::cli {

// The path line, the summary line and, with --mobility, the three mobility lines.
std::string SigmaText(const SigmaResult& result);

// {"file" (and "file_bytes" for a name that is not UTF-8), "atoms", "average", "area", "radii",
//  with the grid area "frame_width" and "grid_steps", with the grid averaging "orientations" and
//  "requested_orientations", "gas_radius", "sigma", then "mean_sigma" (grid) or "sigma_se",
//  "directions" and "precision_reached" (sphere), "summary", with --mobility "k0", "diffusion",
//  "mobility", and "warnings" when there are any}.
std::string SigmaJson(const SigmaResult& result);
// The same object; afterFile adds the keys that follow the file's.
Json SigmaObject(const SigmaResult& result, const std::function<void(Json&)>& afterFile = {});

}  // namespace kestrane::cli
