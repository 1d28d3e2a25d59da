/*
 * Opens a file once and hands out its bytes in pieces, turning each failure into a ReadStatus
 * whose message FailFormat reports.
 */
#include "readers/InputFile.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include "readers/FileFormatError.h"
#include "readers/FileText.h"

namespace kestrane {
namespace {

[[noreturn]] void Fail(ReadStatus status, int error, std::uint64_t sizeLimit = DefaultSizeLimit) {
    FileText failed;
    failed.Status = status;
    failed.SystemError = error;
    failed.SizeLimit = sizeLimit;
    FailFormat(ReadFailureMessage(failed));
}

}  // namespace

InputFile::InputFile(const std::string& path) : file_(nullptr, std::fclose) {
    // Asking about the path opens nothing, so a pipe is still whole for the one reading.
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing; a missing path is no directory,
    // so it goes on to fopen, which supplies the reason.
    if (std::filesystem::is_directory(std::filesystem::status(path, error)))
        Fail(ReadStatus::IsFolder, EISDIR);
    errno = 0;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) Fail(ReadStatus::CannotOpen, errno);
}

std::size_t InputFile::Read(char* buffer, std::size_t capacity) {
    const std::size_t count = std::fread(buffer, 1, capacity, file_.get());
    // Bytes that arrived before an error are returned first; only an empty read is checked, to
    // tell failure from the end of the file.
    if (count == 0 && std::ferror(file_.get())) Fail(ReadStatus::CannotRead, errno);
    return count;
}

void InputFile::ReadRest(std::string& text, std::uint64_t sizeLimit) {
    try {
        char buffer[65536];
        while (const std::size_t count = Read(buffer, sizeof buffer)) {
            // Testing count first keeps the subtraction from wrapping. With a limit of 100, 60
            // bytes held and 50 new, 60 > 50 fails before anything is appended.
            if (count > sizeLimit || text.size() > sizeLimit - count)
                Fail(ReadStatus::TooLarge, 0, sizeLimit);
            text.append(buffer, count);
        }
    } catch (const std::bad_alloc&) {
        Fail(ReadStatus::OutOfMemory, 0);
    }
}

}  // namespace kestrane
