#pragma once
// Exact hard-sphere scattering and the trajectory method as the window runs them: the request
// layer's per-structure step, with every finished set of rotations handed on as it finishes so
// that the convergence plot can draw the mean settling. The figures are MeasureStructure's for the
// same request, bit for bit.

#include <stop_token>
#include <string>

#include "engine/CrossSection.h"
#include "model/RadiusSet.h"
#include "readers/StructureStream.h"
#include "run/MeasureStructure.h"
#include "run/SigmaRequest.h"

namespace kestrane {

class ScatteringRun {
  public:
    // Prepares the structure's atoms as the request says. Everything the per-structure step would
    // refuse is refused here, before any work and in its words: a structure without partial
    // charges for the trajectory method, an element the potential or the radius set lacks, atoms
    // too far apart.
    ScatteringRun(const SigmaRequest& request, const RadiusSet& radii, const std::string& path,
                  const Structure& structure);

    // Measures on at most `threads` threads; onSet is called on this thread after each set of
    // rotations. Stopping keeps the last whole set, as the engine does: a figure of NaN when no
    // set was complete.
    struct Outcome {
        SigmaResult Result;
        bool Stopped = false;
    };
    Outcome Measure(int threads, const ProgressCallback& progress,
                    const SetFinishedCallback& onSet, std::stop_token stop) const;

  private:
    SigmaRequest request_;
    RadiusSet radii_;
    std::string path_;
    Structure structure_;
};

}  // namespace kestrane
