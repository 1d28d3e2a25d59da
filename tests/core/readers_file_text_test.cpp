// Reading an input once, whatever it is (a file, a named pipe, a pipe behind a link, a device, a
// folder), the size limit, and allocation failures while a file is read or its atoms are formed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "TestData.h"
#include "readers/FileText.h"
#include "readers/LoadGeometry.h"
#include "readers_failing_allocations.h"
#include "readers_pipes.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;

const std::string WaterText =
    "3\nwater\nO 0.0 0.0 0.119262\nH 0.0 0.763239 -0.477047\n"
    "H 0.0 -0.763239 -0.477047\n";

// Binary mode keeps the bytes as given, so the file's size equals the string's, which the size
// limit cases depend on. The stream is a temporary: it closes at the end of the statement, before
// the path is read.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// MeanSigma is set after the commit, so it holds 42.5 whatever the commit does with that field.
// ExpectHeldMolecule checks these same values; change the two together.
MoleculeState HeldMolecule() {
    MoleculeState state;
    CommitGeometry(state, {{6, 1.0, 2.0, 3.0}, {17, 0.0, 0.0, -2.0}});
    state.MeanSigma = 42.5;
    return state;
}

// The radii 1.7 and 1.75 are not among the values HeldMolecule passes in: they come from the
// atomic numbers 6 and 17. Checking them too shows that fields filled by the commit survive a
// failed load, not just the coordinates.
void ExpectHeldMolecule(const MoleculeState& state) {
    EXPECT_EQ(state.AtomCount, 2);
    EXPECT_THAT(state.AtomicNumber, ElementsAre(6, 17));
    EXPECT_THAT(state.X, ElementsAre(1.0, 0.0));
    EXPECT_THAT(state.VdwRadius, ElementsAre(1.7, 1.75));
    EXPECT_EQ(state.MeanSigma, 42.5);
}

// One input and the result expected of it. Input is made by a function, so nothing touches the
// disk until the loop reaches the case.
struct ReadCase {
    const char* name;
    std::function<std::string(const std::filesystem::path& folder)> make;  // gives the path
    std::uint64_t sizeLimit;
    ReadStatus status;
    // Empty for each refusal, so a text read in part before the limit was met must not be handed
    // out.
    std::string text;     // when read
    std::string message;  // ReadFailureMessage
};

