#pragma once
// The sphere averaging as the window runs it: ComputeCrossSection once per set of directions,
// doubling the set until the precision is reached, so that the live plot can show each finished
// set's areas, mean and standard error. A set of N directions is the very set the adaptive
// computation measures at that size (same point set, seed and rotated copies), so the final mean,
// standard error and count are those of kestrane-cli's `--average sphere`, bit for bit.

#include <functional>
#include <stop_token>

#include "engine/CrossSection.h"

namespace kestrane {

// Called on the computing thread after every finished set, with that set's result.
using SetFinished = std::function<void(const CrossSectionResult& set)>;

// settings.Average must be Sphere and settings.Directions 0 (the precision is sought). Progress
// counts every direction measured, over all sets. A stop keeps the last finished set (Stopped is
// then set); none finished gives a NaN mean, as ComputeCrossSection does.
CrossSectionResult AverageOverSphereBySets(const CollisionAtoms& atoms,
                                           const CrossSectionSettings& settings,
                                           std::stop_token stop, const ProgressCallback& progress,
                                           const SetFinished& onSet);

}  // namespace kestrane
