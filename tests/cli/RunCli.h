#pragma once
// Runs the built kestrane-cli with arguments and collects what it printed and its exit status.

#include <string>
#include <vector>

struct CliRun {
    std::string Method;  // the sigma command's first line of text, "Method: ...", taken from Out
    std::string Out;
    std::string Err;
    int Status = -1;  // exit status; -1 when the program did not exit normally
};

// stdoutPath: a file standard output goes to instead (e.g. /dev/full); Out is then empty.
CliRun RunCli(const std::vector<std::string>& arguments, const std::string& stdoutPath = "");

// A fixture file in tests/cli/data, and the bundled example.
std::string CliData(const std::string& name);
std::string Naphthalene();

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
