#include "engine/OrientationScan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/MoleculePicture.h"
#include "engine/OrientationMeasurement.h"
#include "engine/ProjectionGrid.h"
#include "engine/ScanTexts.h"
#include "engine/WorkerPool.h"

namespace kestrane {
namespace {

// Orientations measured ahead per thread between two looks at the stop flag.
constexpr std::size_t AheadPerThread = 64;

// The comma-separated record of the scan. Every failure is ignored. While the view may change the
// file is opened for every row, as a scan started in between replaces it; otherwise it stays open.
class OrientationLog {
  public:
    OrientationLog(std::string path, bool keepOpen) : path_(std::move(path)), keepOpen_(keepOpen) {}
    ~OrientationLog() { Close(); }
    OrientationLog(const OrientationLog&) = delete;
    OrientationLog& operator=(const OrientationLog&) = delete;

    void Start() {
        if (path_.empty()) return;
        file_ = std::fopen(path_.c_str(), "wb");
        Write(OrientationLogHeader);
    }

    void Append(const std::string& row) {
        if (path_.empty()) return;
        if (!file_) file_ = std::fopen(path_.c_str(), "ab");
        Write(row);
    }

  private:
    void Write(const std::string& line) {
        if (file_) {
            std::fputs(line.c_str(), file_);
            std::fputs("\r\n", file_);
        }
        if (!keepOpen_) Close();
    }

    void Close() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    std::string path_;
    bool keepOpen_;
    std::FILE* file_ = nullptr;
};

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// The sample coordinates for the grid currently in the state, rebuilt when it changes.
class SampleCache {
  public:
    std::span<const double> For(double frameWidth, double gridStep) {
        if (!valid_ || Bits(frameWidth) != frameBits_ || Bits(gridStep) != stepBits_) {
            samples_ = SampleCoordinates(frameWidth, gridStep);
            frameBits_ = Bits(frameWidth);
            stepBits_ = Bits(gridStep);
            valid_ = true;
        }
        return samples_;
    }

  private:
    std::vector<double> samples_;
    std::uint64_t frameBits_ = 0, stepBits_ = 0;
    bool valid_ = false;
};

// Counts of orientations measured ahead on several threads, for hosts whose view cannot change.
// Each batch remembers what it was measured with; an orientation asked for under other
// conditions is not served from it.
class MeasureAhead {
  public:
    explicit MeasureAhead(int threads)
        : pool_(threads), meters_(static_cast<std::size_t>(pool_.Size())) {}

    std::optional<std::int64_t> Count(std::size_t index, int alphaDegrees, int betaDegrees,
                                      const MoleculeState& state) const {
        if (index < first_ || index >= first_ + counts_.size()) return std::nullopt;
        if (alphaDegrees != alphaDegrees_ || betaDegrees != betaDegrees_) return std::nullopt;
        if (state.AtomCount != atomCount_ || Bits(state.FrameWidth) != frameBits_ ||
            Bits(state.GridStep) != stepBits_)
            return std::nullopt;
        return counts_[index - first_];
    }

    void Measure(std::size_t first, std::size_t total, int angleSteps, int alphaDegrees,
                 int betaDegrees, const MoleculeState& state, std::span<const double> samples) {
        first_ = first;
        alphaDegrees_ = alphaDegrees;
        betaDegrees_ = betaDegrees;
        atomCount_ = state.AtomCount;
        frameBits_ = Bits(state.FrameWidth);
        stepBits_ = Bits(state.GridStep);
        AtomsForMeasurement(state, atoms_);
        const std::size_t size =
            std::min(total - first, AheadPerThread * static_cast<std::size_t>(pool_.Size()));
        counts_.assign(size, 0);
        const auto steps = static_cast<std::size_t>(angleSteps);
        pool_.Run(size, [&](std::size_t offset, int worker) {
            const std::size_t index = first + offset;
            const Orientation orientation{
                OrientationAngle(alphaDegrees, static_cast<int>(index / steps), angleSteps),
                OrientationAngle(betaDegrees, static_cast<int>(index % steps), angleSteps)};
            counts_[offset] = meters_[static_cast<std::size_t>(worker)].CountCovered(
                atoms_, samples, orientation);
        });
    }

