#pragma once
// A sigma record as bytes, so that the MPI program can measure a structure on one process and print
// it on another. Every field of the record and its result travels, reals as their exact bit
// patterns and texts as raw bytes (titles and paths may hold anything a file held), so that the
// printing process writes what it would have written had it measured the structure itself.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "run/StructureRecord.h"
#include "text/Error.h"

namespace kestrane::mpi {

// Bytes that do not decode to a record: a fault of the transport or of mismatched programs,
// never of the user's files.
class RecordCodecError : public Error {
  public:
    using Error::Error;
};

std::vector<std::uint8_t> EncodeSigmaRecord(const SigmaRecord& record);

// Throws RecordCodecError.
SigmaRecord DecodeSigmaRecord(std::span<const std::uint8_t> bytes);

}  // namespace kestrane::mpi
