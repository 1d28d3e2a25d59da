// The multi-frame XYZ reader on small texts: energies, line ends at every chunk boundary, elements,
// each error with its message and the frames before it, and reading one chunk at a time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestData.h"
#include "readers/NextToken.h"
#include "readers/StructureStream.h"
#include "readers/XyzFrames.h"
#include "readers_pipes.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;

// A frame of helium atoms along x, with the comment given.
std::string HeliumFrame(int atoms, const std::string& comment) {
    // For two atoms and the comment c this gives "2\nc\nHe 0.5 0 0\nHe 1.5 0 0\n", so a frame of n
    // atoms takes n + 2 lines. The line numbers in the expected messages below count on that.
    std::string text = std::to_string(atoms) + "\n" + comment + "\n";
    for (int k = 0; k < atoms; ++k) text += "He " + std::to_string(k) + ".5 0 0\n";
    return text;
}

// Reads every frame handing the reader at most chunk bytes at a time.
std::vector<Structure> ReadInChunks(const std::string& text, std::size_t chunk) {
    std::size_t offset = 0;
    auto stream = ReadXyzFrames(
        [&](char* buffer, std::size_t capacity) {
            // The smallest of the three keeps the copy inside the reader's buffer and inside the
            // text. Once offset reaches the text's size the count is 0, which tells the reader
            // that the input has ended.
            const std::size_t count = std::min({chunk, capacity, text.size() - offset});
            text.copy(buffer, count, offset);
            offset += count;
            return count;
        },
        EnergyUnit::Hartree);
    return ReadAllStructures(*stream);
}

// Goes through StructuresOfText rather than straight to ReadXyzFrames, so the energy cases also
// check that the unit in StructureOptions reaches the frame reader.
std::vector<Structure> ReadText(const std::string& text, EnergyUnit unit = EnergyUnit::Hartree) {
    StructureOptions options;
    options.Energy = unit;
    return ReadAllStructures(*StructuresOfText(text, GeometryFormat::Abalone, options));
}

// A comment line with the unit its number is in. hartree is the energy after conversion, or
// nullopt where the comment gives none, and title is the comment without its outer white space: a
// tab between words stays.
struct EnergyCase {
    const char* name;
    std::string comment;
    EnergyUnit unit;
    std::optional<double> hartree;
    std::string title;
};

void PrintTo(const EnergyCase& c, std::ostream* out) {
    *out << c.name;
}

class CommentLine : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(CommentLine, GivesTheTitleAndTheEnergyInHartree) {
    const EnergyCase& c = GetParam();
    const std::vector<Structure> frames = ReadText(HeliumFrame(1, c.comment), c.unit);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Title, c.title);
    ASSERT_EQ(frames[0].EnergyHartree.has_value(), c.hartree.has_value());
    if (c.hartree) {
        EXPECT_DOUBLE_EQ(*frames[0].EnergyHartree, *c.hartree);
    }
}

