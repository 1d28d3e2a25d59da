/*
 * Writes and flushes standard output at once and remembers the first error, which
 * CheckedExitStatus reports at the end.
 */
#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "cli/ExitStatus.h"

namespace kestrane::cli {

namespace {

int firstError = 0;  // errno of the first write that failed

void NoteFailure() {
    // Later failures do not replace the first. errno is cleared before each attempt, so 0 means no
    // reason was given and EIO stands in.
    if (firstError == 0) firstError = errno != 0 ? errno : EIO;
}

}  // namespace

void WriteOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) NoteFailure();
    errno = 0;
    if (std::fflush(stdout) != 0) NoteFailure();
}

int CheckedExitStatus(int status) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteFailure();
    if (firstError == 0) return status;
    const std::string message = "kestrane-cli: cannot write standard output: " +
                                std::generic_category().message(firstError) + "\n";
    std::fputs(message.c_str(), stderr);
    // A status that already tells of a failure is kept.
    return status == ExitOk ? ExitFileFailed : status;
}

}  // namespace kestrane::cli
