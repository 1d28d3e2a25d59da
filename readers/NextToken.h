#pragma once
// The one tokenizer of the line-based readers. The separators are an argument: the original
// readers split at blanks only, the newer formats also at tabs and CRs.

#include <string_view>
#include <vector>

namespace kestrane {

// Code 32 only: in the original readers a tab belongs to a token.
inline constexpr std::string_view Blanks = " ";
// Blanks, tabs and CRs, as files written by hand or by Fortran programs separate their fields.
inline constexpr std::string_view WhiteSpace = " \t\r";

// Drops the leading separators of line, then takes the characters up to the next separator as the
// token; the separator after it stays in line. A line of separators or nothing gives an empty
// token and ends up empty.
std::string_view NextToken(std::string_view& line, std::string_view separators = Blanks);

// The next token converted as a coordinate, with '.' as geometry files write it. Throws
// ConversionError.
double NextCoordinate(std::string_view& line, std::string_view separators = Blanks);

// The number of tokens that NextToken finds in a line.
int CountTokens(std::string_view line, std::string_view separators = Blanks);

// Every token of a line separated by WhiteSpace (MOBCAL inputs, radius files). The views point
// into line.
std::vector<std::string_view> SplitFields(std::string_view line);

}  // namespace kestrane
