#pragma once
// The sigma command's output for one file: the results-log lines, or one JSON object.

#include <optional>
#include <string>

#include "cli/JsonLine.h"
#include "run/MeasureStructure.h"
#include "run/ResultFields.h"

namespace kestrane::cli {

// The path line, the summary line and, with --mobility, the three mobility lines.
std::string SigmaText(const SigmaResult& result);

// One JSON object of the result table's fields (run/ResultFields.h) that the result has, in the
// table's order: "file" (and "file_bytes" for a name that is not UTF-8), "atoms", ..., "sigma",
// ..., "summary", with --mobility "k0" and the mobility lines, and "warnings" when there are any.
std::string SigmaJson(const SigmaResult& result);
// The same object; of a structure among several of a file also the fields that say which
// (frame, title, energy), followed by its Boltzmann weight when there is one.
Json SigmaObject(const SigmaResult& result, std::optional<double> weight = {},
                 bool amongSeveral = false);

// A field of the result as its CSV cell: a real in its shortest form, a text quoted; empty
// when the result has none of it.
std::string CsvValue(const ResultField& field, const SigmaResult& result);

}  // namespace kestrane::cli
