// The progress bar counts the whole run: its fraction never goes back when a file starts, and it
// reaches the end whatever the files do.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "cli/ProgressBar.h"

namespace {

using kestrane::cli::FileProgress;
using kestrane::cli::ProgressBar;

// Each file: the totals its scan reports, in order, and how far it gets before it ends
// (fewer than its total: it failed or was stopped).
struct FileRun {
    std::vector<long long> Totals;
    long long Reached;
};

std::vector<double> Fractions(ProgressBar& bar, const std::vector<FileRun>& files) {
    std::vector<double> seen;
    for (const FileRun& file : files) {
        FileProgress progress(bar);
        long long done = 0;
        for (const long long total : file.Totals) {
            for (; done <= total && done <= file.Reached; done += 16) {
                progress.Report(done, total);
                seen.push_back(bar.Fraction().value());
            }
        }
        // The destructor ends the file.
        (void)progress;
    }
    seen.push_back(bar.Fraction().value());
    return seen;
}

TEST(ProgressBar, NeverGoesBackAndEndsFull) {
    const struct {
        const char* Name;
        long long PerFile;  // known before the scans: the grid averaging's orientations
        std::vector<FileRun> Files;
        double AfterTheFirstFile;
    } cases[] = {
        {"grid, three files", 64, {{{64}, 64}, {{64}, 64}, {{64}, 64}}, 1.0 / 3},
        {"grid, the first file fails at once", 64, {{{}, 0}, {{64}, 64}}, 0.5},
        {"grid, the first file fails half-way", 64, {{{64}, 32}, {{64}, 64}}, 0.5},
        // The sphere raises its count as it adds directions.
        {"sphere", 0, {{{256, 512}, 512}, {{256, 512, 1024}, 1024}}, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ProgressBar bar(false, static_cast<int>(c.Files.size()), c.PerFile);
        const std::vector<double> seen = Fractions(bar, c.Files);
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_GE(seen[i], seen[i - 1]) << "step " << i;
        EXPECT_EQ(seen.back(), 1.0);

        ProgressBar first(false, static_cast<int>(c.Files.size()), c.PerFile);
        Fractions(first, {c.Files.front()});
        EXPECT_DOUBLE_EQ(first.Fraction().value(), c.AfterTheFirstFile);
    }
}

// A file of many structures is read as it is measured: until its end is found, the bar counts
// what it has, where a part of the structures read so far would jump back and forth.
TEST(ProgressBar, ShowsNoPartOfAWholeStillBeingRead) {
    ProgressBar bar(false, 0, 0);
    bar.AddItems(2);
    {
        FileProgress progress(bar);
        progress.Report(16, 16);
    }
    EXPECT_FALSE(bar.Fraction().has_value());
    EXPECT_EQ(bar.Text(), "structures: 1 done, 2 read so far");
    bar.AddItems(2);
    bar.AllItemsKnown();
    EXPECT_DOUBLE_EQ(bar.Fraction().value(), 0.25);
    EXPECT_EQ(bar.Text(), "[#######.......................] 25%  1/4 structures");
}

}  // namespace
