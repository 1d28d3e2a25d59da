#pragma once
// What to measure and how, with every value converted and checked: the request every front end
// forms from its own surface (flags, keywords, fields) and hands to the per-structure step.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/CrossSection.h"
#include "engine/EnsembleStatistics.h"
#include "readers/FrameSelection.h"
#include "readers/StructureStream.h"
#include "transport/Mobility.h"

namespace kestrane {

enum class OutputFormat { Text, Json, Csv };

struct SigmaRequest {
    std::vector<std::string> Files;
    // How each file is read. AllGaussianTables is decided per file: every table of a Gaussian
    // output when frames are chosen, as StructureOptionsFor says.
    StructureOptions Reading;
    // Which structures of each file: none means every one, but only the last table of a Gaussian
    // output (as the window reads it).
    std::optional<FrameSelection> Frames;

    // The averaging, the method, the gas and the numbers they take; Threads is the threads in all.
    CrossSectionSettings Measure;
    std::string Radii = "default";  // a built-in radius set's name, or a radius file
    std::string Potential;          // the trajectory method's pair parameters, by name
    // The trajectory method's charges: the charge state spread evenly over the atoms (MOBCAL's
    // "equal") rather than the file's.
    bool EqualCharges = false;

    bool Mobility = false;  // add the reduced mobility and the diffusion coefficient
    MobilityInputs Transport;
    // Whether the charge state was given rather than defaulted: a structure's own charges then
    // have to agree with it. ChargeOption is how the front end spells it, for the messages.
    bool ChargeGiven = false;
    std::string ChargeOption = "--charge";
    // How the front end gives a structure partial charges, for the trajectory method's refusal of
    // a structure without them.
    std::string ChargesAdvice =
        "a Gaussian output with --charges, or spread the --charge evenly with "
        "--charge-distribution equal";
    bool IonMassFromStructure = false;  // no ion mass given: each structure's own
    double BoltzmannTemperature = DefaultBoltzmannTemperature;  // kelvin

    std::string LogPath;   // empty: no orientation log
    bool Verbose = false;  // say what each load gave (Composition.h's line)
    OutputFormat Format = OutputFormat::Text;
    bool KeepAreas = false;  // keep every orientation's figure in the result
    // How the front end asks for the sphere averaging, for the warnings that suggest it.
    std::string SphereOption = "--average sphere";
};

// The reading options of one file of the request.
StructureOptions StructureOptionsFor(const SigmaRequest& request, const std::string& path);
// The same for reading options of their own and whether frames were chosen.
StructureOptions ReadingOf(const StructureOptions& reading, bool framesChosen,
                           const std::string& path);

}  // namespace kestrane
