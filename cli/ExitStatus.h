#pragma once
// The exit statuses of kestrane-cli, and the error that ends a command line before any work.
// A file's failures are the request layer's (run/RunErrors.h).

#include <stdexcept>
#include <string>

namespace kestrane::cli {

enum ExitStatus : int {
    ExitOk = 0,          // every file gave its result
    ExitFileFailed = 1,  // at least one file failed; the others were still computed
    ExitUsage = 2,       // the command line was wrong; nothing was computed
};

// A command line that cannot be run: an option value that does not convert or is out of range.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kestrane::cli