  private:
    WorkerPool pool_;
    std::vector<OrientationMeter> meters_;
    MeasuredAtoms atoms_;
    std::vector<std::int64_t> counts_;
    std::size_t first_ = 0;
    int alphaDegrees_ = 0, betaDegrees_ = 0, atomCount_ = 0;
    std::uint64_t frameBits_ = 0, stepBits_ = 0;
};

}  // namespace

int AngleStepsFor(int orientationCount) {
    if (orientationCount <= 0) return 0;
    return static_cast<int>(std::nearbyint(std::sqrt(static_cast<long double>(orientationCount))));
}

void ScanOrientations(MoleculeState& state, ScanHost& host, const ScanSettings& settings) {
    state.SigmaSum = 0.0;
    state.CompletedOrientations = 0;
    state.GridSteps = host.GridStepsValue();
    const ProjectionGrid grid = MakeProjectionGrid(ProjectionFrameWidth(state), state.GridSteps);
    state.FrameWidth = grid.FrameWidth;
    state.GridStep = grid.GridStep;
    state.CellArea = grid.CellArea;

    // The loop state below is this scan's own: a scan started from ProcessPendingEvents has its
    // own, and everything read from the state is read again after each yield.
    const PictureValues picture =
        ComputePictureValues(host.PictureWidth(), state.FrameWidth, host.RadiusSliderPosition());
    host.SetScaleText(ScaleText(state.FrameWidth, settings.DecimalSeparator));

    const bool fixedView = host.ViewIsFixed();
    OrientationLog log(settings.LogPath, fixedView);
    log.Start();
    state.StopRequested = false;

    const int angleSteps = AngleStepsFor(state.OrientationCount);
    const std::size_t total =
        static_cast<std::size_t>(angleSteps) * static_cast<std::size_t>(angleSteps);
    std::unique_ptr<MeasureAhead> ahead;
    if (fixedView && settings.Threads > 1 && total > 1)
        ahead = std::make_unique<MeasureAhead>(settings.Threads);

    SampleCache samples;
    CellAreaSums areaSums;
    OrientationMeter meter;
    MeasuredAtoms atoms;
    std::vector<double> radii;
    std::vector<Color> colors;
    int step = 0;
    double alpha = 0.0, beta = 0.0;
    for (int k = 1; k <= angleSteps; ++k) {
        for (int j = 1; j <= angleSteps; ++j) {
            ++step;
            host.ProcessPendingEvents();
            if (state.StopRequested) break;

            const int betaDegrees = host.BetaSliderDegrees();
            const int alphaDegrees = host.AlphaSliderDegrees();
            beta = OrientationAngle(betaDegrees, j - 1, angleSteps);
            alpha = OrientationAngle(alphaDegrees, k - 1, angleSteps);
            const Orientation orientation{alpha, beta};
            const std::span<const double> sampleSpan =
                samples.For(state.FrameWidth, state.GridStep);
            const std::size_t index = static_cast<std::size_t>(k - 1) * angleSteps + (j - 1);

            std::optional<std::int64_t> count;
            if (ahead) {
                count = ahead->Count(index, alphaDegrees, betaDegrees, state);
                if (!count) {
                    ahead->Measure(index, total, angleSteps, alphaDegrees, betaDegrees, state,
                                   sampleSpan);
                    count = ahead->Count(index, alphaDegrees, betaDegrees, state);
                }
            }

            const bool showPicture = host.ShowPicture();
            if (showPicture || !count) {
                AtomsForMeasurement(state, atoms);
                const TurnedAtoms& turned = meter.Turn(atoms, orientation);
                if (showPicture) {
                    CopyPadded(state.CollisionRadius, atoms.X.size(), radii);
                    CopyPadded(state.AtomColor, atoms.X.size(), colors);
                    host.PaintMolecule(TurnedMolecule{turned.X, turned.Y, turned.Z, radii, colors,
                                                      state.FrameWidth},
                                       picture);
                }
                if (!count) count = meter.CountTurned(atoms, sampleSpan);
            }

            state.OrientationSigma = areaSums.SumOf(state.CellArea, *count);
            state.SigmaSum = static_cast<double>(static_cast<long double>(state.SigmaSum) +
                                                 state.OrientationSigma);
            state.CompletedOrientations += 1;
            state.MeanSigma = static_cast<double>(static_cast<long double>(state.SigmaSum) /
                                                  state.CompletedOrientations);

            host.SetProgressText(
                ProgressText(step, alpha, beta, state.OrientationSigma, settings.DecimalSeparator));
            log.Append(OrientationLogRow(state.CompletedOrientations, alpha, beta,
                                         state.OrientationSigma, state.MeanSigma));
        }
    }

    if (settings.AddSummary)
        host.AppendResultsLine(SummaryLine(state.OrientationCount, state.GasRadius, alpha, beta,
                                           state.MeanSigma, settings.DecimalSeparator));
}

}  // namespace kestrane
