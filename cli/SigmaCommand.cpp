#include "cli/SigmaCommand.h"

#include <cstdio>
#include <exception>
#include <new>

#include "cli/CollisionRadii.h"
#include "cli/ExitStatus.h"
#include "cli/FileFailure.h"
#include "cli/OrderedStream.h"
#include "cli/ProgressBar.h"
#include "cli/SigmaFile.h"
#include "cli/SigmaPrinter.h"
#include "cli/StandardOutput.h"
#include "cli/StructureItems.h"
#include "engine/OrientationSets.h"

namespace kestrane::cli {

SigmaRecord MeasureItem(const SigmaRequest& request, const RadiusSet& radii, StructureItem& item,
                        int threads, ProgressBar& bar) {
    SigmaRecord record;
    record.What = item.What;
    record.File = item.File;
    record.Frame = item.Data.Frame;
    if (item.What == StructureItem::Kind::FileFailure) record.Failure = item.Failure;
    if (item.What != StructureItem::Kind::Structure) return record;
    FileProgress progress(bar);
    try {
        record.Result = ComputeSigmaStructure(request, radii, request.Files[item.File], item.Data,
                                              std::max(1, threads), progress);
    } catch (const OutputFileError& error) {
        record.Failure = error.what();
        record.FailurePath = error.Path();
    } catch (const std::bad_alloc&) {
        record.Failure = "there is not enough memory to compute this structure";
    } catch (const std::exception& error) {
        // Conversion errors, refused structures, and anything else one structure can raise.
        record.Failure = error.what();
    }
    return record;
}

int RunSigmaCommand(const SigmaRequest& request) {
    // One radius set serves every file; a radius file that fails fails them all.
    RadiusSet radii;
    try {
        radii = LoadRadiusSet(request.Radii);
    } catch (const std::exception& error) {
        std::fputs(FileFailureLine(request.Radii, error.what()).c_str(), stderr);
        return ExitFileFailed;
    }
    // The grid averaging's count is known before any scan; the sphere's grows as it goes.
    const long long perStructure =
        request.Average == Averaging::Grid
            ? static_cast<long long>(AngleStepsFor(request.Angles)) * AngleStepsFor(request.Angles)
            : 0;
    ProgressBar progress(ProgressBar::StderrIsTerminal(), 0, perStructure);
    SigmaPrinter printer(request, [&](const std::string& out, const std::string& err) {
        progress.Around([&] {
            WriteOutput(out);
            std::fputs(err.c_str(), stderr);
            std::fflush(stderr);
        });
    });

    StructureItems items(request);
    const std::function<std::optional<StructureItem>()> next = [&] {
        std::optional<StructureItem> item = items.Next();
        if (item && item->What == StructureItem::Kind::Structure) progress.AddItems(1);
        if (!item) progress.AllItemsKnown();
        return item;
    };
    const std::function<bool(const StructureItem&)> computes = [](const StructureItem& item) {
        return item.What == StructureItem::Kind::Structure;
    };
    const std::function<SigmaRecord(StructureItem&, int)> run = [&](StructureItem& item,
                                                                    int threads) {
        return MeasureItem(request, radii, item, threads, progress);
    };
    const std::function<void(SigmaRecord&)> deliver = [&](SigmaRecord& record) {
        printer.Take(std::move(record));
    };
    RunOrderedStream(next, computes, request.Threads, run, deliver);
    progress.Finish();
    return printer.AnyFailed() ? ExitFileFailed : ExitOk;
}

}  // namespace kestrane::cli
