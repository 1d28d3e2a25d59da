#pragma once
// The exit statuses of kestrane-cli, and the error that ends a command line before any work.
// A file's failures are the request layer's (run/RunErrors.h).

#include <stdexcept>
#include <string>

#include "text/Error.h"

namespace kestrane::cli {

enum ExitStatus : int {
    ExitOk = 0,          // every file gave its result
    ExitFileFailed = 1,  // at least one file failed; the others were still computed
    ExitUsage = 2,       // the command line was wrong; nothing was computed
};

// A command line that cannot be run: an option value that does not convert or is out of range.
class UsageError : public Error {
  public:
    using Error::Error;
};

}  // namespace kestrane::cli
