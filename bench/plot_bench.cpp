// What the live convergence plot costs a scan: the window's "Calculate sigma" on a real molecule,
// with the plot fed and refreshed as the scan runs and with its updates cut off, best of a few
// runs each, printed as a ratio. Offscreen; run: build/kestrane_plot_bench [FILE]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>

#include "ConvergencePlot.h"
#include "IntSpinEdit.h"
#include "MainForm.h"

namespace {

// Milliseconds of the best of `runs` calculations.
double BestOf(kestrane::TForm1& form, int runs) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.Button2->click();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kestrane::KeepClassicNumericLocale();
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(KESTRANE_SHARED_DATA "/bench/naph.xyz");
    kestrane::TForm1 form('.');
    form.OrientationLogPath = QStringLiteral("/dev/null");
    form.ShowError = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    };
    form.show();
    if (!form.OpenFileGuessingLayout(file)) return 1;

    struct Case {
        const char* Name;
        int Averaging;
        bool PlotShown;  // the plot's tab in front during the scan
        const char* Angles;
        const char* Precision;
    };
    const Case cases[] = {{"grid, picture shown", 0, false, "2500", "0.1"},
                          {"grid, plot shown", 0, true, "2500", "0.1"},
                          {"sphere, 0.02 %", 1, true, "100", "0.02"}};
    std::printf("%-28s %12s %12s %8s\n", "scan", "plot (ms)", "no plot (ms)", "ratio");
    for (const Case& c : cases) {
        form.cbAveraging->setCurrentIndex(c.Averaging);
        form.PictureTabs->setCurrentIndex(c.PlotShown ? 1 : 0);
        form.seNumAngles->SetText(c.Angles);
        form.edPrecision->setText(c.Precision);
        form.NumberStep->SetText("100");
        form.Plot->RefreshIntervalMs = 100;
        form.Plot->setUpdatesEnabled(true);
        const double withPlot = BestOf(form, 3);
        // Without: the plot's refreshes never come within a scan, and nothing is drawn.
        form.Plot->RefreshIntervalMs = 1 << 30;
        form.Plot->setUpdatesEnabled(false);
        const double withoutPlot = BestOf(form, 3);
        std::printf("%-28s %12.1f %12.1f %8.3f\n", c.Name, withPlot, withoutPlot,
                    withPlot / withoutPlot);
    }
    return 0;
}
