#include "cli/SigmaCommand.h"

#include <cstdio>
#include <exception>

#include "cli/CollisionRadii.h"
#include "cli/ExitStatus.h"
#include "cli/FileFailure.h"
#include "cli/OrderedJobs.h"
#include "cli/ProgressBar.h"
#include "cli/SigmaFile.h"
#include "cli/SigmaOutput.h"
#include "cli/StandardOutput.h"
#include "engine/OrientationSets.h"

namespace kestrane::cli {

int RunSigmaCommand(const SigmaRequest& request) {
    // One radius set serves every file; a radius file that fails fails them all.
    RadiusSet radii;
    try {
        radii = LoadRadiusSet(request.Radii);
    } catch (const std::exception& error) {
        std::fputs(FileFailureLine(request.Radii, error.what()).c_str(), stderr);
        return ExitFileFailed;
    }
    const int fileCount = static_cast<int>(request.Files.size());
    // The grid averaging's count is known before any scan; the sphere's grows as it goes.
    const long long perFile =
        request.Average == Averaging::Grid
            ? static_cast<long long>(AngleStepsFor(request.Angles)) * AngleStepsFor(request.Angles)
            : 0;
    ProgressBar progress(ProgressBar::StderrIsTerminal(), fileCount, perFile);
    bool anyFailed = false;

    auto run = [&](int index, int threads) {
        const std::string& path = request.Files[index];
        FileProgress fileProgress(progress);
        JobOutput output;
        try {
            const SigmaResult result =
                ComputeSigmaFile(request, radii, path, threads, fileProgress);
            output.Out = request.Json ? SigmaJson(result) : SigmaText(result);
            for (const std::string& warning : result.Warnings)
                output.Err += FileFailureLine(path, "warning: " + warning);
            if (!result.LogFailure.empty()) {
                output.Err += FileFailureLine(request.LogPath, result.LogFailure);
                output.Failed = true;
            }
        } catch (const OutputFileError& error) {
            output.Err = FileFailureLine(error.Path(), error.what());
            output.Failed = true;
        } catch (const std::exception& error) {
            // Conversion errors, refused files, and anything else one file can raise.
            output.Err = FileFailureLine(path, error.what());
            output.Failed = true;
        }
        return output;
    };
    auto deliver = [&](const JobOutput& output) {
        anyFailed = anyFailed || output.Failed;
        progress.Around([&] {
            WriteOutput(output.Out);
            std::fputs(output.Err.c_str(), stderr);
            std::fflush(stderr);
        });
    };
    RunOrderedJobs(fileCount, request.Threads, run, deliver);
    progress.Finish();
    return anyFailed ? ExitFileFailed : ExitOk;
}

}  // namespace kestrane::cli
