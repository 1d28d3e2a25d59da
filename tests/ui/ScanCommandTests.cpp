// Commands that arrive while a scan yields to the event loop, and the sliders' notifications.

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include "IntSpinEdit.h"
#include "PictureView.h"
#include "UiTestSupport.h"

namespace kestrane::testing {
namespace {

class ScanTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open(UiData("water.log"));
        ASSERT_TRUE(Errors.isEmpty());
        Form->NumberStep->SetText("100");  // the coarsest grid keeps the scans short
    }

    // Runs `action` at the given yield of the scans that follow (counted from 1).
    void AtYield(int yield, std::function<void()> action) {
        yields_ = 0;
        Form->OnYield = [this, yield, action] {
            ++yields_;
            ++YieldsSeen;
            if (yields_ == yield) action();
        };
    }

    int YieldsSeen = 0;

  private:
    int yields_ = 0;
};

TEST_F(ScanTest, StopEndsTheScanAtItsNextYield) {
    Form->seNumAngles->SetText("9");
    AtYield(3, [this] { Form->Stop1->click(); });
    Form->Button2->click();
    EXPECT_EQ(Form->State.CompletedOrientations, 2);
    EXPECT_EQ(LogLines().size(), 3);  // header and the two measured orientations
    ASSERT_EQ(SummaryLines().size(), 1);
    EXPECT_TRUE(
        SummaryLines()[0].startsWith("Steps: 9,  rGas = 1.2,  Alpha = 0.000,  Beta = 1.047"))
        << SummaryLines()[0].toStdString();
}

struct StopCase {
    const char* Name;
    const char* Angles;  // "Number of angles"; AngleSteps^2 orientations make a whole scan
    int StopAtYield;     // 0: not stopped
    QStringList After;   // the lines after the summary
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.Name;
}

class StoppedScans : public ScanTest, public ::testing::WithParamInterface<StopCase> {};

