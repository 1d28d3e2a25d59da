/*
 * Loads one molecule file and prints its atoms as plain lines or as one JSON object. The whole
 * text is built first and written only after loading and formatting have succeeded, so a failure
 * there leaves standard output empty and puts one line on stderr.
 */
#include "cli/AtomsCommand.h"

#include <cstdio>
#include <exception>

#include "cli/ExitStatus.h"
#include "cli/FileFailure.h"
#include "cli/JsonLine.h"
#include "cli/LoadMolecule.h"
#include "cli/RealText.h"
#include "cli/StandardOutput.h"

namespace kestrane::cli {

namespace {

std::string AtomsText(const MoleculeState& state) {
    std::string text;
    for (int i = 0; i < state.AtomCount; ++i) {
        text += std::to_string(state.AtomicNumber[i]) + " " + ShortestReal(state.X[i]) + " " +
                ShortestReal(state.Y[i]) + " " + ShortestReal(state.Z[i]) + " " +
                ShortestReal(state.VdwRadius[i]) + "\n";
    }
    return text;
}

std::string AtomsJson(const std::string& path, const MoleculeState& state) {
    // Starts as an array, so a molecule without atoms prints [] and not null.
    Json atoms = Json::array();
    for (int i = 0; i < state.AtomCount; ++i) {
        atoms.push_back(Json{{"atomic_number", state.AtomicNumber[i]},
                             {"x", state.X[i]},
                             {"y", state.Y[i]},
                             {"z", state.Z[i]},
                             {"radius", state.VdwRadius[i]}});
    }
    Json object;
    AddFileName(object, path);
    object["atoms"] = std::move(atoms);
    return JsonLine(object);
}

}  // namespace

int RunAtomsCommand(const AtomsRequest& request) {
    std::string out;
    try {
        const LoadedMolecule loaded =
            LoadMolecule(request.File, request.Reading.Variant, request.Reading.SizeLimit);
        out = request.Json ? AtomsJson(request.File, loaded.State) : AtomsText(loaded.State);
    } catch (const std::exception& error) {
        std::fputs(FileFailureLine(request.File, error.what()).c_str(), stderr);
        return ExitFileFailed;
    }
    // Outside the try block, so a problem while writing is not reported as a failure of the input
    // file.
    WriteOutput(out);
    return ExitOk;
}

}  // namespace kestrane::cli
