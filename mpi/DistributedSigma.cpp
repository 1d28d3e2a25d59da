#include "mpi/DistributedSigma.h"

#include <array>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "cli/ExitStatus.h"
#include "cli/FileFailure.h"
#include "cli/LoadReport.h"
#include "cli/SigmaPrinter.h"
#include "cli/StandardOutput.h"
#include "mpi/RecordChannel.h"
#include "run/CollisionRadii.h"
#include "run/OrderedStream.h"
#include "run/StructureRecord.h"

namespace kestrane::mpi {

namespace {

bool IsStructure(const StructureItem& item) {
    return item.What == StructureItem::Kind::Structure;
}

// A rank other than 0: measures its own structures, several at a time as kestrane-cli does, and
// sends their records to rank 0 in order.
void MeasureOwnStructures(const SigmaRequest& request, const RadiusSet& radii,
                          const MpiSession& session) {
    StructureItems items(request);
    long long structures = 0;
    const std::function<std::optional<StructureItem>()> next = [&] {
        while (std::optional<StructureItem> item = items.Next()) {
            if (!IsStructure(*item)) continue;
            if (OwnerOfStructure(structures++, session.Size()) == session.Rank()) return item;
        }
        return std::optional<StructureItem>();
    };
    const std::function<bool(const StructureItem&)> computes = IsStructure;
    const std::function<SigmaRecord(StructureItem&, int)> run = [&](StructureItem& item,
                                                                    int threads) {
        return MeasureItem(request, radii, item, threads);
    };
    const std::function<void(SigmaRecord&)> deliver = [&](SigmaRecord& record) {
        try {
            SendRecord(record);
        } catch (const std::exception& error) {
            session.Abort(error.what(), cli::ExitFileFailed);
        }
    };
    RunOrderedStream(next, computes, request.Measure.Threads, run, deliver);
    SendEnd();
}

// One item of the sequence on rank 0: its own to measure or mark, or another rank's to receive.
struct Job {
    StructureItem Item;
    int Owner = 0;
};

struct Outcome {
    SigmaRecord Record;  // from another rank: only where it belongs (file and frame)
    int Owner = 0;
};

// rank -1: some rank other than 0.
[[noreturn]] void AbortDisagreement(const MpiSession& session, int rank, const std::string& what) {
    const std::string who = rank < 0 ? "another rank" : "rank " + std::to_string(rank);
    const std::string message =
        who + " " + what + "; every rank must read the same files with the same options";
    session.Abort(message.c_str(), cli::ExitFileFailed);
}

// Rank 0's printer: results to standard output, messages to standard error at once.
cli::SigmaPrinter::Write PrintToStandardStreams() {
    return [](const std::string& out, const std::string& err) {
        cli::WriteOutput(out);
        std::fputs(err.c_str(), stderr);
        std::fflush(stderr);
    };
}

// Rank 0 takes every record in order, whichever rank measured it: --verbose's lines first, as
// kestrane-cli says them, then the record's own.
class RecordPrinter {
  public:
    explicit RecordPrinter(const SigmaRequest& request)
        : loads_(request), printer_(request, PrintToStandardStreams()) {}

    void Take(SigmaRecord&& record) {
        if (const std::string said = loads_.Take(record); !said.empty()) {
            std::fputs(said.c_str(), stderr);
            std::fflush(stderr);
        }
        printer_.Take(std::move(record));
    }
    bool AnyFailed() const { return printer_.AnyFailed(); }

