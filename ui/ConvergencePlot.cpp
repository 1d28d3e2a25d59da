/*
 * Collects areas and running estimates in two vectors and redraws the chart from them in full. The
 * data calls only store values and ask for a refresh; one pending flag merges the requests that
 * come before the next rebuild. A one-shot timer, a show event, a flush or a clear then runs the
 * rebuild, which lowers the flag. The measured cost of rebuilding and painting sets the delay of
 * later refreshes. Saving and copying flush first, so that a picture includes data still waiting.
 */
#include "ConvergencePlot.h"

#include <QAreaSeries>
#include <QChart>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace kestrane {

ConvergencePlot::ConvergencePlot(QWidget* parent) : QChartView(parent) {
    setObjectName("ConvergencePlot");
    setRenderHint(QPainter::Antialiasing);
    auto* chart = new QChart;
    chart->setTitle("Convergence of the cross-section");
    chart->legend()->setAlignment(Qt::AlignBottom);

    AreaSeries = new QScatterSeries;
    AreaSeries->setName("Area of each orientation");
    AreaSeries->setMarkerSize(4);
    AreaSeries->setColor(QColor(70, 110, 200, 120));
    AreaSeries->setBorderColor(Qt::transparent);
    upper_ = new QLineSeries;
    lower_ = new QLineSeries;
    BandSeries = new QAreaSeries(upper_, lower_);
    BandSeries->setName("\u00b1 standard error");
    BandSeries->setColor(QColor(230, 120, 40, 70));
    BandSeries->setBorderColor(Qt::transparent);
    MeanSeries = new QLineSeries;
    MeanSeries->setName("Mean");
    MeanSeries->setPen(QPen(QColor(200, 70, 20), 2));
    // The series go in from back to front: points, then the band, then the mean line on top. The
    // two edge lines are not added themselves, since the area series draws them.
    for (QAbstractSeries* series :
         std::initializer_list<QAbstractSeries*>{AreaSeries, BandSeries, MeanSeries})
        chart->addSeries(series);

    axisX_ = new QValueAxis;
    axisX_->setTitleText("Orientations");
    axisX_->setLabelFormat("%.0f");
    axisY_ = new QValueAxis;
    axisY_->setTitleText(QString::fromUtf8("Area (\u00c5\u00b2)"));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    // A series can be attached to an axis only once both belong to the chart, so this loop follows
    // the addSeries and addAxis calls.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }
    setChart(chart);

    ContextMenu = new QMenu(this);
    ContextMenu->setObjectName("PlotMenu");
    connect(ContextMenu->addAction("Copy"), &QAction::triggered, this,
            &ConvergencePlot::CopyToClipboard);
    connect(ContextMenu->addAction("Save as PNG..."), &QAction::triggered, this,
            [this] { SaveWith("PNG image (*.png)", &ConvergencePlot::SaveAsPng); });
    connect(ContextMenu->addAction("Save as SVG..."), &QAction::triggered, this,
            [this] { SaveWith("SVG drawing (*.svg)", &ConvergencePlot::SaveAsSvg); });
    // Without this policy the widget does not emit customContextMenuRequested and the menu would
    // not open.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ContextMenu->popup(mapToGlobal(at)); });

    ChooseSaveFile = [this](const QString& filter) {
        return QFileDialog::getSaveFileName(this, "Save the plot", QString(), filter);
    };
    // Has to come last, because the rebuild it runs uses the series and axes created above.
    Clear();
}

void ConvergencePlot::Clear() {
    areas_.clear();
    estimates_.clear();
    Rebuild();
}

void ConvergencePlot::SetAreas(std::span<const double> areas) {
    areas_.assign(areas.begin(), areas.end());
    ScheduleRefresh();
}

void ConvergencePlot::AppendArea(double area) {
    areas_.push_back(area);
    ScheduleRefresh();
}

void ConvergencePlot::AddEstimate(double orientations, double mean, double standardError) {
    estimates_.push_back({orientations, mean, standardError});
    ScheduleRefresh();
}

// Catches up on data that came while the plot was hidden. The timer leaves the flag raised in that
// case and ScheduleRefresh starts no further timer, so without this call the plot would stay
// stale.
void ConvergencePlot::showEvent(QShowEvent* event) {
    QChartView::showEvent(event);
    if (refreshPending_) Rebuild();
}

void ConvergencePlot::Flush() {
    Rebuild();
}

void ConvergencePlot::ScheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    // The interval grows with what a refresh costs (rebuilding and painting), so that drawing
    // takes at most about 4 % of the scan's time however many points there are.
    const int interval =
        std::max(RefreshIntervalMs, static_cast<int>(25 * (rebuildMs_ + paintMs_)));
    // Passing this as the context drops the call if the plot is destroyed before the timer fires.
    // The flag is tested again because a flush or clear may have rebuilt the chart in the
    // meantime.
    QTimer::singleShot(interval, this, [this] {
        // A hidden plot (another tab is shown) is rebuilt when it is shown.
        if (refreshPending_ && isVisible()) Rebuild();
    });
}

// Painting happens after the rebuild, in its own event, so its cost is measured separately and
// used when the next refresh is scheduled.
void ConvergencePlot::paintEvent(QPaintEvent* event) {
    QElapsedTimer timer;
    timer.start();
    QChartView::paintEvent(event);
    paintMs_ = timer.nsecsElapsed() / 1e6;
}

