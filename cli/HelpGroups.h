#pragma once
// How --help groups the sigma command's options, and the examples it ends with: a newcomer
// looks for what to measure, how and with which sizes before the rest.

#include <optional>
#include <span>
#include <string_view>

namespace kestrane::cli {

// The groups in the order --help shows them.
std::span<const std::string_view> HelpGroups();

// The group of an option by its long name; none for an option no group lists (a fault the tests
// catch).
std::optional<std::string_view> HelpGroupOf(std::string_view name);

// The sigma command's examples, for the end of its --help.
std::string_view SigmaExamples();

}  // namespace kestrane::cli
