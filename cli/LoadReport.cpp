/*
 * Gives a file's composition line, then another just when a later frame's line differs from the
 * last one given.
 */
#include "cli/LoadReport.h"

#include "cli/FileFailure.h"
#include "run/Composition.h"

namespace kestrane::cli {

std::string LoadReport::Take(const SigmaRecord& record) {
    if (!request_.Verbose || !record.Result) return {};
    const std::string line = CompositionLine(record.Result->Composition);
    const bool first = record.File != file_;
    // A new file's line is given even if it repeats the last.
    if (!first && line == last_) return {};
    file_ = record.File;
    last_ = line;
    const std::string where = first ? "" : "frame " + std::to_string(record.Frame) + ": ";
    return FileFailureLine(request_.Files[record.File], where + line);
}

}  // namespace kestrane::cli
