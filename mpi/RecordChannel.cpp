#include "mpi/RecordChannel.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>
#include <vector>

#include <mpi.h>

#include "mpi/SigmaRecordCodec.h"

namespace kestrane::mpi {

namespace {

constexpr int kRecordTag = 1;

// MPI's own waits spin a core, which this rank's measuring threads need: waiting happens here,
// in naps that grow to a few milliseconds, next to the tens of milliseconds a structure takes.
template <typename Ready>
void WaitWithoutSpinning(Ready ready) {
    std::chrono::microseconds nap(20);
    while (!ready()) {
        std::this_thread::sleep_for(nap);
        nap = std::min(nap * 2, std::chrono::microseconds(4000));
    }
}

// An encoded record is never empty, so an empty message can mark the end.
void Send(const std::vector<std::uint8_t>& bytes) {
    MPI_Request request;
    MPI_Issend(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, 0, kRecordTag,
               MPI_COMM_WORLD, &request);
    WaitWithoutSpinning([&] {
        int done = 0;
        MPI_Test(&request, &done, MPI_STATUS_IGNORE);
        return done != 0;
    });
}

}  // namespace

void SendRecord(const SigmaRecord& record) {
    const std::vector<std::uint8_t> bytes = EncodeSigmaRecord(record);
    if (bytes.size() > INT_MAX) throw RecordCodecError("a sigma record too large to send");
    Send(bytes);
}

void SendEnd() {
    Send({});
}

std::optional<SigmaRecord> ReceiveRecord(int source) {
    MPI_Status status;
    WaitWithoutSpinning([&] {
        int arrived = 0;
        MPI_Iprobe(source, kRecordTag, MPI_COMM_WORLD, &arrived, &status);
        return arrived != 0;
    });
    int count = 0;
    MPI_Get_count(&status, MPI_BYTE, &count);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    MPI_Recv(bytes.data(), count, MPI_BYTE, source, kRecordTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (bytes.empty()) return std::nullopt;
    return DecodeSigmaRecord(bytes);
}

}  // namespace kestrane::mpi