// One hartree in each unit (CODATA 2018) gives exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Energies, CommentLine,
    ::testing::Values(
        EnergyCase{"CrestNumber", "        -66.86764411", EnergyUnit::Hartree, -66.86764411,
                   "-66.86764411"},
        EnergyCase{"NumberInKcal", "627.509474", EnergyUnit::KcalPerMol, 1.0, "627.509474"},
        EnergyCase{"NumberInKj", "-2625.49964", EnergyUnit::KjPerMol, -1.0, "-2625.49964"},
        EnergyCase{"OpenBabelLabel", "\tEnergy:   -627.509474", EnergyUnit::KcalPerMol, -1.0,
                   "Energy:   -627.509474"},
        EnergyCase{"OpenBabelLabelAfterAName", "axel.gpr\tEnergy:       2625.49964 \t",
                   EnergyUnit::KjPerMol, 1.0, "axel.gpr\tEnergy:       2625.49964"},
        EnergyCase{"XtbLowerCase", " energy: -5.070544440612 gnorm: 0.000258 xtb: 6.5.1",
                   EnergyUnit::Hartree, -5.070544440612,
                   "energy: -5.070544440612 gnorm: 0.000258 xtb: 6.5.1"},
        EnergyCase{"LabelWithoutNumber", "Energy: not converged", EnergyUnit::Hartree, std::nullopt,
                   "Energy: not converged"},
        EnergyCase{"NumberAmongWords", "step 3 of 10", EnergyUnit::Hartree, std::nullopt,
                   "step 3 of 10"},
        EnergyCase{"Empty", "", EnergyUnit::Hartree, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each text has to hold the same two frames, "first" with one helium atom and "second" with two,
// because the test compares with fixed titles and atoms and takes just the text from the case.
struct LineEndCase {
    const char* name;
    std::string text;
};

void PrintTo(const LineEndCase& c, std::ostream* out) {
    *out << c.name;
}

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

// Two frames, whatever ends their lines and wherever the chunks are cut.
TEST_P(LineEnds, EndLinesAtEveryChunkBoundary) {
    const std::string& text = GetParam().text;
    // With one byte at a time the two bytes of a CR LF pair arrive in separate reads. The reader
    // has to remember the CR across them, or the LF would count as an empty line and upset the
    // frame. Sizes 2 and 3 move the cuts, and the last size offers the whole text at once.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, text.size()}) {
        SCOPED_TRACE(chunk);
        const std::vector<Structure> frames = ReadInChunks(text, chunk);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].Frame, 1);
        EXPECT_EQ(frames[1].Frame, 2);
        EXPECT_EQ(frames[0].Title, "first");
        EXPECT_EQ(frames[1].Title, "second");
        EXPECT_THAT(frames[0].Atoms.Atoms, ElementsAre(AtomRecord{2, 0.5, 0, 0}));
        EXPECT_THAT(frames[1].Atoms.Atoms,
                    ElementsAre(AtomRecord{2, 0.5, 0, 0}, AtomRecord{2, 1.5, 0, 0}));
    }
}

// Beyond the line ends, the table settles what may surround a frame: blank lines after the last
// one are ignored, Ctrl-Z ends the text even in the middle of a line and the record before it
// counts, and columns after the third coordinate are skipped. In Mixed the last record has no line
// end and still counts.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineEnds,
    ::testing::Values(
        LineEndCase{"Lf", "1\nfirst\nHe 0.5 0 0\n2\nsecond\nHe 0.5 0 0\nHe 1.5 0 0\n"},
        LineEndCase{"CrLf",
                    "1\r\nfirst\r\nHe 0.5 0 0\r\n2\r\nsecond\r\nHe 0.5 0 0\r\nHe 1.5 0 0\r\n"},
        LineEndCase{"CrOnly", "1\rfirst\rHe 0.5 0 0\r2\rsecond\rHe 0.5 0 0\rHe 1.5 0 0\r"},
        LineEndCase{"Mixed", "1\r\nfirst\rHe 0.5 0 0\n2\r\nsecond\nHe 0.5 0 0\rHe 1.5 0 0"},
        LineEndCase{"BlankLinesAfterTheLast",
                    "1\nfirst\nHe 0.5 0 0\n2\nsecond\nHe 0.5 0 0\nHe 1.5 0 0\n\r\n  \t\n\r\n"},
        LineEndCase{"CtrlZEndsTheText",
                    "1\nfirst\nHe 0.5 0 0\n2\nsecond\nHe 0.5 0 0\nHe 1.5 0 0\x1Agarbage\n"},
        LineEndCase{
            "TabsAndExtraColumns",
            "\t1\t\nfirst\nHe\t0.5\t0\t0\t-0.3\n2\nsecond\n  He 0.5 0 0 x y\nHe 1.5 0 0 7\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A symbol is matched without regard to case, and a plain number is taken as the atomic number. LP
// and X get atomic number 0 but keep their place and coordinates, so the number of atoms still
// fits the count line.
TEST(XyzFrames, ElementsBySymbolInAnyCaseOrNumberAndUnknownSymbolsNoted) {
    const std::vector<Structure> frames =
        ReadText("6\n\nxe 0 0 0\nXe 0 0 0\n6 0 0 0\nLP 0 0 0\nU 0 0 0\nX 1 2 3\n");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_THAT(
        frames[0].Atoms.Atoms,
        ElementsAre(AtomRecord{54, 0, 0, 0}, AtomRecord{54, 0, 0, 0}, AtomRecord{6, 0, 0, 0},
                    AtomRecord{0, 0, 0, 0}, AtomRecord{92, 0, 0, 0}, AtomRecord{0, 1, 2, 3}));
    // Positions count from 1 within the frame. U is listed although it has atomic number 92, so
    // being in this list does not mean that the number is 0.
    EXPECT_THAT(frames[0].Atoms.UnknownAtoms,
                ElementsAre(UnknownAtom{4, "LP"}, UnknownAtom{5, "U"}, UnknownAtom{6, "X"}));
}

TEST(XyzFrames, FrameOfNoAtoms) {
    const std::vector<Structure> frames = ReadText("0\nempty\n1\none\nHe 0 0 0\n");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].Atoms.Atoms.empty());
    EXPECT_EQ(frames[1].Atoms.Atoms.size(), 1u);
}

