// Ensembles in the window: stepping through the structures of a file, the ensemble's table and
// summary, its clipboard and CSV forms.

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
        settings.Area = AreaKind::Exact;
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
    EXPECT_TRUE(Form->Ensemble->Summary->text().startsWith("3 of 3 structures: mean "))
        << Form->Ensemble->Summary->text().toStdString();
    EXPECT_EQ(MemoLines().last(), "Ensemble: " + Form->Ensemble->Summary->text());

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
    EXPECT_EQ(copied[1].split(u'\t')[3], QString::number(expected[0], 'f', 3));

    QTemporaryDir folder;
    const QString csv = folder.filePath("ensemble.csv");
    Form->Ensemble->ChooseCsvFile = [csv] { return csv; };
    Form->Ensemble->SaveButton->click();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // The title holds a comma and is quoted.
    EXPECT_TRUE(lines[2].startsWith("2,\"water, three conformers\",," +
                                    QString::number(expected[1], 'f', 3) + ","))
        << lines[2].toStdString();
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
    EXPECT_EQ(EnsembleCsv(rows),
              QString::fromUtf8("Structure,Title,Energy (hartree),Sigma (\u00c5\u00b2),Standard "
                                "error,Boltzmann weight,Note\r\n"
                                "1,\"conformer, \"\"a\"\"\",-76.500000,12.250,0.125,0.7500,\r\n"
                                "2,b,,,,,no atoms.\r\n"));
    // A decimal comma in the tab-separated form, never in the CSV.
    EXPECT_TRUE(EnsembleTabText(rows, ',').contains("\t12,250\t0,125\t0,7500\t"));
}

TEST(EnsembleText, SummaryNamesTheStructuresByTheirNumbers) {
    EnsembleSummary summary;
    summary.Count = 2;
    summary.Mean = 11;
    summary.StandardDeviation = 1.5;
    summary.Minimum = 10;
    summary.Maximum = 12;
    summary.MinimumIndex = 1;
    summary.MaximumIndex = 0;
    summary.LowestEnergyIndex = 1;
    summary.BoltzmannMean = 10.25;
    EXPECT_EQ(EnsembleSummaryText(summary, {4, 7}, 5, '.'),
              QString::fromUtf8("2 of 5 structures: mean 11.000, sd 1.500, min 10.000 (#7), max "
                                "12.000 (#4); lowest energy #7; Boltzmann mean at 298.15 K 10.250 "
                                "\u00c5\u00b2"));
}

}  // namespace
}  // namespace kestrane::testing
