#pragma once
// The nearest of some names to a word that was mistyped, for "did you mean --average?".

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrane::cli {

// The name fewest single-letter edits (insert, delete, replace, swap two neighbours) away from
// word, if that is at most a third of the word's length (at least 1); the first of equals.
std::optional<std::string> NearestName(std::string_view word, std::span<const std::string> names);

}  // namespace kestrane::cli
