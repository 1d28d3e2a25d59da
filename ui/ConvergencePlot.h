#pragma once
// The live convergence plot: the area of each orientation as points, and the running mean with
// its standard-error band as a line. Data arrive as fast as the scan gives them; the chart is
// rebuilt at most once per refresh interval, so that drawing never holds the scan back.

#include <QChartView>
#include <QString>
#include <functional>
#include <span>
#include <vector>

class QAreaSeries;
class QLineSeries;
class QMenu;
class QScatterSeries;
class QValueAxis;

namespace kestrane {

class ConvergencePlot : public QChartView {
    Q_OBJECT
  public:
    explicit ConvergencePlot(QWidget* parent = nullptr);

    // Seam: the file to save the plot to, for a filter such as "PNG image (*.png)"; empty:
    // cancelled. Defaults to the save dialog.
    std::function<QString(const QString& filter)> ChooseSaveFile;
    // Told where a save failed.
    std::function<void(const QString&)> ShowError;

    void Clear();
    // Replaces the points by these areas, numbered from 1 (a finished set of directions).
    void SetAreas(std::span<const double> areas);
    // Adds one area after the others (an orientation of the Alpha/Beta grid).
    void AppendArea(double area);
    // Adds a point of the mean line at `orientations`; a NaN error draws no band there.
    void AddEstimate(double orientations, double mean, double standardError);

    // Rebuilds the chart now rather than at the next refresh.
    void Flush();
    int RefreshIntervalMs = 100;
    // Points drawn at most: a larger set is shown by every n-th area.
    std::size_t MostPointsDrawn = 1500;

    std::size_t AreaCount() const { return areas_.size(); }
    std::size_t EstimateCount() const { return estimates_.size(); }
    int Refreshes() const { return refreshes_; }

    QScatterSeries* AreaSeries;
    QLineSeries* MeanSeries;
    QAreaSeries* BandSeries;
    QMenu* ContextMenu;

    bool SaveAsPng(const QString& path);
    bool SaveAsSvg(const QString& path);
    void CopyToClipboard();

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Estimate {
        double At, Mean, Error;
    };
    void ScheduleRefresh();
    void Rebuild();
    void RebuildSeries();
    void SaveWith(const QString& filter, bool (ConvergencePlot::*save)(const QString&));

    std::vector<double> areas_;
    std::vector<Estimate> estimates_;
    QLineSeries *upper_, *lower_;
    QValueAxis *axisX_, *axisY_;
    bool refreshPending_ = false;
    double rebuildMs_ = 0.0, paintMs_ = 0.0;  // what the last refresh cost
    int refreshes_ = 0;
};

}  // namespace kestrane