// The summary line names the requested count, which reads as a complete result: the line after
// it says how far a stopped scan got.
TEST_P(StoppedScans, SayHowManyOrientationsWereMeasured) {
    const StopCase& c = GetParam();
    Form->seNumAngles->SetText(c.Angles);
    if (c.StopAtYield > 0) AtYield(c.StopAtYield, [this] { Form->Stop1->click(); });
    Form->Button2->click();
    const QStringList lines = MemoLines();
    qsizetype summary = lines.size() - 1;
    while (summary >= 0 && !lines[summary].startsWith("Steps: ")) --summary;
    ASSERT_GE(summary, 0);
    EXPECT_TRUE(lines[summary].startsWith(QStringLiteral("Steps: ") + c.Angles + ","));
    EXPECT_EQ(lines.mid(summary + 1), c.After);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, StoppedScans,
    ::testing::Values(StopCase{"Whole", "9", 0, {}},
                      StopCase{
                          "StoppedInTheFirstRow", "9", 3, {"Stopped after 2 of 9 orientations."}},
                      // 10 angles make 3 x 3 orientations.
                      StopCase{"RoundedCount", "10", 5, {"Stopped after 4 of 9 orientations."}},
                      StopCase{"StoppedBeforeAny", "5", 1, {"Stopped after 0 of 4 orientations."}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScanTest, CalculateSigmaDuringAScanRunsAfterTheScanHasStopped) {
    Form->seNumAngles->SetText("9");
    AtYield(2, [this] {
        Form->seNumAngles->SetText("4");
        Form->Button2->click();
        EXPECT_TRUE(Form->ScanRunning());
    });
    Form->Button2->click();
    // The first scan stopped after one orientation and summed up; the second ran whole after it.
    const QStringList summaries = SummaryLines();
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_TRUE(summaries[0].startsWith("Steps: 9,  rGas = 1.2,  Alpha = 0.000,  Beta = 0.000"));
    const QStringList lines = MemoLines();
    EXPECT_EQ(lines.mid(lines.indexOf(summaries[0]) + 1),
              (QStringList{"Stopped after 1 of 9 orientations.", summaries[1]}));
    EXPECT_TRUE(summaries[1].startsWith("Steps: 4,  rGas = 1.2,  Alpha = 1.571,  Beta = 1.571"));
    EXPECT_EQ(Form->State.CompletedOrientations, 4);
    EXPECT_EQ(LogLines().size(), 5);
    EXPECT_FALSE(Form->ScanRunning());
}

TEST_F(ScanTest, OpenDuringAScanRunsAfterTheScanHasStopped) {
    Form->seNumAngles->SetText("100");
    int chooseCalls = 0;
    Form->ChooseFile = [&] {
        ++chooseCalls;
        EXPECT_FALSE(Form->ScanRunning());  // the file dialog comes only after the scan
        return UiData("methanol.out");
    };
    AtYield(2, [this] { Form->Open1->trigger(); });
    Form->Button2->click();
    EXPECT_EQ(chooseCalls, 1);
    EXPECT_EQ(Form->State.AtomCount, 6);
    EXPECT_EQ(Form->windowTitle(), "Kestrane - " + UiData("methanol.out"));
    ASSERT_EQ(SummaryLines().size(), 1);
    EXPECT_EQ(MemoLines().mid(MemoLines().size() - 2),
              (QStringList{UiData("methanol.out"), "6 atoms (C 1, H 4, O 1)"}));
    EXPECT_EQ(LogLines().size(), 2);  // the one orientation of the Open
}

// The running scan reads the sliders afresh, so a slider moved during it starts no scan of its own.
TEST_F(ScanTest, ASliderMovedDuringAScanIsFollowedByTheRunningScan) {
    Form->seNumAngles->SetText("4");
    AtYield(2, [this] { Form->TrackBar2->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    Form->Button2->click();
    EXPECT_EQ(YieldsSeen, 4);
    EXPECT_EQ(Form->State.CompletedOrientations, 4);
    const QStringList summaries = SummaryLines();
    ASSERT_EQ(summaries.size(), 1);
    // The last orientation's Alpha: one degree plus half a turn's second step.
    EXPECT_TRUE(summaries[0].startsWith("Steps: 4,  rGas = 1.2,  Alpha = 1.588,  Beta = 1.571"))
        << summaries[0].toStdString();
    EXPECT_EQ(Form->TrackBar2->value(), 1);
}

TEST_F(ScanTest, ClosingTheWindowDuringAScanStopsItAndClosesAtOnce) {
    Form->seNumAngles->SetText("10000");
    AtYield(2, [this] {
        Form->Button2->click();  // waiting for the scan's end when the window closes
        Form->close();
        EXPECT_FALSE(Form->isVisible());
    });
    Form->Button2->click();
    EXPECT_EQ(Form->State.CompletedOrientations, 1);
    EXPECT_EQ(YieldsSeen, 101);  // each remaining row of the grid only yields once
    EXPECT_EQ(SummaryLines().size(), 1);
    EXPECT_FALSE(Form->ScanRunning());
}

struct SliderCase {
    const char* Name;
    std::function<void(QSlider*)> Act;
    int SummaryLines;
    const char* LastAlpha;
};

class SliderNotifications : public ScanTest, public ::testing::WithParamInterface<SliderCase> {};

// One one-orientation scan, with its summary line, per notification of a user action.
TEST_P(SliderNotifications, EachNotificationScansOnce) {
    const int before = SummaryLines().size();
    GetParam().Act(Form->TrackBar2);
    const QStringList summaries = SummaryLines();
    ASSERT_EQ(summaries.size() - before, GetParam().SummaryLines);
    EXPECT_TRUE(summaries.last().startsWith(QStringLiteral("Steps: 1,  rGas = 1.2,  Alpha = ") +
                                            GetParam().LastAlpha))
        << summaries.last().toStdString();
    EXPECT_EQ(Form->State.OrientationCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, SliderNotifications,
    ::testing::Values(SliderCase{"ArrowKey", [](QSlider* s) { QTest::keyClick(s, Qt::Key_Right); },
                                 1, "0.017"},
                      SliderCase{"PageKeyTwice",
                                 [](QSlider* s) {
                                     QTest::keyClick(s, Qt::Key_PageUp);
                                     QTest::keyClick(s, Qt::Key_PageUp);
                                 },
                                 2, "1.571"},
                      SliderCase{"ArrowAtTheEndStillNotifies",
                                 [](QSlider* s) {
                                     s->setValue(360);  // not a user action: no scan
                                     QTest::keyClick(s, Qt::Key_Right);
                                 },
                                 1, "6.283"},
                      SliderCase{"DragStepsAndRelease",
                                 [](QSlider* s) {
                                     s->setSliderDown(true);
                                     s->setSliderPosition(10);
                                     s->setSliderPosition(20);
                                     s->setSliderDown(false);
                                 },
                                 3, "0.349"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScanTest, TheRadiusSliderRedrawsWithoutASummary) {
    const QImage before = Form->Image1->Picture();
    const int lines = MemoLines().size();
    QTest::keyClick(Form->TrackBar3, Qt::Key_PageUp);
    EXPECT_EQ(MemoLines().size(), lines);
    auto coloured = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    };
    EXPECT_GT(coloured(Form->Image1->Picture()), coloured(before));
}

}  // namespace
}  // namespace kestrane::testing

namespace kestrane::testing {
namespace {

TEST_F(WindowTest, AGridTooCoarseForTheMoleculeIsSaidAfterTheSummary) {
    OpenXyz(UiData("far_apart.xyz"), &TForm2::RadioButton1);
    ASSERT_TRUE(Errors.isEmpty());
    Form->seNumAngles->SetText("1");
    Form->Button2->click();
    const QStringList lines = MemoLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("Steps: 1,")) << lines.join('\n').toStdString();
    // The command line's warning, as a sentence.
    EXPECT_TRUE(lines.last().startsWith("The grid is too coarse for this molecule (a cell is "))
        << lines.last().toStdString();
    EXPECT_TRUE(lines.last().endsWith("; use the averaging over the sphere with the exact area."))
        << lines.last().toStdString();

    // Water on the default grid is measured well: nothing more is said.
    Open(UiData("water.log"));
    Form->Button2->click();
    EXPECT_TRUE(MemoLines().last().startsWith("Steps: 1,  rGas = 1.2,"))
        << MemoLines().last().toStdString();
}

}  // namespace
}  // namespace kestrane::testing
