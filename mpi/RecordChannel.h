#pragma once
// The records of the structures measured away from rank 0, on their way to it. Each rank sends its
// records in the order of the work and then an end mark; rank 0 asks for each record when its turn
// to be printed comes. Sends are synchronous, so that a rank that runs ahead waits rather than
// piling its records up in rank 0's memory.

#include <optional>

#include "run/StructureRecord.h"

namespace kestrane::mpi {

void SendRecord(const SigmaRecord& record);
// After a rank's last record.
void SendEnd();

// The next record from rank source, or none if it sent its end mark. Throws
// RecordCodecError for bytes that are no record.
std::optional<SigmaRecord> ReceiveRecord(int source);

}  // namespace kestrane::mpi
