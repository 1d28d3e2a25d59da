// Ensembles in the window: stepping through the structures of a file, the ensemble's table and
// its summary (the one every front end words), the energy unit and the Boltzmann temperature,
// the clipboard and CSV forms.

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "EnsembleView.h"
#include "IntSpinEdit.h"
#include "UiTestSupport.h"
#include "engine/CollisionGeometry.h"
#include "readers/LoadGeometry.h"
#include "readers/XyzFrames.h"
#include "run/EnsembleReport.h"
#include "run/OptionTable.h"
#include "text/TextConversions.h"

namespace kestrane::testing {
namespace {

// Every structure of a file as kestrane-cli measures it, for the figures the table must show.
std::vector<double> SphereSigmas(const QString& path, double precision) {
    std::vector<double> sigmas;
    const auto stream = OpenStructures(QFile::encodeName(path).toStdString(), {});
    while (std::optional<Structure> next = stream->Next()) {
        MoleculeState state;
        CommitAtoms(state, next->Atoms);
        PrepareAtoms(state, 100, "1.2", '.');
        CrossSectionSettings settings;
        settings.Average = Averaging::Sphere;
        settings.Method = MethodKind::ProjectionExact;
        settings.PrecisionPercent = precision;
        sigmas.push_back(ComputeCrossSection(CollisionAtomsOf(state), settings).Mean);
    }
    return sigmas;
}

class EnsembleTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open(UiData("three-conformers.mfj"));
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    }
};

TEST_F(EnsembleTest, OpeningShowsTheFirstStructureAndSteps) {
    EXPECT_EQ(Form->StructureCount(), 3);
    EXPECT_TRUE(Form->EnsembleGroup->isVisible());
    EXPECT_TRUE(Form->lbStructure->text().startsWith("Structure 1 of 3"))
        << Form->lbStructure->text().toStdString();
    EXPECT_EQ(MemoLines().last(), "This file holds 3 structures; structure 1 is shown.");
    EXPECT_DOUBLE_EQ(Form->State.Z[0], 0.119262);

    Form->seStructure->setValue(3);
    EXPECT_EQ(Form->ShownStructure(), 3);
    EXPECT_TRUE(Form->lbStructure->text().startsWith("Structure 3 of 3"));
    EXPECT_DOUBLE_EQ(Form->State.Z[0], 0.14);
    EXPECT_DOUBLE_EQ(Form->State.Y[1], 0.9);

    // A file of one structure hides the group again.
    Open(UiData("water.log"));
    EXPECT_EQ(Form->StructureCount(), 0);
    EXPECT_FALSE(Form->EnsembleGroup->isVisible());
}

TEST_F(EnsembleTest, AnXyzFileOfSeveralFramesOpensAsAnEnsemble) {
    // The one-molecule reader stops at a second frame's count line; such a file is read as
    // structures instead, and a file of one frame still goes through the one-molecule reader.
    OpenXyz(CoreData("real/trajectory.xyz"),
            &TForm2::RadioButton1);  // Abalone: the standard layout
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    EXPECT_EQ(Form->StructureCount(), 2);
    EXPECT_EQ(Form->State.AtomCount, 9);
    EXPECT_EQ(Form->State.AtomicNumber[0], 2);
    EXPECT_EQ(MemoLines().last(), "This file holds 2 structures; structure 1 is shown.");
    OpenXyz(CoreData("real/spaces.xyz"), &TForm2::RadioButton1);
    EXPECT_EQ(Form->StructureCount(), 0);
    EXPECT_EQ(Form->State.AtomCount, 64);
}

TEST_F(EnsembleTest, CalculateEnsembleFillsTheTableWithEachStructuresSigma) {
    Form->cbAveraging->setCurrentIndex(1);
    Form->edPrecision->setText("0.5");
    Form->btnEnsemble->click();
    const std::vector<double> expected = SphereSigmas(UiData("three-conformers.mfj"), 0.5);
    const std::vector<EnsembleRow>& rows = Form->Ensemble->Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Frame, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].Sigma, expected[i]);
        EXPECT_TRUE(std::isfinite(rows[i].StandardError));
        EXPECT_FALSE(rows[i].Weight.has_value());  // .mfj sets carry no energies
    }
    EXPECT_LT(expected[0], expected[2]);  // the wider conformer is the larger
    EXPECT_EQ(Form->Ensemble->Table->rowCount(), 3);
    EXPECT_EQ(Form->PictureTabs->currentWidget(), Form->Ensemble);
    // The summary is the one every front end words; .mfj sets give no energies, so one line.
    std::vector<EnsembleMember> members;
    for (const double sigma : expected) members.push_back({sigma, std::nullopt});
    const std::optional<EnsembleReport> report =
        ReportEnsemble(members, {1, 2, 3}, DefaultBoltzmannTemperature);
    ASSERT_TRUE(report.has_value());
    const std::vector<std::string> summary = EnsembleReportLines(*report, '.');
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(Form->Ensemble->Summary->text().toStdString(), summary[0]);
    EXPECT_EQ(MemoLines().last().toStdString(), summary[0]);

    // Choosing a row shows that structure.
    Form->Ensemble->Table->selectRow(1);
    EXPECT_EQ(Form->ShownStructure(), 2);
    EXPECT_DOUBLE_EQ(Form->State.Z[0], 0.125);

    // The clipboard gets the table as tab-separated lines; a CSV file the same cells.
    Form->Ensemble->CopyButton->click();
    const QStringList copied =
        QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 4);
    EXPECT_TRUE(copied[0].startsWith("Structure\tTitle\tEnergy (hartree)\t"));
    EXPECT_EQ(copied[1].split(u'\t')[4], QString::number(expected[0], 'f', 3));

    QTemporaryDir folder;
    const QString csv = folder.filePath("ensemble.csv");
    Form->Ensemble->ChooseCsvFile = [csv] { return csv; };
    Form->Ensemble->SaveButton->click();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // The title holds a comma and is quoted.
    EXPECT_TRUE(lines[2].startsWith("2,\"water, three conformers\",,," +
                                    QString::number(expected[1], 'f', 3) + ","))
        << lines[2].toStdString();
}

