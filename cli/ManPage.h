#pragma once
// The options sections of the manual pages, made from the option table, so that a page can be
// checked against the table and against --help (tests/cli/cli_manual_page_tests.cpp).

#include <string>

namespace kestrane::cli {

// One ".TP" entry per option the front end offers for the command: the option and its value's
// name, the help text and the default.
std::string ManualOptionEntries(unsigned command, unsigned frontEnd);

// kestrane-mpi's list of the options it shares with kestrane-cli sigma: ".BR \-\-name ," lines.
std::string ManualOptionList(unsigned command, unsigned frontEnd);

// Text for troff: '-' as "\-", '\' doubled.
std::string TroffText(const std::string& text);

}  // namespace kestrane::cli
