/*
 * Averages the projected area over a square grid of orientations. Frame, grid and picture scale
 * are fixed first; each pass then turns the atoms, paints them if wanted, counts covered grid
 * points and folds the area into a sum and mean kept in the state. Before every pass the host may
 * handle events, which can change the state or even run another scan, so atoms, grid and slider
 * angles are fetched again afterwards.
 */
#include "engine/OrientationScan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "engine/MoleculePicture.h"
#include "engine/OrientationMeasurement.h"
#include "engine/ProjectionGrid.h"
#include "engine/ScanTexts.h"

namespace kestrane {
namespace {

// The comma-separated record of the scan. Every failure is ignored. The file is opened for every
// row, as a scan started from the yield in between replaces it.
class OrientationLog {
  public:
    explicit OrientationLog(std::string path) : path_(std::move(path)) {}
    ~OrientationLog() { Close(); }
    OrientationLog(const OrientationLog&) = delete;
    OrientationLog& operator=(const OrientationLog&) = delete;

    void Start() {
        if (path_.empty()) return;
        // "wb" empties an earlier log, and binary mode keeps the explicit \r\n from being
        // translated.
        file_ = std::fopen(path_.c_str(), "wb");
        Write(OrientationLogHeader);
    }

    void Append(const std::string& row) {
        if (path_.empty()) return;
        if (!file_) file_ = std::fopen(path_.c_str(), "ab");
        Write(row);
    }

  private:
    // Closes after every line, so file_ is null whenever events run. If the open failed, the line
    // is dropped.
    void Write(const std::string& line) {
        if (file_) {
            std::fputs(line.c_str(), file_);
            std::fputs("\r\n", file_);
        }
        Close();
    }

    void Close() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    std::string path_;
    std::FILE* file_ = nullptr;
};

// Comparing bits lets a NaN equal itself: the NaN frame width of a molecule without atoms would
// otherwise force a rebuild on every call.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// The sample coordinates for the grid currently in the state, rebuilt when it changes.
class SampleCache {
  public:
    // The span views samples_ and holds only until a call with other values rebuilds it.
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

// The atoms as the state holds them now, moved by the frame's centre.
void PlacedAtoms(const MoleculeState& state, MeasuredAtoms& out) {
    AtomsForMeasurement(state, out);
    const auto shift = [](std::vector<double>& values, double centre) {
        if (centre != 0.0)
            for (double& value : values)
                value = static_cast<double>(static_cast<long double>(value) - centre);
    };
    shift(out.X, state.FrameCentreX);
    shift(out.Y, state.FrameCentreY);
    shift(out.Z, state.FrameCentreZ);
}

}  // namespace

// With no orientations to run, the sum and count end at 0 while MeanSigma keeps its previous
// value.
void ScanOrientations(MoleculeState& state, ScanHost& host, const ScanSettings& settings) {
    state.SigmaSum = 0.0;
    state.CompletedOrientations = 0;
    state.GridSteps = host.GridStepsValue();
    const FramePlacement placement = PlaceInFrame(state);
    // Kept in the state because PlacedAtoms subtracts the centre afresh for every orientation.
    state.FrameCentreX = placement.CentreX;
    state.FrameCentreY = placement.CentreY;
    state.FrameCentreZ = placement.CentreZ;
    const ProjectionGrid grid = MakeProjectionGrid(placement.FrameWidth, state.GridSteps);
    state.FrameWidth = grid.FrameWidth;
    state.GridStep = grid.GridStep;
    state.CellArea = grid.CellArea;

    // The loop state below is this scan's own: a scan started from ProcessPendingEvents has its
    // own, and everything read from the state is read again after each yield.
    const PictureValues picture =
        ComputePictureValues(host.PictureWidth(), state.FrameWidth, host.RadiusSliderPosition());
    host.SetScaleText(ScaleText(state.FrameWidth, settings.DecimalSeparator));

    OrientationLog log(settings.LogPath);
    log.Start();
    // Cleared after the setup calls to the host, so only a stop requested from the loop's yields
    // counts.
    state.StopRequested = false;

    // The scan makes angleSteps squared turns: 10 requested orientations give 3 steps, hence 9
    // turns.
    const int angleSteps = AngleStepsFor(state.OrientationCount);

    SampleCache samples;
    CellAreaSums areaSums;
    OrientationMeter meter;
    MeasuredAtoms atoms;
    std::vector<double> radii;
    std::vector<Color> colors;
    // The angles live outside the loops because the summary reports the last pair measured, or 0
    // and 0 if there was none.
    int step = 0;
    double alpha = 0.0, beta = 0.0;
    for (int k = 1; k <= angleSteps; ++k) {
        for (int j = 1; j <= angleSteps; ++j) {
            ++step;
            host.ProcessPendingEvents();
            // Tested straight after the yield, before anything is measured. The break leaves the
            // current row only; later rows meet the flag again while it stays set.
            if (state.StopRequested) break;

            // Read on every pass, so moving a slider during the scan shifts the orientations still
            // to come.
            const int betaDegrees = host.BetaSliderDegrees();
            const int alphaDegrees = host.AlphaSliderDegrees();
            beta = OrientationAngle(betaDegrees, j - 1, angleSteps);
            alpha = OrientationAngle(alphaDegrees, k - 1, angleSteps);
            const Orientation orientation{alpha, beta};

            PlacedAtoms(state, atoms);
            const TurnedAtoms& turned = meter.Turn(atoms, orientation);
            if (host.ShowPicture()) {
                // Padded to the number of turned atoms, since DiscsFarToNear stops at the shortest
                // array it is given.
                CopyPadded(state.CollisionRadius, atoms.X.size(), radii);
                CopyPadded(state.AtomColor, atoms.X.size(), colors);
                host.PaintMolecule(
                    TurnedMolecule{turned.X, turned.Y, turned.Z, radii, colors, state.FrameWidth},
                    picture);
            }
            const std::int64_t count =
                meter.CountTurned(atoms, samples.For(state.FrameWidth, state.GridStep));

            // The area is CellArea added count times with rounding at each addition, which can
            // differ in the last digits from a product. Keeping areaSums across passes lets those
            // partial sums be reused.
            state.OrientationSigma = areaSums.SumOf(state.CellArea, count);
            state.SigmaSum = static_cast<double>(static_cast<long double>(state.SigmaSum) +
                                                 state.OrientationSigma);
            // Raised before the division, so the divisor is at least 1. Sum and count are shared
            // through the state: after a nested scan this one continues from the totals it left,
            // whereas step remains its own.
            state.CompletedOrientations += 1;
            state.MeanSigma = static_cast<double>(static_cast<long double>(state.SigmaSum) /
                                                  state.CompletedOrientations);

            host.SetProgressText(
                ProgressText(step, alpha, beta, state.OrientationSigma, settings.DecimalSeparator));
            log.Append(OrientationLogRow(state.CompletedOrientations, alpha, beta,
                                         state.OrientationSigma, state.MeanSigma));
        }
    }

    // A stopped scan reaches this too, with the requested count and the mean so far.
    if (settings.AddSummary)
        host.AppendResultsLine(SummaryLine(state.OrientationCount, state.GasRadius, alpha, beta,
                                           state.MeanSigma, settings.DecimalSeparator));
}

}  // namespace kestrane
