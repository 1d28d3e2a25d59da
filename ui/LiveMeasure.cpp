/*
 * Measures a structure on a worker thread while the calling thread looks at its progress. Both
 * sides share one handover record under a mutex: the worker appends finished sets and updates the
 * counts, and each look takes the sets away, so a set is delivered once.
 */
#include "LiveMeasure.h"

#include <mutex>
#include <stop_token>
#include <utility>

#include "BackgroundRun.h"

namespace kestrane {

LiveMeasure::LiveMeasure(const SigmaRequest& request, const RadiusSet& radii,
                         const std::string& path, const Structure& structure)
    : request_(request), radii_(radii), path_(path), structure_(structure) {
    std::stop_source stopped;
    stopped.request_stop();
    MeasureStructure(request_, radii_, path_, structure_, 1, {}, stopped.get_token());
}

LiveMeasure::Outcome LiveMeasure::Run(const std::function<bool(Progress)>& look) const {
    // The worker hands over what it has; the window takes it at each look.
    std::mutex lock;
    Progress handover;
    const auto takeOver = [&] {
        Progress taken;
        {
            std::lock_guard guard(lock);
            taken.Sets.swap(handover.Sets);
            taken.Done = handover.Done;
            taken.Total = handover.Total;
        }
        // Called with the lock released, so a slow look does not hold up the worker.
        return look(std::move(taken));
    };
    Outcome outcome;
    RunInBackground(
        [&](std::stop_token stop) {
            MeasureWatch watch{[&](const CrossSectionResult& set) {
                // Copied before locking, which keeps the lock short.
                CrossSectionResult copy = set;
                std::lock_guard guard(lock);
                handover.Sets.push_back(std::move(copy));
            }};
            outcome.Result = MeasureStructure(
                request_, radii_, path_, structure_, request_.Measure.Threads,
                [&](long long done, long long total) {
                    std::lock_guard guard(lock);
                    handover.Done = done;
                    handover.Total = total;
                },
                stop, &watch);
            outcome.Stopped = watch.Stopped;
        },
        takeOver);
    // Picks up sets finished since the last look; the answer no longer matters.
    takeOver();
    return outcome;
}

}  // namespace kestrane
