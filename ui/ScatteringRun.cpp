#include "ScatteringRun.h"

#include <algorithm>

#include "model/PairPotentials.h"
#include "run/CollisionRadii.h"
#include "transport/Mobility.h"

namespace kestrane {

ScatteringRun::ScatteringRun(const SigmaRequest& request, const RadiusSet& radii,
                             const std::string& path, const Structure& structure)
    : request_(request) {
    // The step itself with nothing to measure: its checks, and everything of its result that
    // does not depend on the rotations.
    std::stop_source stopped;
    stopped.request_stop();
    described_ = MeasureStructure(request, radii, path, structure, 1, {}, stopped.get_token());

    PreparedStructure prepared = PrepareStructure(structure, request.Measure.OrientationCount,
                                                  request.Measure.BufferGas, radii);
    atoms_ = std::move(prepared.Atoms);
    if (request.Measure.Method == MethodKind::Trajectory) {
        // The step has found the potential and every element's pair term.
        AtomPairTerms terms =
            PairTermsOf(prepared.State.AtomicNumber, *FindPairPotential(request.Potential));
        atoms_.PairEpsilon = std::move(terms.Epsilon);
        atoms_.PairSigma = std::move(terms.Sigma);
    }
}

ScatteringRun::Outcome ScatteringRun::Measure(int threads, const ProgressCallback& progress,
                                              const SetFinishedCallback& onSet,
                                              std::stop_token stop) const {
    CrossSectionSettings settings = request_.Measure;
    settings.Threads = std::max(1, threads);
    settings.KeepAreas = request_.KeepAreas;
    CrossSectionResult computed = ComputeCrossSection(atoms_, settings, stop, progress, onSet);

    SigmaResult result = described_;
    result.MeanSigma = computed.Mean;
    result.StandardError = computed.StandardError;
    result.PrecisionReached = computed.PrecisionReached;
    result.MeasuredOrientations = computed.Directions;
    result.Trajectories = computed.Scattering.Trajectories;
    result.FailedTrajectories = computed.Scattering.Failed;
    result.Summary = ScatteringSummaryLine(result, '.');
    if (std::string failed = FailedPathsWarning(result); !failed.empty())
        result.Warnings.push_back(std::move(failed));
    if (request_.Mobility) {
        result.Mobility = ComputeMobility(computed.Mean, request_.Transport);
        result.MobilityLines = MobilityLines(*result.Mobility, request_.Transport, '.');
    }
    if (request_.KeepAreas) result.Areas = std::move(computed.Areas);
    return {std::move(result), computed.Stopped};
}

}  // namespace kestrane