// The grid averaging of each structure is what showing it and "Calculate sigma" give.
TEST_F(EnsembleTest, TheGridEnsembleGivesEachStructuresCalculateSigmaFigure) {
    Form->seNumAngles->SetText("16");
    Form->NumberStep->SetText("100");
    Form->TrackBar2->setValue(30);
    Form->TrackBar1->setValue(45);
    Form->btnEnsemble->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    const std::vector<EnsembleRow> rows = Form->Ensemble->Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (const EnsembleRow& row : rows) {
        SCOPED_TRACE(row.Frame);
        Form->seStructure->setValue(row.Frame);
        ASSERT_EQ(Form->ShownStructure(), row.Frame);
        Form->Button2->click();
        EXPECT_EQ(Form->State.MeanSigma, row.Sigma);
        EXPECT_TRUE(std::isnan(row.StandardError));
    }
    EXPECT_NE(rows[0].Sigma, rows[2].Sigma);
}

TEST_F(EnsembleTest, StopKeepsTheStructuresMeasured) {
    Form->cbAveraging->setCurrentIndex(1);
    Form->edPrecision->setText("0.001");
    Form->OnYield = [this] { Form->Stop1->click(); };
    Form->btnEnsemble->click();
    EXPECT_FALSE(Form->ScanRunning());
    EXPECT_LT(Form->Ensemble->Rows().size(), 3u);
    EXPECT_TRUE(
        MemoLines().filter(QRegularExpression("^Stopped after \\d of 3 structures\\.$")).size() ==
        1)
        << MemoLines().join('\n').toStdString();
}

TEST(EnsembleText, CsvQuotesCellsThatNeedItAndLeavesMissingValuesEmpty) {
    std::vector<EnsembleRow> rows(2);
    rows[0] = {1, "conformer, \"a\"", -76.5, 12.25, 0.125, 0.75, ""};
    rows[1] = {2, "b", std::nullopt, 0, std::nan(""), std::nullopt, "no atoms."};
    EXPECT_EQ(
        EnsembleCsv(rows),
        QString::fromUtf8("Structure,Title,Energy (hartree),Relative energy (kcal/mol),"
                          "Sigma (\u00c5\u00b2),Standard error,Boltzmann weight,Note\r\n"
                          "1,\"conformer, \"\"a\"\"\",-76.500000,0.00,12.250,0.125,0.7500,\r\n"
                          "2,b,,,,,,no atoms.\r\n"));
    // A decimal comma in the tab-separated form, never in the CSV.
    EXPECT_TRUE(EnsembleTabText(rows, ',').contains("\t12,250\t0,125\t0,7500\t"));
}

// A small trajectory whose comments are energies; the second structure holds chlorine, which
// MOBCAL's helium set has no radius for.
constexpr const char* EnergyComments[] = {"-76.40", "-460.80", "-76.41"};

QString WriteTrajectory(const QTemporaryDir& folder) {
    const QString path = folder.filePath("conformers.xyz");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("3\n%1\nO 0 0 0.119262\nH 0 0.763239 -0.477047\n"
                              "H 0 -0.763239 -0.477047\n"
                              "2\n%2\nH 0 0 0\nCl 0 0 1.27\n"
                              "3\n%3\nO 0 0 0.14\nH 0 0.9 -0.56\nH 0 -0.9 -0.56\n")
                   .arg(EnergyComments[0], EnergyComments[1], EnergyComments[2])
                   .toLatin1());
    return path;
}

class EnergyTest : public WindowTest {
  protected:
    void OpenTrajectory() {
        OpenXyz(path_, &TForm2::RadioButton1);  // the standard layout
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
        ASSERT_EQ(Form->StructureCount(), 3);
    }

    // The energy of the first structure as its label shows it.
    QString ShownEnergy() const {
        const QString label = Form->lbStructure->text();
        return label.mid(label.indexOf(", E = "));
    }

