// Files that are no geometry, chosen in "Open...": the error box or a results line says so, and
// the molecule held before stays, drawn and measured as it was.

#include <QLabel>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>

#include <sys/stat.h>

#include "UiTestSupport.h"
#include "readers_pipes.h"

namespace kestrane::testing {
namespace {

struct HostileCase {
    const char* Name;
    // Makes the input in the folder; gives its path.
    std::function<QString(const QString& folder)> Make;
    std::uint64_t SizeLimit;
    QStringList Errors;  // the error box's texts; "%1" stands for the path
    QStringList Lines;   // what the results log gets; "%1" stands for the path
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.Name;
}

class HostileInput : public WindowTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInput, SaysWhatHappenedAndKeepsTheMoleculeHeld) {
    const HostileCase& c = GetParam();
    Open(UiData("water.log"));
    ASSERT_TRUE(Errors.isEmpty());
    const std::vector<double> x = Form->State.X;
    const std::vector<int> numbers = Form->State.AtomicNumber;
    const QString scale = Form->lbQuadrate->text();
    const int lines = MemoLines().size();

    QTemporaryDir folder;
    const QString path = c.Make(folder.path());
    Form->FileSizeLimit = c.SizeLimit;
    OpenXyz(path, &TForm2::RadioButton5);

    QStringList errors, expectedLines;
    for (const QString& error : c.Errors) errors << QString(error).replace("%1", path);
    for (const QString& line : c.Lines) expectedLines << QString(line).replace("%1", path);
    EXPECT_EQ(Errors, errors);
    EXPECT_EQ(MemoLines().mid(lines), expectedLines);
    EXPECT_EQ(Form->State.AtomicNumber, numbers);
    EXPECT_EQ(Form->State.X, x);
    EXPECT_EQ(Form->lbQuadrate->text(), scale);
    EXPECT_TRUE(Form->Panel1->isVisible());
}

QString Copy(const QString& folder, const char* fixture, const char* name) {
    const QString path = QDir(folder).filePath(name);
    QFile::copy(CoreData(fixture), path);
    return path;
}

const QString Expected =
    ": expected .log, .out, .txt, .xyz, .mfj, .mjf, .pdb, .ent, .cif, .mmcif or .pqr (PDB and "
    "mmCIF also "
    "gzipped, .gz)";

INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInput,
    ::testing::Values(
        HostileCase{
            "UnknownKind",
            [](const QString& folder) { return Copy(folder, "bad/molecule.sdf", "1ubq.sdf"); },
            DefaultSizeLimit,
            {"%1: unknown extension '.sdf'" + Expected},
            {}},
        HostileCase{"NoExtension",
                    [](const QString& folder) { return Copy(folder, "bad/molecule.sdf", "1ubq"); },
                    DefaultSizeLimit,
                    {"%1: no extension" + Expected},
                    {}},
        HostileCase{"Folder",
                    [](const QString& folder) {
                        QDir(folder).mkdir("folder.xyz");
                        return QDir(folder).filePath("folder.xyz");
                    },
                    DefaultSizeLimit,
                    {},
                    {"%1", "This file could not be read; the molecule held is kept."}},
        HostileCase{"EndlessDeviceBeyondTheSizeLimit",
                    [](const QString& folder) {
                        const QString path = QDir(folder).filePath("zero.xyz");
                        QFile::link("/dev/zero", path);
                        return path;
                    },
                    1 << 20,
                    {"the file is larger than 1 MiB, the most this program reads."},
                    {"%1"}},
        HostileCase{"LargeSparseFile",
                    [](const QString& folder) {
                        const QString path = QDir(folder).filePath("sparse.log");
                        QFile file(path);
                        file.open(QIODevice::WriteOnly);
                        file.resize(qint64{3} << 30);
                        return path;
                    },
                    DefaultSizeLimit,
                    {"the file is larger than 2 GiB, the most this program reads."},
                    {"%1"}},
        // A program chosen by mistake: its first field is no element.
        HostileCase{
            "BinaryFile",
            [](const QString& folder) { return Copy(folder, "bad/program.xyz", "program.xyz"); },
            DefaultSizeLimit,
            {"'\x7f"
             "ELF' is not a valid integer value."},
            {"%1"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A named pipe gives its data once: "Open..." reads it once and loads its atoms.
TEST_F(WindowTest, OpenReadsANamedPipe) {
    std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir folder;
    const QString path = folder.filePath("piped.xyz");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const test::FifoWriter writer(QFile::encodeName(path).toStdString(),
                                  "3\nwater\nO 0 0 0.119262\nH 0 0.763239 -0.477047\n"
                                  "H 0 -0.763239 -0.477047\n");
    OpenXyz(path, &TForm2::RadioButton1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    EXPECT_EQ(Form->State.AtomicNumber, (std::vector<int>{8, 1, 1}));
    EXPECT_EQ(MemoLines(), (QStringList{path, "3 atoms (H 2, O 1)"}));
}

// A file of frames whose second frame is bad: the frames' reader says what and where, as the
// command line does, and the good frame before it is loaded; opening it from the command line
// (the layout recognised) says the same.
TEST_F(WindowTest, ABadSecondFrameIsSaidWhereItIsAndTheFirstIsKept) {
    QTemporaryDir folder;
    const QString path = folder.filePath("frames.xyz");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "3\nwater\nO 0 0 0.119262\nH 0 0.763239 -0.477047\nH 0 -0.763239 -0.477047\n"
        "3\nwater again\nO 0 0 nan\nH 0 0.763239 -0.477047\nH 0 -0.763239 -0.477047\n");
    file.close();
    for (const bool fromDialog : {true, false}) {
        SCOPED_TRACE(fromDialog ? "Open..." : "command line");
        Form->Memo1->clear();
        if (fromDialog)
            OpenXyz(path, &TForm2::RadioButton1);
        else
            Form->OpenFileGuessingLayout(path);
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
        EXPECT_EQ(Form->State.AtomicNumber, (std::vector<int>{8, 1, 1}));
        EXPECT_TRUE(MemoLines().contains(
            "Only the first 1 structures could be read: frame 2, line 8: 'nan' is not a valid "
            "floating point value."))
            << MemoLines().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace kestrane::testing