// A text that stops the stream with an error. The message counts frames and lines from 1, lines
// over the whole text and not within the frame.
struct ErrorCase {
    const char* name;
    std::string text;
    std::size_t framesBefore;  // given before the error
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class BadFrames : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BadFrames, GiveTheFramesBeforeThenTheErrorThenNothing) {
    const ErrorCase& c = GetParam();
    // A chunk of 1 makes the reader meet the fault with nothing read ahead, while a chunk longer
    // than the text can hand it over in a single read. Both have to give the same message and line
    // number.
    for (const std::size_t chunk : {std::size_t{1}, c.text.size() + 1}) {
        std::size_t offset = 0;
        auto stream = ReadXyzFrames(
            [&](char* buffer, std::size_t capacity) {
                const std::size_t count = std::min({chunk, capacity, c.text.size() - offset});
                c.text.copy(buffer, count, offset);
                offset += count;
                return count;
            },
            EnergyUnit::Hartree);
        for (std::size_t k = 0; k < c.framesBefore; ++k) ASSERT_TRUE(stream->Next().has_value());
        EXPECT_FORMAT_ERROR(stream->Next(), c.message);
        // After the error the stream counts as ended: a further call gives an empty optional and
        // neither throws again nor resumes at a later frame.
        EXPECT_FALSE(stream->Next().has_value());
    }
}

const std::string OneHelium = HeliumFrame(1, "c");

