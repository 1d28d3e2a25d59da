// The command line's conversion into a request, where the program's output cannot show it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "cli/CommandLine.h"

namespace {

using kestrane::cli::SigmaTexts;
using kestrane::cli::ToSigmaRequest;

// Every worker holds a whole file, so more workers than cores only cost memory.
TEST(SigmaThreads, AreAtMostTheCores) {
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    const struct {
        const char* Text;
        int Expected;
    } cases[] = {{"", cores}, {"1", 1}, {"4096", cores}};
    for (const auto& c : cases) {
        SigmaTexts texts;
        texts.Files = {"a.xyz"};
        texts.Threads = c.Text;
        EXPECT_EQ(ToSigmaRequest(texts).Threads, c.Expected) << "--threads '" << c.Text << "'";
    }
}

}  // namespace
