#pragma once
// The whole content of an input, read once: a file, a named pipe, standard input behind a link or
// a device. Every reader of a path goes through here, so that nothing is opened twice (a pipe gives
// its data to one reading only) and an endless input stops at a size limit instead of taking all
// the memory.

#include <cstdint>
#include <string>

namespace kestrane {

// More than any geometry file holds; a parameter so that a caller can offer another.
inline constexpr std::uint64_t DefaultSizeLimit = std::uint64_t{2} << 30;  // 2 GiB

enum class ReadStatus {
    Read,         // Text is the whole content
    CannotOpen,   // SystemError says why
    IsFolder,     // the path names a folder
    CannotRead,   // opened, but reading failed: SystemError says why
    TooLarge,     // more bytes than the size limit
    OutOfMemory,  // the content does not fit in memory
    LineTooLong,  // the first line is longer than the line limit
};

struct FileText {
    ReadStatus Status = ReadStatus::Read;
    std::string Text;                            // empty unless Status is Read
    int SystemError = 0;                         // errno of CannotOpen, IsFolder and CannotRead
    std::uint64_t SizeLimit = DefaultSizeLimit;  // the limit it was read with
    std::uint64_t LineLimit = 0;                 // the limit on its first line; 0: none
};

// Opens the path once and reads it to its end, or up to sizeLimit bytes. A regular file larger
// than the limit is refused before reading. With a lineLimit, the reading stops as soon as the
// first line (ended by LF, CR or Ctrl-Z) is longer: an endless input of one line is no file of
// lines. Never throws.
FileText ReadFileText(const std::string& path, std::uint64_t sizeLimit = DefaultSizeLimit,
                      std::uint64_t lineLimit = 0);

// A byte count as the messages write it: "2 GiB", "64 KiB", "1000 bytes".
std::string SizeText(std::uint64_t bytes);

// Why a read failed, for a message about the file: "cannot open the file: No such file or
// directory", "the file is larger than 2 GiB, the most this program reads", "there is not enough
// memory to read the file", "line 1 is longer than 1 MiB: this is not a geometry file". Empty for
// a read that succeeded.
std::string ReadFailureMessage(const FileText& read);

// The message of an allocation failure while a file is read or its atoms are formed.
inline constexpr const char* OutOfMemoryMessage = "there is not enough memory to read the file";

}  // namespace kestrane
