#pragma once
// The failures of one structure or one file: the front end says them and goes on with the next.

#include <stdexcept>
#include <string>
#include <utility>

#include "text/Error.h"

namespace kestrane {

// A file or structure that gives no result: unreadable, no reader for its extension, or no atoms
// in it.
class FileError : public Error {
  public:
    using Error::Error;
};

// A file the work writes, such as the orientation log, that cannot be written; reported under its
// own path rather than the input's.
class OutputFileError : public FileError {
  public:
    OutputFileError(std::string path, const std::string& message)
        : FileError(message, ErrorPlace{path, std::nullopt, std::nullopt}),
          path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace kestrane
