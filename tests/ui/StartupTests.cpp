// The files named on the window's command line: the first is opened with its layout recognised,
// a failure is shown in the error box instead of an empty window, and the others are reported.

#include <QLabel>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include <sys/stat.h>

#include "PictureView.h"
#include "UiTestSupport.h"
#include "readers_pipes.h"

namespace kestrane::testing {
namespace {

// One row of the failure table. Path is a function because some rows must first build their file
// in the test's temporary folder, which does not exist yet when the table is made; it returns the
// path to open.
struct StartupFailure {
    const char* Name;
    std::function<QString(const QString& folder)> Path;
    QString Error;      // "%1" stands for the path
    QStringList Lines;  // the results log; "%1" stands for the path
};

// GoogleTest prints the parameter through this when a case fails; the name alone identifies the
// row, and the std::function in it has no readable form.
void PrintTo(const StartupFailure& c, std::ostream* out) {
    *out << c.Name;
}

class StartupFailures : public WindowTest, public ::testing::WithParamInterface<StartupFailure> {};

// Nothing was loaded: the window stays as it started, with no "Width of image = NAN".
TEST_P(StartupFailures, ShowTheErrorBoxAndLeaveTheWindowAsItStarted) {
    // The folder is removed with its contents when the test ends, so it has to outlive the
    // opening.
    const StartupFailure& c = GetParam();
    QTemporaryDir folder;
    const QString path = c.Path(folder.path());
    // The limit has to be set before the opening. 1 << 20 bytes is 1048576, the "1 MiB" that the
    // EndlessDevice row expects in its message.
    Form->FileSizeLimit = 1 << 20;  // /dev/zero ends soon
    EXPECT_FALSE(Form->OpenCommandLineFiles({path}));
    // Comparing whole lists also demands that the error box came up exactly once. The row is const
    // and replace() works in place, hence the copy.
    EXPECT_EQ(Errors, QStringList{QString(c.Error).replace("%1", path)});
    QStringList lines;
    for (const QString& line : c.Lines) lines << QString(line).replace("%1", path);
    // MemoLines() gives an empty list for an empty log, so a row with {} demands that not even the
    // path was logged.
    EXPECT_EQ(MemoLines(), lines);
    EXPECT_FALSE(Form->Panel1->isVisible());
    EXPECT_EQ(Form->lbQuadrate->text(), " ");
    EXPECT_EQ(Form->lbAngle->text(), "No file opened.");
    EXPECT_TRUE(Form->Image1->Picture().isNull());
}

// The tail shared by both messages about the extension. It begins with the colon because it is
// appended directly to "%1: no extension" and its like.
const QString Expected =
    ": expected .log, .out, .txt, .xyz, .mfj, .mjf, .pdb, .ent, .cif, .mmcif or .pqr (PDB and "
    "mmCIF also "
    "gzipped, .gz)";

// Wraps a fixture that already exists on disk as a Path function, ignoring the folder. Only the
// pointer is captured, so the name must be a string literal or live as long.
std::function<QString(const QString&)> Fixture(const char* name) {
    return [name](const QString&) { return CoreData(name); };
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupFailures,
    ::testing::Values(
        StartupFailure{"UnknownKind",
                       Fixture("bad/molecule.sdf"),
                       "%1: unknown extension '.sdf'" + Expected,
                       {}},
        StartupFailure{"NoExtension",
                       [](const QString& folder) {
                           // The copy's name has no dot, so there is no extension to go by,
                           // whatever the file contains.
                           QFile::copy(CoreData("bad/molecule.sdf"), folder + "/1ubq");
                           return folder + "/1ubq";
                       },
                       "%1: no extension" + Expected,
                       {}},
        StartupFailure{"Missing",
                       Fixture("bad/missing.log"),
                       "%1: cannot open the file: No such file or directory.",
                       {"%1", "This file could not be read; the molecule held is kept."}},
        StartupFailure{"Folder",
                       [](const QString& folder) {
                           // The folder carries an accepted extension, so what is refused is the
                           // folder itself and not its name.
                           QDir(folder).mkdir("folder.xyz");
                           return folder + "/folder.xyz";
                       },
                       "%1: the path is a folder, not a file.",
                       {"%1", "This file could not be read; the molecule held is kept."}},
        StartupFailure{"NoAtoms",
                       Fixture("bad/empty.log"),
                       "%1: no atoms were found in this file.",
                       {"%1", "No atoms were found in this file."}},
        StartupFailure{"EndlessDevice",
                       [](const QString& folder) {
                           // A link lends the endless device an accepted extension; reading then
                           // ends at FileSizeLimit. The path is logged before the failure, the
                           // molecule's lines are not.
                           QFile::link("/dev/zero", folder + "/zero.xyz");
                           return folder + "/zero.xyz";
                       },
                       "the file is larger than 1 MiB, the most this program reads.",
                       {"%1"}},
        StartupFailure{"ConversionError",
                       Fixture("bad/numeric-bad-coordinate.xyz"),
                       "'-1.5x' is not a valid floating point value.",
                       {"%1"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, TheFirstFileIsOpenedAndTheOthersAreReported) {
    const QString first = UiData("water.log");
    const QString second = UiData("methanol.out");
    const QString third = UiData("ethane.xyz");
    EXPECT_TRUE(Form->OpenCommandLineFiles({first, second, third}));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    EXPECT_EQ(Form->State.AtomCount, 3);
    // Two files left over are joined by "and" in a single line, after the lines of the file that
    // was opened.
    EXPECT_EQ(MemoLines(), (QStringList{first, "3 atoms (H 2, O 1)",
                                        "Only one file can be opened; ignoring '" + second +
                                            "' and '" + third + "'."}));

    // A new window starts with an empty log, so the second call's lines can be compared whole; one
    // file left over is named without "and".
    MakeWindow('.');
    EXPECT_TRUE(Form->OpenCommandLineFiles({first, second}));
    EXPECT_EQ(MemoLines(),
              (QStringList{first, "3 atoms (H 2, O 1)",
                           "Only one file can be opened; ignoring '" + second + "'."}));
}

// The report of the files left out is seen even when the first file fails.
TEST_F(WindowTest, TheOtherFilesAreReportedWhenTheFirstFails) {
    const QString first = CoreData("bad/molecule.sdf");
    const QString second = UiData("water.log");
    EXPECT_FALSE(Form->OpenCommandLineFiles({first, second}));
    EXPECT_EQ(Errors.size(), 1);
    // An unknown extension logs no path, as in the table above, so the report is the only line.
    EXPECT_EQ(MemoLines(), QStringList{"Only one file can be opened; ignoring '" + second + "'."});
    EXPECT_TRUE(Form->Panel2->isVisible());
}

// Opened twice, a named pipe would give its data to the layout's recognition and leave nothing
// for the reader, or wait for ever for a writer.
TEST_F(WindowTest, ANamedPipeOnTheCommandLineIsReadOnce) {
    // If the reading end closes before all is written, SIGPIPE would by default end the whole test
    // program; ignored, it leaves the write to fail with an error.
    std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir folder;
    const QString path = folder.filePath("piped.xyz");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The writer has to be set up before the opening, since opening a pipe for reading normally
    // blocks until someone opens it for writing.
    const test::FifoWriter writer(QFile::encodeName(path).toStdString(),
                                  "3\nwater\nO 0 0 0.119262\nH 0 0.763239 -0.477047\n"
                                  "H 0 -0.763239 -0.477047\n");
    EXPECT_TRUE(Form->OpenCommandLineFiles({path}));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    EXPECT_EQ(Form->State.AtomicNumber, (std::vector<int>{8, 1, 1}));
    EXPECT_EQ(MemoLines(), (QStringList{path, "3 atoms (H 2, O 1)"}));
    // The layout was recognised from the piped data itself, so the user was not asked for it.
    EXPECT_EQ(XyzDialogShown, 0);
}

}  // namespace
}  // namespace kestrane::testing
