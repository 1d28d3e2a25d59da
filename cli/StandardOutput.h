#pragma once
// Standard output, checked: results that could not be written (a full disc, /dev/full) must not
// end with exit status 0. Only the main thread writes there.

#include <string_view>

namespace kestrane::cli {

// Writes text and flushes it, so that results appear as each file is done; remembers the first
// failure.
void WriteOutput(std::string_view text);

// At the end: flushes what is left. If anything written to standard output was lost, says why on
// standard error and turns ExitOk into ExitFileFailed; other statuses stand.
int CheckedExitStatus(int status);

}  // namespace kestrane::cli
