#include "mpi/RecordChannel.h"

#include <climits>
#include <cstdint>
#include <vector>

#include <mpi.h>

#include "cli/SigmaRecordCodec.h"

namespace kestrane::mpi {

namespace {

constexpr int kRecordTag = 1;

// An encoded record is never empty, so an empty message can mark the end.
void Send(const std::vector<std::uint8_t>& bytes) {
    MPI_Ssend(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, 0, kRecordTag,
              MPI_COMM_WORLD);
}

}  // namespace

void SendRecord(const cli::SigmaRecord& record) {
    const std::vector<std::uint8_t> bytes = cli::EncodeSigmaRecord(record);
    if (bytes.size() > INT_MAX) throw cli::RecordCodecError("a sigma record too large to send");
    Send(bytes);
}

void SendEnd() {
    Send({});
}

std::optional<cli::SigmaRecord> ReceiveRecord(int source) {
    MPI_Status status;
    MPI_Probe(source, kRecordTag, MPI_COMM_WORLD, &status);
    int count = 0;
    MPI_Get_count(&status, MPI_BYTE, &count);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    MPI_Recv(bytes.data(), count, MPI_BYTE, source, kRecordTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (bytes.empty()) return std::nullopt;
    return cli::DecodeSigmaRecord(bytes);
}

}  // namespace kestrane::mpi
