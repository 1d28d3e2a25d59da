#pragma once
// What each subcommand is asked to do, with every number already converted and checked.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/CrossSection.h"
#include "readers/FileText.h"
#include "readers/FrameSelection.h"
#include "readers/GeometryReaders.h"
#include "readers/StructureStream.h"
#include "transport/Mobility.h"

namespace kestrane::cli {

enum class OutputFormat { Text, Json, Csv };

struct SigmaRequest {
    std::vector<std::string> Files;
    std::optional<XyzVariant> Variant;           // none: detected per file
    std::uint64_t SizeLimit = DefaultSizeLimit;  // bytes read of a file at most
    Averaging Average = Averaging::Grid;
    AreaKind Area = AreaKind::Grid;
    int Angles = 100;                   // "Number of angles"
    int Steps = 300;                    // "Number of steps"
    std::string GasRadiusText = "1.2";  // converted by PrepareAtoms, as the window's field is
    std::string Radii = "default";      // a built-in radius set's name, or a radius file
    int AlphaDegrees = 0;
    int BetaDegrees = 0;
    SpherePointSet PointSet = SpherePointSet::GaussProduct;
    double PrecisionPercent = 0.1;
    long long Directions = 0;  // 0: until the precision is reached
    std::uint64_t Seed = 1;
    std::string LogPath;  // empty: no orientation log
    int Threads = 1;
    bool Mobility = false;
    MobilityInputs Transport;
    OutputFormat Format = OutputFormat::Text;
    // Which structures of each file: none means every one, but only the last table of a Gaussian
    // output (as the window reads it).
    std::optional<FrameSelection> Frames;
    EnergyUnit Energy = EnergyUnit::Hartree;
    MacromoleculeFilter Filter;
    double BoltzmannTemperature = 298.15;  // kelvin
};

struct AtomsRequest {
    std::string File;
    std::optional<XyzVariant> Variant;
    bool Json = false;
    std::uint64_t SizeLimit = DefaultSizeLimit;
};

struct MobilityRequest {
    double Sigma = 0.0;
    MobilityInputs Transport;
    bool Json = false;
};

}  // namespace kestrane::cli