    QTemporaryDir folder_;
    QString path_ = WriteTrajectory(folder_);
};

// The unit is the reader's, as the request layer names it; the structures held keep theirs until
// the next file is opened.
TEST_F(EnergyTest, TheEnergyUnitChosenConvertsTheEnergiesOfTheNextFileRead) {
    for (const std::string_view unit : OptionNamed("energy-unit").Choices) {
        SCOPED_TRACE(unit);
        const QString before = Form->StructureCount() > 0 ? ShownEnergy() : QString();
        Form->cbEnergyUnit->setCurrentText(QString::fromStdString(std::string(unit)));
        if (!before.isEmpty()) {
            EXPECT_EQ(ShownEnergy(), before);
        }
        OpenTrajectory();
        GivenOptions given;
        given.Set("energy-unit", OptionValue::Text(std::string(unit)));
        const std::optional<double> hartree =
            CommentEnergyHartree(EnergyComments[0], BuildReading(given).Energy);
        ASSERT_TRUE(hartree.has_value());
        EXPECT_EQ(ShownEnergy().toStdString(),
                  ", E = " + FormatFixed(*hartree, 6, '.') + " hartree");
    }
}

// The summary names the structures by their numbers in the file, skips the one not measured and
// weights the others at the temperature given.
TEST_F(EnergyTest, TheSummaryIsTheSharedOneAtTheTemperatureGiven) {
    OpenTrajectory();
    Form->cbRadiusSet->setCurrentIndex(1);  // MOBCAL helium: no radius for chlorine
    Form->seNumAngles->SetText("4");
    Form->NumberStep->SetText("100");
    Form->edBoltzmann->setText("500");
    Form->btnEnsemble->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    const std::vector<EnsembleRow>& rows = Form->Ensemble->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Failure, "atom 2 (Cl): the radius set mobcal-he has no radius for Cl.");
    EXPECT_TRUE(std::isnan(rows[0].StandardError));  // the grid gives none

    const std::vector<EnsembleMember> members = {{rows[0].Sigma, rows[0].EnergyHartree},
                                                 {rows[2].Sigma, rows[2].EnergyHartree}};
    // The summary is partial: structure 2, the lowest in energy, is left out, so no structure is
    // named the lowest.
    ASSERT_TRUE(rows[1].EnergyHartree.has_value());
    EnsembleShortfall shortfall;
    shortfall.LeftOut = 1;
    shortfall.LowestLeftOutEnergy = rows[1].EnergyHartree;
    const std::optional<EnsembleReport> report = ReportEnsemble(members, {1, 3}, 500, shortfall);
    ASSERT_TRUE(report.has_value());
    QStringList lines;
    for (const std::string& line : EnsembleReportLines(*report, '.'))
        lines << QString::fromStdString(line);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(
        lines[1],
        "Partial ensemble: 1 structure could not be measured and is left out of this summary");
    EXPECT_TRUE(lines[2].startsWith("Boltzmann-weighted Sigma at 500 K = "))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(" (of the structures measured)")) << lines[2].toStdString();
    EXPECT_EQ(Form->Ensemble->Summary->text(), lines.join(u'\n'));
    EXPECT_EQ(MemoLines().mid(MemoLines().size() - 4),
              QStringList{"Structure 2 was not measured: " + rows[1].Failure} + lines);
    EXPECT_EQ(rows[0].Weight, report->Summary.Weights[0]);
    EXPECT_EQ(rows[2].Weight, report->Summary.Weights[1]);
    EXPECT_FALSE(rows[1].Weight.has_value());
}

struct TemperatureCase {
    const char* Name;
    const char* Text;
};

class BoltzmannTemperature : public EnsembleTest,
                             public ::testing::WithParamInterface<TemperatureCase> {};

// A value the command line refuses is refused with its words, before any structure is measured.
TEST_P(BoltzmannTemperature, RefusedAsTheCommandLineRefusesIt) {
    const int lines = MemoLines().size();
    Form->edBoltzmann->setText(GetParam().Text);
    Form->btnEnsemble->click();
    const std::string body = CommandLineRefusal("boltzmann-temperature", GetParam().Text);
    EXPECT_EQ(Errors,
              QStringList{QString::fromStdString(WithFullStop("Boltzmann T (K): " + body))});
    EXPECT_TRUE(Form->Ensemble->Rows().empty());
    EXPECT_EQ(MemoLines().size(), lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoltzmannTemperature,
                         ::testing::Values(TemperatureCase{"Zero", "0"},
                                           TemperatureCase{"Negative", "-5"},
                                           TemperatureCase{"TooHot", "2e6"},
                                           TemperatureCase{"NoNumber", "warm"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(BoltzmannTemperatureRange, IsTheCommandLinesRange) {
    EXPECT_EQ(CommandLineRefusal("boltzmann-temperature", "-5"),
              "-5 is outside the range above 0 to 1000000 K");
}

}  // namespace
}  // namespace kestrane::testing
