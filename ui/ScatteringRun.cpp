/*
 * Keeps its own copies of the request, radius set, path and structure and hands them to
 * MeasureStructure: once in the constructor as a trial, then again for each Measure call.
 */
#include "ScatteringRun.h"

namespace kestrane {

ScatteringRun::ScatteringRun(const SigmaRequest& request, const RadiusSet& radii,
                             const std::string& path, const Structure& structure)
    : request_(request), radii_(radii), path_(path), structure_(structure) {
    // The step itself with nothing to measure: its refusals, before any work.
    std::stop_source stopped;
    stopped.request_stop();
    // The result is dropped; only an exception matters here, and it leaves no object to measure
    // with.
    MeasureStructure(request_, radii_, path_, structure_, 1, {}, stopped.get_token());
}

ScatteringRun::Outcome ScatteringRun::Measure(int threads, const ProgressCallback& progress,
                                              const SetFinishedCallback& onSet,
                                              std::stop_token stop) const {
    MeasureWatch watch{onSet};
    SigmaResult result =
        MeasureStructure(request_, radii_, path_, structure_, threads, progress, stop, &watch);
    return {std::move(result), watch.Stopped};
}

}  // namespace kestrane
