#pragma once
// The stream of a format that is read whole: its structures are formed at once and handed out in
// turn. Every format but the standard XYZ layout, which streams its frames, gives one.

#include <exception>
#include <memory>
#include <vector>

#include "readers/StructureStream.h"

namespace kestrane {

// The structures, then the failure that ended the reading, if one did: the structures before it
// stand.
std::unique_ptr<StructureStream> ListedStructures(std::vector<Structure> structures,
                                                  std::exception_ptr failure = nullptr);

// The one structure of a format that holds one molecule: frame 1, no title.
std::unique_ptr<StructureStream> OneStructure(FileAtoms atoms);

}  // namespace kestrane