void ConvergencePlot::Rebuild() {
    QElapsedTimer timer;
    timer.start();
    RebuildSeries();
    rebuildMs_ = timer.nsecsElapsed() / 1e6;
}

void ConvergencePlot::RebuildSeries() {
    refreshPending_ = false;
    ++refreshes_;
    double low = INFINITY, high = -INFINITY, last = 1;
    // NaN and infinite values are left out of the vertical range, which they would otherwise make
    // unusable.
    const auto widen = [&](double y) {
        if (!std::isfinite(y)) return;
        low = std::min(low, y);
        high = std::max(high, y);
    };
    // The stride rounds up so that the limit holds: with a limit of 1500, 1499 areas are all
    // drawn, 1500 give stride 2 and 750 points, and 3000 give stride 3 and 1000 points.
    // MostPointsDrawn is a divisor and must not be 0.
    const std::size_t stride = std::max<std::size_t>(1, areas_.size() / MostPointsDrawn + 1);
    QList<QPointF> points;
    for (std::size_t i = 0; i < areas_.size(); i += stride) {
        points.append(QPointF(double(i + 1), areas_[i]));
        widen(areas_[i]);
    }
    last = std::max<double>(last, double(areas_.size()));
    AreaSeries->replace(points);

    const std::size_t lineStride =
        std::max<std::size_t>(1, estimates_.size() / MostPointsDrawn + 1);
    QList<QPointF> means, uppers, lowers;
    for (std::size_t i = 0; i < estimates_.size(); ++i) {
        // The last estimate is always drawn: it is the figure the scan stands at.
        if (i % lineStride != 0 && i + 1 != estimates_.size()) continue;
        const Estimate& e = estimates_[i];
        // An estimate with an error is that of a whole set of directions: it holds from the set
        // before it to its own count, so the line steps as the sets grow.
        const bool ofSet = std::isfinite(e.Error);
        // Taken from the neighbour in the full list, even if thinning skipped it. Sets ending at
        // 100 and 200 with means 50 and 52 give the points (0,50), (100,50), (100,52), (200,52),
        // which draw as a step.
        const double from = i == 0 ? 0.0 : estimates_[i - 1].At;
        if (ofSet) means.append(QPointF(from, e.Mean));
        means.append(QPointF(e.At, e.Mean));
        widen(e.Mean);
        last = std::max(last, e.At);
        if (ofSet) {
            uppers.append(QPointF(from, e.Mean + e.Error));
            lowers.append(QPointF(from, e.Mean - e.Error));
            uppers.append(QPointF(e.At, e.Mean + e.Error));
            lowers.append(QPointF(e.At, e.Mean - e.Error));
            widen(e.Mean + e.Error);
            widen(e.Mean - e.Error);
        }
    }
    MeanSeries->replace(means);
    upper_->replace(uppers);
    lower_->replace(lowers);
    // Estimates without an error leave the edges empty, and the band is then hidden.
    BandSeries->setVisible(!uppers.isEmpty());

    // Nothing to show yet (a run that has just started): no axes, rather than a 0 to 1 frame
    // whose whole-number labels repeat.
    const bool empty = areas_.empty() && estimates_.empty();
    axisX_->setVisible(!empty);
    axisY_->setVisible(!empty);
    axisX_->setRange(0, last);
    // Orientations are counted: the ticks fall on whole numbers, about five of them.
    const double rough = last / 5.0;
    // The power of ten at or below the rough spacing, and at least 1. With last = 1000 the rough
    // spacing is 200 and the power 100, so step 2 is the first that reaches it and the ticks stand
    // 200 apart. With last = 1300 the rough spacing is 260 and step 5 gives 500.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(rough, 1.0))));
    double interval = power;
    for (const double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= rough) {
            interval = step * power;
            break;
        }
    axisX_->setTickType(QValueAxis::TicksDynamic);
    axisX_->setTickAnchor(0);
    axisX_->setTickInterval(std::max(1.0, interval));
    if (low <= high) {
        // Five percent of the spread on each side. The second term keeps the range open when the
        // values are equal: a flat line at 200 gets a margin of about 0.02, and one at 0 still
        // gets 1e-9.
        const double margin = std::max((high - low) * 0.05, std::fabs(high) * 1e-4 + 1e-9);
        axisY_->setRange(low - margin, high + margin);
    } else {
        // Reached when no finite value was seen, so low and high still hold their infinities.
        axisY_->setRange(0, 1);
    }
}

bool ConvergencePlot::SaveAsPng(const QString& path) {
    Flush();
    return grab().save(path, "PNG");
}

bool ConvergencePlot::SaveAsSvg(const QString& path) {
    Flush();
    QSvgGenerator generator;
    generator.setFileName(path);
    // Size and view box both follow the widget, so the drawing keeps its on-screen proportions.
    generator.setSize(size());
    generator.setViewBox(rect());
    generator.setTitle("Convergence of the cross-section");
    // Declared after the generator so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    render(&painter);
    return painter.end();
}

void ConvergencePlot::CopyToClipboard() {
    Flush();
    QGuiApplication::clipboard()->setImage(grab().toImage());
}

void ConvergencePlot::SaveWith(const QString& filter,
                               bool (ConvergencePlot::*save)(const QString&)) {
    // Called without a test, so ChooseSaveFile must stay set, whereas ShowError may be left empty.
    const QString path = ChooseSaveFile(filter);
    if (path.isEmpty()) return;
    if (!(this->*save)(path) && ShowError) ShowError("Cannot save the plot to '" + path + "'.");
}

}  // namespace kestrane
