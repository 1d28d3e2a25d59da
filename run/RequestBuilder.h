#pragma once
// From the options a user gave to a checked request, by the option table's rows. Every front end
// calls these, so that every rule (ranges, options that do not go together, defaults that depend
// on another option) is written once and says the same thing everywhere.

#include "run/OptionValues.h"
#include "run/SigmaRequest.h"

namespace kestrane {

// The request for measuring structures; Files stay empty (the front end knows its files). Throws
// OptionError.
SigmaRequest BuildSigmaRequest(const GivenOptions& given);

// The transport inputs (ion and gas mass, temperature, pressure, charge). Throws OptionError.
MobilityInputs BuildTransport(const GivenOptions& given);

// The reading options (layout, energy unit, filters, size limit) and the frame selection.
StructureOptions BuildReading(const GivenOptions& given);
std::optional<FrameSelection> BuildFrames(const GivenOptions& given);
// The chains of "A,B": names without the spaces around them, each once. Throws OptionError for
// an empty name.
std::vector<std::string> BuildChains(const GivenOptions& given);

// Threads in all: the option, at most every core; every core when it is not given.
int BuildThreads(const GivenOptions& given);
int DefaultThreads();

}  // namespace kestrane