TEST(ReadFileText, GivesTheWholeTextOrSaysWhyNot) {
    const std::uint64_t small = 64 << 10;
    const ReadCase cases[] = {
        {"a file",
         [](const auto& folder) {
             WriteFile(folder / "water.xyz", WaterText);
             return (folder / "water.xyz").string();
         },
         DefaultSizeLimit, ReadStatus::Read, WaterText, ""},
        {"a file of exactly the limit",
         [](const auto& folder) {
             // 64 << 10 is 65536 bytes, equal to the limit: the limit itself is still allowed, and
             // the next case, with 65537, is the first size refused.
             WriteFile(folder / "full.xyz", std::string(64 << 10, 'C'));
             return (folder / "full.xyz").string();
         },
         small, ReadStatus::Read, std::string(64 << 10, 'C'), ""},
        {"a file one byte over the limit",
         [](const auto& folder) {
             WriteFile(folder / "over.xyz", std::string((64 << 10) + 1, 'C'));
             return (folder / "over.xyz").string();
         },
         small, ReadStatus::TooLarge, "",
         "the file is larger than 64 KiB, the most this program reads"},
        {"a missing file", [](const auto& folder) { return (folder / "missing.log").string(); },
         DefaultSizeLimit, ReadStatus::CannotOpen, "",
         "cannot open the file: No such file or directory"},
        {"a folder",
         [](const auto& folder) {
             std::filesystem::create_directory(folder / "folder.xyz");
             return (folder / "folder.xyz").string();
         },
         DefaultSizeLimit, ReadStatus::IsFolder, "", "the path is a folder, not a file"},
        // Endless: the limit ends the reading.
        {"/dev/zero behind a link",
         [](const auto& folder) {
             // A device has no file size that could be compared with the limit, so the refusal has
             // to come from counting the bytes as they arrive.
             std::filesystem::create_symlink("/dev/zero", folder / "zero.xyz");
             return (folder / "zero.xyz").string();
         },
         small, ReadStatus::TooLarge, "",
         "the file is larger than 64 KiB, the most this program reads"},
        // Refused by its size before any byte is read: reading it would take 3 GiB.
        {"a large sparse file",
         [](const auto& folder) {
             WriteFile(folder / "sparse.log", "");
             // Growing the file this way writes no data. The 64-bit type is needed because 3 <<
             // 30, or 3221225472, does not fit in an int.
             std::filesystem::resize_file(folder / "sparse.log", std::uint64_t{3} << 30);
             return (folder / "sparse.log").string();
         },
         DefaultSizeLimit, ReadStatus::TooLarge, "",
         "the file is larger than 2 GiB, the most this program reads"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(test::ScratchFolder());
        const FileText read = ReadFileText(path, c.sizeLimit);
        EXPECT_EQ(read.Status, c.status);
        EXPECT_EQ(read.Text, c.text);
        EXPECT_EQ(ReadFailureMessage(read), c.message);
    }
    // The checks in the loop are EXPECTs, which do not end the test, so this is reached even when
    // a case fails. Removal does not follow links, so only the link to /dev/zero goes.
    std::filesystem::remove_all(test::ScratchFolder());  // no sparse giant left behind
}

TEST(SizeText, NamesTheLargestWholeUnit) {
    // A unit is used only when it divides the size exactly: 1536 << 20 is one and a half GiB, so
    // it is given in MiB, and 1000 is no multiple of 1024, so it stays in bytes. Zero is divisible
    // by every unit and must still come out as bytes.
    const std::pair<std::uint64_t, const char*> cases[] = {{DefaultSizeLimit, "2 GiB"},
                                                           {std::uint64_t{3} << 40, "3 TiB"},
                                                           {1536 << 20, "1536 MiB"},
                                                           {64 << 10, "64 KiB"},
                                                           {1000, "1000 bytes"},
                                                           {1, "1 byte"},
                                                           {0, "0 bytes"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

// A pipe can be read once: the file is opened once, and its XYZ layout is recognised from the text
// that the reading got. Large enough to fill the pipe's buffer several times.
TEST(LoadGeometryFile, ReadsAPipeOnceAndRecognisesItsLayout) {
    // Without this, a write to a pipe whose reader has closed it would end the whole test program;
    // ignored, the signal becomes an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);
    std::string text = "2000\nmany waters\n";
    // Each atom's Z is its index plus a half, so a lost, repeated or misplaced piece of the text
    // would show in the coordinates.
    for (int i = 0; i < 2000; ++i) text += "O 0.0 0.0 " + std::to_string(i) + ".5\n";
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "a named pipe" : "a pipe behind a link");
        const auto folder = test::ScratchFolder();
        const std::string path = (folder / "piped.xyz").string();
        // Declared outside the branches so that the writer chosen lives until the end of the
        // round, past the load that reads from it.
        std::unique_ptr<test::FifoWriter> fifo;
        std::unique_ptr<test::PipeBehindALink> pipe;
        if (named) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
            fifo = std::make_unique<test::FifoWriter>(path, text);
        } else {
            pipe = std::make_unique<test::PipeBehindALink>(path, text);
        }
        MoleculeState state = HeldMolecule();
        std::vector<std::string> log;
        // No layout is passed, so it must be found from the text already read; a second opening of
        // the pipe could not supply that text again.
        EXPECT_EQ(LoadGeometryFile(state, path, std::nullopt,
                                   [&log](const std::string& line) { log.push_back(line); })
                      .Outcome,
                  LoadOutcome::Read);
        EXPECT_THAT(log, ElementsAre(path));
        // An ASSERT, because the next line indexes atom 1999 and must not run on a shorter array.
        ASSERT_EQ(state.AtomCount, 2000);
        EXPECT_EQ(state.Z[1999], 1999.5);
    }
}

// Each case is expected to end in an exception with this message; there is no case here that
// loads.
struct HostileCase {
    const char* name;
    std::function<std::string(const std::filesystem::path& folder)> make;
    std::uint64_t sizeLimit;
    std::size_t failAbove;  // 0: no allocation fails
    std::string message;
};

// Endless or huge inputs, and files whose text or atoms do not fit in memory, are that file's
// error; the molecule held stays.
TEST(LoadGeometryFile, InputsTooLargeForMemoryAreTheFilesError) {
    // Each line is 8 bytes, so 250000 atoms make 2000000 bytes and 75000 make 600000. There are no
    // count and title lines, only atoms.
    const auto atomsText = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "6 0 0 0\n";
        return text;
    };
    const HostileCase cases[] = {
        {"/dev/zero behind a link",
         [](const auto& folder) {
             std::filesystem::create_symlink("/dev/zero", folder / "zero.xyz");
             return (folder / "zero.xyz").string();
         },
         1 << 20, 0, "the file is larger than 1 MiB, the most this program reads"},
        {"a large sparse file",
         [](const auto& folder) {
             WriteFile(folder / "sparse.out", "");
             std::filesystem::resize_file(folder / "sparse.out", std::uint64_t{5} << 30);
             return (folder / "sparse.out").string();
         },
         DefaultSizeLimit, 0, "the file is larger than 2 GiB, the most this program reads"},
        // The text takes 2 MB at once: its room is taken from the file's size.
        {"a text that does not fit",
         [&](const auto& folder) {
             // 2000000 bytes are above the threshold of 1 << 20, or 1048576, so the allocation for
             // the text itself fails.
             WriteFile(folder / "many.xyz", atomsText(250000));
             return (folder / "many.xyz").string();
         },
         DefaultSizeLimit, 1 << 20, "there is not enough memory to read the file"},
        // 600 kB of text fit; 75000 atoms of 32 bytes each do not.
        {"atoms that do not fit",
         [&](const auto& folder) {
             // The text's 600000 bytes stay under the threshold of 1048576, while the atoms need
             // 75000 times 32, or 2400000, so the failure comes only after the reading has
             // succeeded.
             WriteFile(folder / "many.xyz", atomsText(75000));
             return (folder / "many.xyz").string();
         },
         DefaultSizeLimit, 1 << 20, "there is not enough memory to read the file"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(test::ScratchFolder());
        MoleculeState state = HeldMolecule();
        // Matches none of the expected messages, so a load that throws nothing fails the
        // comparison below.
        std::string error = "no error";
        try {
            // Made after the input file and the held molecule, whose own allocations must succeed.
            // It is destroyed while the exception leaves the try block, so the handler and the
            // checks allocate normally again.
            const test::FailingAllocations failing(c.failAbove);
            LoadGeometryFile(state, path, XyzVariant::SymbolXYZ, {}, c.sizeLimit);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.message);
        // The failure may come after the text was read, as with the atoms that do not fit, and
        // even then the state must not be half replaced.
        ExpectHeldMolecule(state);
    }
    std::filesystem::remove_all(test::ScratchFolder());  // no sparse giant left behind
}

}  // namespace
}  // namespace kestrane
