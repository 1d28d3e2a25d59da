#pragma once
// A structure measured by the request layer's step on a worker thread while the window stays
// responsive, with every finished set of directions or rotations handed to the window as it
// finishes, so that the convergence plot can draw the mean settling. The figures are
// MeasureStructure's for the same request, bit for bit, whatever the method and averaging.

#include <functional>
#include <string>
#include <vector>

#include "engine/CrossSection.h"
#include "model/RadiusSet.h"
#include "readers/StructureStream.h"
#include "run/MeasureStructure.h"
#include "run/SigmaRequest.h"

namespace kestrane {

class LiveMeasure {
  public:
    // Everything the step would refuse is refused here, before any work and in its words (a
    // structure without partial charges for the trajectory method, an element the potential or
    // the radius set lacks, atoms too far apart), so that the window changes nothing for a
    // measurement that cannot start. The step has no way to check without measuring, so it is
    // run with its stop already asked for: it prepares the atoms and measures nothing.
    LiveMeasure(const SigmaRequest& request, const RadiusSet& radii, const std::string& path,
                const Structure& structure);

    // What the window is handed at a look: the sets finished since the last look (their areas
    // when the request keeps them) and how far the measurement has come.
    struct Progress {
        std::vector<CrossSectionResult> Sets;
        long long Done = 0, Total = 0;
    };
    // Stopping keeps the last whole set, as the engine does: a figure of NaN when no set was
    // complete.
    struct Outcome {
        SigmaResult Result;
        bool Stopped = false;
    };
    // Measures on a worker thread. On the calling thread look() is called at once, every few tens
    // of milliseconds and after the end; look() returning false asks the measurement to stop.
    Outcome Run(const std::function<bool(Progress)>& look) const;

  private:
    SigmaRequest request_;
    RadiusSet radii_;
    std::string path_;
    Structure structure_;
};

}  // namespace kestrane
