#pragma once
// The orientation log of a grid averaging (CSV, CR LF), written from its results as the window's
// scan writes it row by row.

#include <string>

#include "engine/CrossSection.h"

namespace kestrane {

// Header and one row per orientation measured.
std::string OrientationLogText(const CrossSectionResult& result);

// The log at a path the user named. It is written to a new file beside the target and renamed
// into place once whole, so that a reader, or another run sharing the path, sees the old log or
// the new one, never a mixture. A target that exists and is no regular file (/dev/null,
// /dev/full, a pipe), or is where standard output or error goes, is written in place. Errors are
// OutputFileError "cannot write the orientation log: REASON" under the path as given.
class OrientationLogFile {
  public:
    // Opens where the log will go, so that a path that cannot be written fails before the scan.
    explicit OrientationLogFile(std::string path);
    // Removes the new file if the log was never put in place.
    ~OrientationLogFile();
    OrientationLogFile(const OrientationLogFile&) = delete;
    OrientationLogFile& operator=(const OrientationLogFile&) = delete;

    // Writes the text and puts it in place; once only.
    void Commit(const std::string& text);

  private:
    [[noreturn]] void Fail(int error);
    void Discard();

    std::string path_;       // as given, for messages
    std::string target_;     // the file the log replaces (a link's target)
    std::string temporary_;  // empty: written in place
    int fd_ = -1;
};

}  // namespace kestrane