  private:
    cli::LoadReport loads_;
    cli::SigmaPrinter printer_;
};

// Rank 0: walks the whole sequence, measures its own structures, receives the others' records
// when their turn comes, and prints everything in order.
int PrintEveryStructure(const SigmaRequest& request, const RadiusSet& radii,
                        const MpiSession& session) {
    RecordPrinter printer(request);

    StructureItems items(request);
    long long structures = 0;
    const std::function<std::optional<Job>()> next = [&] {
        std::optional<StructureItem> item = items.Next();
        if (!item) return std::optional<Job>();
        Job job{std::move(*item), 0};
        if (IsStructure(job.Item)) {
            job.Owner = OwnerOfStructure(structures++, session.Size());
            // Another rank measures it: only its place is kept here.
            if (job.Owner != 0) {
                Structure place;
                place.Frame = job.Item.Data.Frame;
                job.Item.Data = std::move(place);
            }
        }
        return std::optional<Job>(std::move(job));
    };
    const std::function<bool(const Job&)> computes = [](const Job& job) {
        return job.Owner == 0 && IsStructure(job.Item);
    };
    const std::function<Outcome(Job&, int)> run = [&](Job& job, int threads) {
        if (job.Owner == 0)  // a file's failure or end costs nothing: MeasureItem notes it
            return Outcome{MeasureItem(request, radii, job.Item, threads), 0};
        SigmaRecord place;
        place.File = job.Item.File;
        place.Frame = job.Item.Data.Frame;
        return Outcome{std::move(place), job.Owner};
    };
    const std::function<void(Outcome&)> deliver = [&](Outcome& outcome) {
        if (outcome.Owner == 0) {
            printer.Take(std::move(outcome.Record));
            return;
        }
        std::optional<SigmaRecord> record;
        try {
            record = ReceiveRecord(outcome.Owner);
        } catch (const std::exception& error) {
            AbortDisagreement(session, outcome.Owner, std::string("sent ") + error.what());
        }
        const SigmaRecord& expected = outcome.Record;
        if (!record || record->What != StructureItem::Kind::Structure ||
            record->File != expected.File || record->Frame != expected.Frame) {
            AbortDisagreement(session, outcome.Owner,
                              "did not send structure " + std::to_string(expected.Frame) +
                                  " of file " + std::to_string(expected.File + 1) + " next");
        }
        printer.Take(std::move(*record));
    };
    RunOrderedStream(next, computes, request.Measure.Threads, run, deliver);

    for (int rank = 1; rank < session.Size(); ++rank) {
        std::optional<SigmaRecord> extra;
        try {
            extra = ReceiveRecord(rank);
        } catch (const std::exception& error) {
            AbortDisagreement(session, rank, std::string("sent ") + error.what());
        }
        if (extra) AbortDisagreement(session, rank, "found more structures than rank 0");
    }
    return printer.AnyFailed() ? cli::ExitFileFailed : cli::ExitOk;
}

// The methods that follow gas particles take seconds to hours a structure, so one structure is
// worth a whole job: every rank measures every structure, each its share of the rotations, and
// rank 0 prints. One structure at a time, on the main thread, which alone may call MPI.
int MeasureEachStructureTogether(const SigmaRequest& request, const RadiusSet& radii,
                                 const MpiSession& session) {
    RotationShare share;
    share.Part = session.Rank();
    share.Parts = session.Size();
    share.CombineAreas = [&](std::span<double> areas) { session.SumOnEveryRank(areas); };
    share.CombineTally = [&](ScatteringTally& tally) {
        std::array<long long, 2> counts = {tally.Trajectories, tally.Failed};
        session.SumOnEveryRank(counts);
        tally.Trajectories = counts[0];
        tally.Failed = counts[1];
        tally.WorstEnergyDrift = session.MaxOnEveryRank(tally.WorstEnergyDrift);
    };
    SigmaRequest shared = request;
    shared.Measure.Share = &share;

    std::optional<RecordPrinter> printer;
    if (session.Rank() == 0) printer.emplace(shared);
    StructureItems items(shared);
    while (std::optional<StructureItem> item = items.Next()) {
        SigmaRecord record = MeasureItem(shared, radii, *item, shared.Measure.Threads);
        if (printer) printer->Take(std::move(record));
    }
    return printer && printer->AnyFailed() ? cli::ExitFileFailed : cli::ExitOk;
}

}  // namespace

int RunDistributedSigma(const SigmaRequest& request, const MpiSession& session) {
    // Every rank loads the radii; a radius file that fails fails them all, said once.
    RadiusSet radii;
    std::string failure;
    try {
        radii = LoadRadiusSet(request.Radii);
    } catch (const std::exception& error) {
        failure = error.what();
        if (failure.empty()) failure = "cannot be read";
    }
    // Agreed before any work, so that no rank waits for records another will never send.
    if (!session.AllTrue(failure.empty())) {
        if (session.Rank() == 0 && !failure.empty())
            std::fputs(cli::FileFailureLine(request.Radii, failure).c_str(), stderr);
        if (session.Rank() == 0 && failure.empty())
            AbortDisagreement(session, -1, "could not read the radius file " + request.Radii);
        return cli::ExitFileFailed;
    }
    if (MethodOf(request.Measure.Method).Scatters)
        return MeasureEachStructureTogether(request, radii, session);
    if (session.Rank() != 0) {
        MeasureOwnStructures(request, radii, session);
        return cli::ExitOk;
    }
    return PrintEveryStructure(request, radii, session);
}

}  // namespace kestrane::mpi
