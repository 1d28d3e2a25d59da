/*
 * Repeats ComputeCrossSection with ever larger sets of directions, keeping only the latest
 * finished result. The loop ends when the precision is reached, the standard error is not finite,
 * the largest set is done or a stop is asked for.
 */
#include "SphereBySets.h"

#include <cmath>
#include <limits>

namespace kestrane {
namespace {

// As the adaptive computation: 8 rotated copies of a set of 32 directions to begin with, doubled
// until the precision is reached or a copy holds 2^21 directions.
constexpr long long CopyCount = 8;
constexpr long long FirstSetSize = 32;
constexpr long long LargestSetSize = 1LL << 21;

}  // namespace

CrossSectionResult AverageOverSphereBySets(const CollisionAtoms& atoms,
                                           const CrossSectionSettings& settings,
                                           std::stop_token stop, const ProgressCallback& progress,
                                           const SetFinished& onSet) {
    CrossSectionSettings one = settings;
    CrossSectionResult last;
    last.Mean = std::numeric_limits<double>::quiet_NaN();
    last.PrecisionReached = false;
    bool haveSet = false;
    long long doneBefore = 0;
    for (long long setSize = FirstSetSize;; setSize *= 2) {
        one.Directions = setSize * CopyCount;
        const auto progressOfSet = [&](long long done, long long total) {
            // The finished sets count in both figures: with 256 directions done, the set of 512
            // runs from 256 to 768 of 768.
            if (progress) progress(doneBefore + done, doneBefore + total);
        };
        CrossSectionResult set = ComputeCrossSection(atoms, one, stop, progressOfSet);
        if (set.Stopped) {
            last.Stopped = true;
            break;
        }
        doneBefore += set.Directions;
        const double error = set.StandardError;
        // The error is judged against the mean: at 1 percent and a mean of 200 it may be at most
        // 2. A NaN error compares false, and the finiteness test below then ends the loop.
        const bool reached = error <= settings.PrecisionPercent / 100 * std::fabs(set.Mean);
        set.PrecisionReached = reached;
        last = std::move(set);
        haveSet = true;
        if (onSet) onSet(last);
        if (reached || !std::isfinite(error)) break;
        if (setSize >= LargestSetSize) break;
    }
    if (!haveSet) last.PrecisionReached = false;
    return last;
}

}  // namespace kestrane
