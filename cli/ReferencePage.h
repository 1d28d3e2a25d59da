#pragma once
// The command-line reference of the documentation, in Markdown, made from the parsers the programs
// use (so options declared by hand, such as atoms' --json, are there too) and from the option and
// format tables. tests/cli/cli_manual_page_tests.cpp checks it against the table and --help.

#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace kestrane::cli {

// One line: the program, the command's name unless it is the program itself, its positional
// arguments and every option, "[--name CHOICE|CHOICE]", "[--name VALUE]" or "[--name]"; a required
// option without brackets.
std::string ReferenceSynopsis(const CLI::App& command, std::string_view program);

// The synopsis as a text block, then a definition list: each option with its value's name, its
// help, choices, range and default.
std::string ReferencePage(const CLI::App& command, std::string_view program);

// A table of the formats: name, extensions, what a file may hold and its MIME types.
std::string FormatReferenceTable();

// Text with Markdown's punctuation escaped, so that help texts show as written.
std::string MarkdownText(std::string_view text);

}  // namespace kestrane::cli