INSTANTIATE_TEST_SUITE_P(
    Errors, BadFrames,
    ::testing::Values(
        ErrorCase{"FewerRecordsThanTheCount", OneHelium + "3\nc\nHe 0 0 0\nHe 1 0 0\n" + OneHelium,
                  1, "frame 2, line 8: expected 3 atom records, found 2"},
        ErrorCase{"CutShort", OneHelium + OneHelium + "3\nc\nHe 0 0 0\r\nHe 1 0 0", 2,
                  "frame 3: the file ends at line 10 after 2 of 3 atom records"},
        ErrorCase{"CutAfterTheCount", OneHelium + "1\n", 1,
                  "frame 2: the file ends at line 4 before the comment line"},
        ErrorCase{"NotACount", OneHelium + "one\nc\nHe 0 0 0\n", 1,
                  "frame 2, line 4: 'one' is not an atom count"},
        ErrorCase{"NegativeCount", "-1\nc\n", 0, "frame 1, line 1: '-1' is not an atom count"},
        ErrorCase{"HeaderlessRecords", "2 0.0 1.0 2.0\n8 1 1 1\n", 0,
                  "frame 1, line 1: an atom record where an atom count is expected: the file "
                  "mixes layouts"},
        ErrorCase{"BadCoordinate", OneHelium + "1\nc\nHe 0 1,5 0\n", 1,
                  "frame 2, line 6: '1,5' is not a valid floating point value"},
        ErrorCase{"EmptyLineInsideAFrame", "2\nc\nHe 0 0 0\n\nHe 1 0 0\n", 0,
                  "frame 1, line 4: expected 2 atom records, found 1"},
        ErrorCase{"EmptyLineBetweenFrames", OneHelium + "\r\n" + OneHelium, 1,
                  "frame 2, line 4: an empty line where an atom count is expected"},
        ErrorCase{"NoLineEnds", std::string(MaxXyzLineLength + 1, '1'), 0,
                  "frame 1, line 1: the line is longer than 1 MiB: this is not an XYZ file"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a frame whose count line says too few atoms gives, and what follows it.
struct CountCase {
    const char* name;
    std::string text;
    std::vector<std::string> failures;  // of each frame given, "" for one that stands
    std::string error;                  // thrown after them; "" for none
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name;
}

class CountTooSmall : public ::testing::TestWithParam<CountCase> {};

// The frame fails itself, without atoms, instead of standing for the atoms it counts; the frames
// before and after it stand.
TEST_P(CountTooSmall, FailsTheFrameItself) {
    const CountCase& c = GetParam();
    for (const std::size_t chunk : {std::size_t{1}, c.text.size() + 1}) {
        SCOPED_TRACE(chunk);
        std::size_t offset = 0;
        auto stream = ReadXyzFrames(
            [&](char* buffer, std::size_t capacity) {
                const std::size_t count = std::min({chunk, capacity, c.text.size() - offset});
                c.text.copy(buffer, count, offset);
                offset += count;
                return count;
            },
            EnergyUnit::Hartree);
        for (std::size_t k = 0; k < c.failures.size(); ++k) {
            // A count that is too small does not throw: Next returns a frame with Failure set, so
            // the caller can go on to the frames behind it.
            const std::optional<Structure> frame = stream->Next();
            ASSERT_TRUE(frame.has_value()) << "frame " << k + 1;
            EXPECT_EQ(frame->Frame, static_cast<int>(k + 1));
            EXPECT_EQ(frame->Failure, c.failures[k]);
            // Atoms are missing exactly when Failure is set. A case with a valid frame of 0 atoms
            // would break this comparison, so the table has none.
            EXPECT_EQ(frame->Atoms.Atoms.empty(), !c.failures[k].empty());
        }
        if (!c.error.empty()) {
            EXPECT_FORMAT_ERROR(stream->Next(), c.error);
        }
        EXPECT_FALSE(stream->Next().has_value());
    }
}

// Cuts the count line and the empty comment line off a frame. For 5 atoms the frame starts with
// "5\n\n", which is one digit plus two line ends, hence size() + 2.
std::string HeliumRecords(int count) {
    return HeliumFrame(count, "").substr(std::to_string(count).size() + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, CountTooSmall,
    ::testing::Values(
        CountCase{"OneFrame",
                  "3\nc\n" + HeliumRecords(5),
                  {"frame 1, line 6: expected 3 atom records, found 5"},
                  ""},
        CountCase{"ThenAFrameThatStands",
                  "3\r\nc\r\n" + HeliumRecords(5) + OneHelium,
                  {"frame 1, line 6: expected 3 atom records, found 5", ""},
                  ""},
        CountCase{"AfterAFrameThatStands",
                  OneHelium + OneHelium + "He 1 0 0\n",
                  {"", "frame 2, line 7: expected 1 atom record, found 2"},
                  ""},
        CountCase{"CountZero",
                  "0\nc\nHe 0 0 0\n" + OneHelium,
                  {"frame 1, line 3: expected 0 atom records, found 1", ""},
                  ""},
        CountCase{"ThenBlankLines",
                  OneHelium + "He 1 0 0\n\r\n  \n",
                  {"frame 1, line 4: expected 1 atom record, found 2"},
                  ""},
        CountCase{"ThenNoCountLine",
                  OneHelium + "He 1 0 0\nnext\n",
                  {"frame 1, line 4: expected 1 atom record, found 2"},
                  "frame 2, line 5: 'next' is not an atom count"},
        CountCase{"ThenALineWithoutEnd",
                  OneHelium + "He 1 0 0\n" + std::string(MaxXyzLineLength + 1, '2'),
                  {"frame 1, line 4: expected 1 atom record, found 2"},
                  "frame 2, line 5: the line is longer than 1 MiB: this is not an XYZ file"}),
    [](const auto& info) { return std::string(info.param.name); });

// 100 000 frames come one by one from a source that makes them as it is asked: the first frame
// needs only the first chunk, and no more than one chunk is ever asked for ahead of the frames.
TEST(XyzFrames, ReadsAChunkAtATime) {
    constexpr int FrameCount = 100000;
    const std::string frame = HeliumFrame(3, "step");
    std::size_t given = 0, made = 0;
    std::string pending;
    auto stream = ReadXyzFrames(
        [&](char* buffer, std::size_t capacity) {
            // Tops pending up to at least one full request while frames remain, so a short read
            // happens just at the end. pending stays below capacity plus one frame, so the source
            // does not hold the whole text.
            while (pending.size() < capacity && made < FrameCount) {
                pending += frame;
                ++made;
            }
            const std::size_t count = std::min(capacity, pending.size());
            pending.copy(buffer, count);
            pending.erase(0, count);
            given += count;
            return count;
        },
        EnergyUnit::Hartree);
    int frames = 0;
    while (const std::optional<Structure> next = stream->Next()) {
        ++frames;
        ASSERT_EQ(next->Frame, frames);
        ASSERT_EQ(next->Atoms.Atoms.size(), 3u);
        // A frame here is 40 bytes. At frame 1 no more than 40 + 65536 bytes may have been asked
        // for, out of 4 000 000 in total; a reader that loads the whole input first fails at the
        // first frame.
        ASSERT_LE(given, frames * frame.size() + 65536) << "read ahead at frame " << frames;
    }
    EXPECT_EQ(frames, FrameCount);
    EXPECT_EQ(given, FrameCount * frame.size());
}

// A pipe is read once: its first line says the layout, and the rest is not read again.
TEST(OpenStructures, ReadsAPipeOnceInEitherXyzLayout) {
    const auto folder = test::ScratchFolder();
    const std::string frames = "1\rfirst\rHe 0.5 0 0\r2\rsecond\rHe 0.5 0 0\rHe 1.5 0 0\r";
    const std::string headerless = "2 0.5 0 0\n8 1.5 0 0\n";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "named pipe" : "pipe behind a link");
        for (const std::string* text : {&frames, &headerless}) {
            // The four combinations get four names, because mkfifo fails on a path that exists.
            const std::string path =
                (folder / (std::string(fifo ? "fifo" : "link") +
                           (text == &frames ? "-frames" : "-records") + ".xyz"))
                    .string();
            // Declared outside the branches so that whichever one is made lives until the read and
            // its checks are done.
            std::unique_ptr<test::FifoWriter> writer;
            std::unique_ptr<test::PipeBehindALink> pipe;
            if (fifo) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                writer = std::make_unique<test::FifoWriter>(path, *text);
            } else {
                pipe = std::make_unique<test::PipeBehindALink>(path, *text);
            }
            const std::vector<Structure> read =
                ReadAllStructures(*OpenStructures(path, StructureOptions{}));
            if (text == &frames) {
                ASSERT_EQ(read.size(), 2u);
                EXPECT_EQ(read[1].Title, "second");
                EXPECT_THAT(read[1].Atoms.Atoms,
                            ElementsAre(AtomRecord{2, 0.5, 0, 0}, AtomRecord{2, 1.5, 0, 0}));
            } else {
                ASSERT_EQ(read.size(), 1u);
                EXPECT_THAT(read[0].Atoms.Atoms,
                            ElementsAre(AtomRecord{2, 0.5, 0, 0}, AtomRecord{8, 1.5, 0, 0}));
            }
        }
    }
}

TEST(OpenStructures, UnreadableXyzSaysWhy) {
    const auto folder = test::ScratchFolder();
    EXPECT_FORMAT_ERROR(OpenStructures((folder / "absent.xyz").string(), StructureOptions{}),
                        "cannot open the file: No such file or directory");
    std::filesystem::create_directory(folder / "folder.xyz");
    StructureOptions standard;
    standard.Variant = XyzVariant::Abalone;
    EXPECT_FORMAT_ERROR(OpenStructures((folder / "folder.xyz").string(), standard),
                        "the path is a folder, not a file");
}

// An input whose first line never ends, such as a link to /dev/zero, is refused once that line is
// longer than any real file's, not read to the size limit first.
TEST(OpenStructures, AFirstLineWithoutEndIsRefusedAtOnce) {
    const auto folder = test::ScratchFolder();
    const std::string path = (folder / "zeros.xyz").string();
    std::filesystem::create_symlink("/dev/zero", path);
    StructureOptions options;
    // Eight MiB, eight times the longest line allowed, so that the line limit is reached before
    // the size limit.
    options.SizeLimit = 8 << 20;
    const std::string refused = "line 1 is longer than 1 MiB: this is not a geometry file";
    // With no variant, SymbolXYZ or NumberXYZ the refusal has one wording. Abalone, tried after
    // the loop, gives the frame reader's own message, with the frame number in front.
    for (const std::optional<XyzVariant> variant :
         {std::optional<XyzVariant>{}, std::optional{XyzVariant::SymbolXYZ},
          std::optional{XyzVariant::NumberXYZ}}) {
        options.Variant = variant;
        EXPECT_FORMAT_ERROR(ReadAllStructures(*OpenStructures(path, options)), refused);
    }
    options.Variant = XyzVariant::Abalone;
    EXPECT_FORMAT_ERROR(ReadAllStructures(*OpenStructures(path, options)),
                        "frame 1, line 1: the line is longer than 1 MiB: this is not an XYZ file");
    // A size limit that the bytes read pass too is what is said.
    options.Variant.reset();
    options.SizeLimit = MaxXyzLineLength;
    EXPECT_FORMAT_ERROR(OpenStructures(path, options),
                        "the file is larger than 1 MiB, the most this program reads");
}

TEST(OpenStructures, AFirstLineOfTheLongestLengthIsRead) {
    const auto folder = test::ScratchFolder();
    for (const std::size_t length : {MaxXyzLineLength, MaxXyzLineLength + 1}) {
        SCOPED_TRACE(length);
        const std::string path = (folder / (std::to_string(length) + ".xyz")).string();
        // length - 1 blanks and the digit make a first line of exactly length characters, its line
        // end not counted. The stream is a temporary, so the file is flushed and closed at the end
        // of this statement, before it is opened for reading.
        std::ofstream(path, std::ios::binary) << std::string(length - 1, ' ') << "1\nc\nHe 0 0 0\n";
        // The limit is inclusive: a line of MaxXyzLineLength characters passes and one more
        // character is refused.
        if (length == MaxXyzLineLength) {
            EXPECT_EQ(ReadAllStructures(*OpenStructures(path, StructureOptions{})).size(), 1u);
        } else {
            EXPECT_FORMAT_ERROR(OpenStructures(path, StructureOptions{}),
                                "line 1 is longer than 1 MiB: this is not a geometry file");
        }
    }
}

// The tokenizer the readers share: the separators are its argument.
TEST(NextToken, SeparatorsAreAnArgument) {
    std::string_view line = " \tHe\t1.0 \r";
    EXPECT_EQ(NextToken(line, WhiteSpace), "He");
    EXPECT_EQ(NextToken(line, WhiteSpace), "1.0");
    // What is left is a blank and a carriage return, both separators here, so the token is empty
    // and the view is used up.
    EXPECT_EQ(NextToken(line, WhiteSpace), "");
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(CountTokens(" \tHe\t1.0 \r"), 2);  // blanks only: "\tHe\t1.0" and "\r"
    EXPECT_THAT(SplitFields("\t1.0  2.0\t\r"), ElementsAre("1.0", "2.0"));
}

}  // namespace
}  // namespace kestrane
