/*
 * Reads the whole content behind a path in one opening and gives the outcome as a status in
 * FileText, leaving it to the caller to make an exception or a message of it. What the file system
 * says beforehand only refuses folders and oversized regular files early; the size limit is
 * enforced again on the bytes that arrive, since a pipe has no size to ask for. ReadFailureMessage
 * turns the status, with the errno or limit kept beside it, into words.
 */
#include "readers/FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

namespace kestrane {
namespace {

// What ends the first line for lineLimit, as the readers that ask for it end lines.
constexpr std::string_view LineEnds("\n\r\x1A", 3);

FileText Failed(ReadStatus status, int error, std::uint64_t sizeLimit) {
    FileText failed;
    failed.Status = status;
    failed.SystemError = error;
    failed.SizeLimit = sizeLimit;
    return failed;
}

}  // namespace

FileText ReadFileText(const std::string& path, std::uint64_t sizeLimit, std::uint64_t lineLimit) {
    // Asking about the path opens nothing, so a pipe is still whole for the one reading below.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A path that cannot be examined does not count as a folder and goes on to fopen, whose errno
    // then gives the reason.
    if (std::filesystem::is_directory(status))
        return Failed(ReadStatus::IsFolder, EISDIR, sizeLimit);
    std::uint64_t expected = 0;
    if (std::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size > sizeLimit) return Failed(ReadStatus::TooLarge, 0, sizeLimit);
        // Only a hint for the reserve below: the file may grow or shrink before it is read.
        if (!error) expected = size;
    }

    errno = 0;
    // C streams: a read error is a status rather than an exception.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) return Failed(ReadStatus::CannotOpen, errno, sizeLimit);
    FileText read;
    read.SizeLimit = sizeLimit;
    bool firstLineRead = lineLimit == 0;
    try {
        read.Text.reserve(expected);
        char buffer[65536];
        while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) {
            // Text never holds more than the limit, so the subtraction cannot wrap.
            if (count > sizeLimit - read.Text.size())
                return Failed(ReadStatus::TooLarge, 0, sizeLimit);
            read.Text.append(buffer, count);
            if (!firstLineRead) {
                // Only the new bytes are searched, as the earlier ones held no line end. When none
                // is found, npos is cut to the length read so far, the least the first line can
                // be: with a limit of 1 MiB, 16 full buffers pass and the 17th fails.
                const std::size_t end = std::min(
                    read.Text.find_first_of(LineEnds, read.Text.size() - count), read.Text.size());
                if (end > lineLimit) {
                    FileText failed = Failed(ReadStatus::LineTooLong, 0, sizeLimit);
                    failed.LineLimit = lineLimit;
                    return failed;
                }
                firstLineRead = end < read.Text.size();
            }
        }
    } catch (const std::bad_alloc&) {
        return Failed(ReadStatus::OutOfMemory, 0, sizeLimit);
    }
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart.
    if (std::ferror(file.get())) return Failed(ReadStatus::CannotRead, errno, sizeLimit);
    return read;
}

std::string SizeText(std::uint64_t bytes) {
    constexpr struct {
        int Shift;
        const char* Unit;
    } units[] = {{40, "TiB"}, {30, "GiB"}, {20, "MiB"}, {10, "KiB"}};
    for (const auto& unit : units) {
        const std::uint64_t size = std::uint64_t{1} << unit.Shift;
        // Only exact multiples take a unit, the largest first: 2147483648 gives 2 GiB, while 1536
        // stays 1536 bytes.
        if (bytes >= size && bytes % size == 0)
            return std::to_string(bytes / size) + " " + unit.Unit;
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string ReadFailureMessage(const FileText& read) {
    const auto reason = [&read] { return std::generic_category().message(read.SystemError); };
    switch (read.Status) {
        case ReadStatus::Read:
            return {};
        case ReadStatus::CannotOpen:
            return "cannot open the file: " + reason();
        case ReadStatus::IsFolder:
            return "the path is a folder, not a file";
        case ReadStatus::CannotRead:
            return "cannot read the file: " + reason();
        case ReadStatus::TooLarge:
            return "the file is larger than " + SizeText(read.SizeLimit) +
                   ", the most this program reads";
        case ReadStatus::OutOfMemory:
            return OutOfMemoryMessage;
        case ReadStatus::LineTooLong:
            return "line 1 is longer than " + SizeText(read.LineLimit) +
                   ": this is not a geometry file";
    }
    return {};
}

}  // namespace kestrane
