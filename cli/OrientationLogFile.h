#pragma once
// The orientation log of a grid averaging (CSV, CR LF), written from its results as the window's
// scan writes it row by row.

#include <string>

#include "engine/CrossSection.h"

namespace kestrane::cli {

// Header and one row per orientation measured; a file that cannot be written is skipped.
void WriteOrientationLog(const std::string& path, const CrossSectionResult& result);

}  // namespace kestrane::cli
