#pragma once
// A text cell of the CSV output (RFC 4180) that every reader takes as it is meant: titles and file
// names hold whatever bytes their files held.

#include <string>
#include <string_view>

namespace kestrane::cli {

// The text in double quotes, its quotes doubled, with bytes that are not UTF-8 replaced by U+FFFD
// (as the JSON output does), control characters escaped ("\t", "\n", "\r", "\xhh"), and, after the
// OWASP rule for spreadsheets, a "'" before a text that starts with '=', '+', '-' or '@', so that
// no spreadsheet takes it for a formula.
std::string CsvCell(std::string_view text);

}  // namespace kestrane::cli
