#pragma once
// The tokenizer of the line-based readers.

#include <string_view>
#include <vector>

namespace kestrane {

// Drops the leading blanks (code 32 only: a tab belongs to a token) of line, then takes the
// characters up to the next blank as the token; the blank after it stays in line. A line of blanks
// or nothing gives an empty token and ends up empty.
std::string_view NextToken(std::string_view& line);

// The next token converted as a coordinate, with '.' as geometry files write it. Throws
// ConversionError.
double NextCoordinate(std::string_view& line);

// The number of tokens that NextToken finds in a line.
int CountTokens(std::string_view line);

// The fields of a line separated by runs of blanks, tabs and CRs, as the newer formats (MOBCAL
// inputs, radius files) are written by hand or by Fortran programs. The views point into line.
std::vector<std::string_view> SplitFields(std::string_view line);

}  // namespace kestrane
