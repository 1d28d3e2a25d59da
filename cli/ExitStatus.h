#pragma once
// The exit statuses of kestrane-cli, and the error that ends a command line before any work.

#include <stdexcept>
#include <string>
#include <utility>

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

// A file that gives no result: unreadable, no reader for its extension, or no atoms in it.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file the command writes, such as the orientation log, that cannot be written; reported under
// its own path rather than the input's.
class OutputFileError : public FileError {
  public:
    OutputFileError(std::string path, const std::string& message)
        : FileError(message), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace kestrane::cli
