/*
 * Turns the faults of an input file into FileFormatError, with a message that says where or why.
 * FailAtLine and FailFormat are the two places that throw, and the checks here go through them.
 * ReadTextFile leaves the reading to ReadFileText and turns a failed status into an exception that
 * names the path; it does not look at the bytes, which is the work of RequireText.
 */
#include "readers/FileFormatError.h"

#include <system_error>
#include <utility>

#include "readers/FileText.h"

namespace kestrane {
namespace {

constexpr std::size_t QuotedLength = 40;

bool IsControl(unsigned char c) {
    return (c < 32 && c != '\t' && c != '\r' && c != '\n') || c == 127;
}

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

}  // namespace

void FailAtLine(std::size_t lineNumber, std::string_view message) {
    throw FileFormatError("line " + std::to_string(lineNumber) + ": " + std::string(message),
                          {{}, static_cast<long long>(lineNumber), std::nullopt});
}

void FailFormat(std::string message) {
    throw FileFormatError(std::move(message));
}

std::string Quoted(std::string_view token) {
    // Built by appending: GCC 12 warns falsely about operator+ on a short literal here.
    std::string quoted = "'";
    quoted.append(token.substr(0, QuotedLength));
    if (token.size() > QuotedLength) quoted.append("...");
    quoted.push_back('\'');
    return quoted;
}

void RequireText(std::string_view text) {
    std::size_t line = 1;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') ++line;
        if (!IsControl(byte)) continue;
        static constexpr char Hex[] = "0123456789ABCDEF";
        // Two hex digits, high half first: byte 27 gives 1 and 11, so 0x1B.
        const char code[] = {'0', 'x', Hex[byte >> 4], Hex[byte & 15], '\0'};
        FailAtLine(line, std::string("the file is not text (byte ") + code + ")");
    }
}

std::string ReadTextFile(const std::string& path) {
    FileText read = ReadFileText(path);
    switch (read.Status) {
        case ReadStatus::Read:
            return std::move(read.Text);
        case ReadStatus::CannotOpen:
            // FailFormat does not return, so this case cannot run into the next.
            FailFormat("cannot open '" + path + "': " + SystemReason(read.SystemError));
        case ReadStatus::IsFolder:
        case ReadStatus::CannotRead:
            FailFormat("cannot read '" + path + "': " + SystemReason(read.SystemError));
        case ReadStatus::TooLarge:
        case ReadStatus::OutOfMemory:
        case ReadStatus::LineTooLong:
            FailFormat("cannot read '" + path + "': " + ReadFailureMessage(read));
    }
    return {};
}

}  // namespace kestrane
