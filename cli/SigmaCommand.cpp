/*
 * Runs the sigma command as one ordered stream: items are pulled from the request's files,
 * structures are measured on several threads, and each finished record goes to the load report and
 * then to the printer. The radius set is loaded first and shared by all measurements. What the
 * printer and the load report say goes out through the progress bar's Around. The exit status is
 * taken from the printer, so it is asked for only after the stream has ended.
 */
#include "cli/SigmaCommand.h"

#include <cstdio>
#include <exception>

#include "cli/ExitStatus.h"
#include "cli/FileFailure.h"
#include "cli/LoadReport.h"
#include "cli/SigmaPrinter.h"
#include "cli/StandardOutput.h"
#include "engine/OrientationSets.h"
#include "run/CollisionRadii.h"
#include "run/OrderedStream.h"

namespace kestrane::cli {

SigmaRecord MeasureItemWithProgress(const SigmaRequest& request, const RadiusSet& radii,
                                    StructureItem& item, int threads, ProgressBar& bar) {
    // Failures and file ends hold nothing to compute: they get no FileProgress and 0 threads, and
    // pass through as records.
    if (item.What != StructureItem::Kind::Structure) return MeasureItem(request, radii, item, 0);
    FileProgress progress(bar);
    return MeasureItem(request, radii, item, threads,
                       [&](long long done, long long total) { progress.Report(done, total); });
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
        request.Measure.Average == Averaging::Grid
            ? static_cast<long long>(AngleStepsFor(request.Measure.OrientationCount)) *
                  AngleStepsFor(request.Measure.OrientationCount)
            : 0;
    // The bar starts with 0 items because no file has been read yet; the source below adds one per
    // structure it finds and says when there are no more.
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
        return MeasureItemWithProgress(request, radii, item, threads, progress);
    };
    LoadReport loads(request);
    const std::function<void(SigmaRecord&)> deliver = [&](SigmaRecord& record) {
        // The load report must see the record first, because the printer's Take moves it away.
        if (const std::string said = loads.Take(record); !said.empty())
            progress.Around([&] { std::fputs(said.c_str(), stderr); });
        printer.Take(std::move(record));
    };
    RunOrderedStream(next, computes, request.Measure.Threads, run, deliver);
    progress.Finish();
    return printer.AnyFailed() ? ExitFileFailed : ExitOk;
}

}  // namespace kestrane::cli
