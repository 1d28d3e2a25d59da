#pragma once
// What each subcommand is asked to do, with every number already converted and checked.

#include <optional>
#include <string>
#include <vector>

#include "readers/GeometryReaders.h"
#include "transport/Mobility.h"

namespace kestrane::cli {

struct SigmaRequest {
    std::vector<std::string> Files;
    std::optional<XyzVariant> Variant;  // none: detected per file
    int Angles = 100;                   // "Number of angles"
    int Steps = 300;                    // "Number of steps"
    std::string GasRadiusText = "1.2";  // converted by PrepareAtoms, as the window's field is
    int AlphaDegrees = 0;
    int BetaDegrees = 0;
    std::string LogPath;  // empty: no orientation log
    int Threads = 1;
    bool Mobility = false;
    MobilityInputs Transport;
    bool Json = false;
};

struct AtomsRequest {
    std::string File;
    std::optional<XyzVariant> Variant;
    bool Json = false;
};

struct MobilityRequest {
    double Sigma = 0.0;
    MobilityInputs Transport;
    bool Json = false;
};

}  // namespace kestrane::cli
