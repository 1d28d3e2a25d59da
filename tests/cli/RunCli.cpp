/*
 * Runs the command-line program as a child process for the tests and collects its exit status and
 * output. RunCli sends both streams to files, waits for the child, reads the files back and
 * removes the temporary ones; the other functions build data paths and split text into lines.
 */
#include "RunCli.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TempPath(const char* role) {
    // mkstemp fills in the pattern and creates the file, which reserves the name until RunCli
    // removes it; the .out and .err names are built on it.
    char pattern[] = "/tmp/kestrane_cli_test_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    return std::string(pattern) + role;
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& arguments, const std::string& stdoutPath) {
    const std::string base = TempPath("");
    const std::string outPath = stdoutPath.empty() ? base + ".out" : stdoutPath;
    const std::string errPath = base + ".err";

    std::vector<std::string> argvText = {KESTRANE_CLI};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into argvText, which must not change before execv; the null pointer
    // added after them ends the list.
    for (std::string& text : argvText) argv.push_back(text.data());
    argv.push_back(nullptr);

    // Files rather than pipes: no risk of a full pipe blocking the child.
    const pid_t pid = fork();
    if (pid == 0) {
        // A path given by the caller is opened without O_CREAT or O_TRUNC, so it must exist
        // already, and its content is not read back: Out stays empty.
        const int out = stdoutPath.empty()
                            ? open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                            : open(outPath.c_str(), O_WRONLY);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);

    CliRun run;
    if (stdoutPath.empty()) {
        run.Out = ReadAll(outPath);
        std::remove(outPath.c_str());
        // The sigma command's text starts with the line that says how its figures were made;
        // the tests of the figures read what follows it.
        if (run.Out.starts_with("Method: ")) {
            const std::size_t end = run.Out.find('\n');
            run.Method = run.Out.substr(0, end);
            // Without a newline, end is npos and everything is erased. For "Method: pa\nx" end is
            // 10, so 11 characters go and "x" is left.
            run.Out.erase(0, end == std::string::npos ? end : end + 1);
        }
    }
    run.Err = ReadAll(errPath);
    // -1 stands for a child that did not exit by itself, such as one ended by a signal.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::remove(errPath.c_str());
    std::remove(base.c_str());
    return run;
}

std::string CliData(const std::string& name) {
    return std::string(KESTRANE_CLI_DATA) + "/" + name;
}

std::string Naphthalene() {
    return std::string(KESTRANE_EXAMPLES) + "/naphthalene.xyz";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a",
    // "", "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
