/*
 * Prints records as they arrive, holding a file's rows back until their form and weights are
 * known. Take collects each record in held_ and the measured ones also in members_; Flush prints
 * what is held, through Print and Row, and EndFile adds the ensemble summary. Two facts decide
 * when rows go out: whether a second structure has been seen, and whether every measured structure
 * so far has an energy. The records of one file must come together and end with a FileEnd, since a
 * new file's first record clears whatever is still held.
 */
#include "cli/SigmaPrinter.h"

#include <algorithm>
#include <string_view>

#include "cli/CsvCell.h"
#include "cli/EscapedText.h"
#include "cli/FileFailure.h"
#include "cli/JsonLine.h"
#include "cli/MethodLine.h"
#include "cli/RealText.h"
#include "cli/SigmaOutput.h"
#include "run/EnsembleReport.h"
#include "run/ResultFields.h"
#include "text/TextConversions.h"

namespace kestrane::cli {

namespace {

// Joins cells that are already quoted where needed; it adds no quoting itself. Rows end in CR LF,
// the line ending of the CSV standard.
std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += fields[i];
    }
    return row + "\r\n";
}

// The header row and the cells of each row follow this order. A new name needs either a result
// field of that column or a cell set by hand, or it stays empty.
const std::vector<std::string> kCsvColumns = {"kind",
                                              "file",
                                              "frame",
                                              "title",
                                              "atoms",
                                              "energy",
                                              "weight",
                                              "sigma",
                                              "sigma_se",
                                              "directions",
                                              "k0",
                                              "diffusion",
                                              "structures",
                                              "sd",
                                              "min",
                                              "min_frame",
                                              "max",
                                              "max_frame",
                                              "lowest_energy_frame",
                                              "boltzmann_sigma",
                                              "temperature",
                                              "left_out",
                                              "read_to_end",
                                              "method",
                                              "gas",
                                              "potential",
                                              "gas_temperature",
                                              "paths",
                                              "failed_paths",
                                              "charge_source",
                                              "net_charge"};

// A column's place by its name, so that columns added later do not move the cells set here.
std::size_t Column(std::string_view name) {
    // The name must be in the list: for an unknown one this gives the list's size, one past the
    // last cell, and the callers index with it unchecked.
    return static_cast<std::size_t>(std::find(kCsvColumns.begin(), kCsvColumns.end(), name) -
                                    kCsvColumns.begin());
}

}  // namespace

// Only a reference to the request is kept, so the request must outlive the printer. The CSV header
// or the method line is written here, ahead of any record; JSON has no such opening line.
SigmaPrinter::SigmaPrinter(const SigmaRequest& request, Write write)
    : request_(request), write_(std::move(write)) {
    if (request_.Format == OutputFormat::Csv) write_(CsvRow(kCsvColumns), "");
    if (request_.Format == OutputFormat::Text) write_(MethodLine(request_) + "\n", "");
}

void SigmaPrinter::Take(SigmaRecord record) {
    // File is an index into the request's files. file_ starts at -1, so the first record also
    // takes this path and sets up the state.
    if (record.File != file_) {
        file_ = record.File;
        structures_ = 0;
        pathPrinted_ = false;
        holding_ = true;
        held_.clear();
        members_.clear();
        shortfall_ = {};
    }
    switch (record.What) {
        case StructureItem::Kind::Structure:
            // Counted before the result is looked at, so a file with one measured and one failed
            // structure is still a file of several.
            ++structures_;
            if (record.Result) {
                members_.push_back(
                    {record.Frame, record.Result->MeanSigma, record.Result->EnergyHartree});
                // Without this energy the file can have no Boltzmann weights, so waiting for the
                // rest has no use. A failed structure does not end the wait, because it is not a
                // member.
                if (!record.Result->EnergyHartree) holding_ = false;
            } else {
                ++shortfall_.LeftOut;
                const std::optional<double>& lowest = shortfall_.LowestLeftOutEnergy;
                // Keeps the lowest energy among the structures left out: after -10.0, a failed
                // structure at -10.5 replaces it and one at -9.0 does not.
                if (record.EnergyHartree && (!lowest || *record.EnergyHartree < *lowest))
                    shortfall_.LowestLeftOutEnergy = record.EnergyHartree;
            }
            held_.push_back(std::move(record));
            // For three structures without energies, the first is held, the second sends out both,
            // and the third goes out at once.
            if (structures_ >= 2 && !holding_) Flush({});
            return;
        case StructureItem::Kind::FileFailure:
            // Reading stopped early, so the summary must say that it does not cover the whole
            // file. The failure is queued behind the held rows to keep its place in the order.
            shortfall_.Unfinished = true;
            held_.push_back(std::move(record));
            if (structures_ >= 2 && !holding_) Flush({});
            return;
        case StructureItem::Kind::FileEnd:
            EndFile();
            return;
    }
}

// The report is made before the rows are flushed, because the rows show its weights. A file with
// fewer than two structures gets no report, and its held row is printed here in the single form.
void SigmaPrinter::EndFile() {
    std::optional<EnsembleReport> report;
    if (structures_ >= 2) {
        std::vector<EnsembleMember> members;
        std::vector<int> frames;
        for (const Member& member : members_) {
            // Both lists grow together, so position i in either one belongs to members_[i].
            members.push_back({member.Sigma, member.Energy});
            frames.push_back(member.Frame);
        }
        report = ReportEnsemble(members, frames, request_.BoltzmannTemperature, shortfall_);
    }
    // Weights are passed only if the rows were still waiting for them; otherwise the rows of a
    // file of several have already gone out.
    Flush(report && holding_ ? report->Summary.Weights : std::vector<double>{});
    if (!report) return;
    const EnsembleSummary* const summary = &report->Summary;

    // The summary's indexes count measured structures only. If frame 1 failed and frames 2 and 3
    // were measured, index 0 means frame 2.
    const auto frameOf = [&](int index) { return members_[index].Frame; };
    const std::string path = request_.Files[file_];
    switch (request_.Format) {
        case OutputFormat::Text: {
            std::string text;
            for (const std::string& line : EnsembleReportLines(*report, '.')) text += line + "\n";
            write_(text, "");
            return;
        }
        case OutputFormat::Json: {
            Json object;
            AddFileName(object, path);
            Json ensemble;
            ensemble["structures"] = summary->Count;
            ensemble["mean_sigma"] = summary->Mean;
            ensemble["sd_sigma"] = summary->StandardDeviation;
            ensemble["min_sigma"] = summary->Minimum;
            ensemble["min_frame"] = frameOf(summary->MinimumIndex);
            ensemble["max_sigma"] = summary->Maximum;
            ensemble["max_frame"] = frameOf(summary->MaximumIndex);
            if (summary->LowestEnergyIndex) {
                ensemble["lowest_energy_frame"] = frameOf(*summary->LowestEnergyIndex);
                ensemble["lowest_energy_sigma"] = members_[*summary->LowestEnergyIndex].Sigma;
            }
            // The temperature is given only together with the Boltzmann mean, the one figure here
            // that depends on it.
            if (summary->BoltzmannMean) {
                ensemble["boltzmann_temperature"] = request_.BoltzmannTemperature;
                ensemble["boltzmann_sigma"] = *summary->BoltzmannMean;
            }
            ensemble["partial"] = report->Partial();
            ensemble["left_out"] = shortfall_.LeftOut;
            ensemble["read_to_end"] = !shortfall_.Unfinished;
            object["ensemble"] = std::move(ensemble);
            write_(JsonLine(object), "");
            return;
        }
        case OutputFormat::Csv: {
            // One empty cell per column, so those that do not apply to an ensemble stay blank and
            // the row keeps the header's width.
            std::vector<std::string> cells(kCsvColumns.size());
            const auto cell = [&](std::string_view column) -> std::string& {
                return cells[Column(column)];
            };
            cell("kind") = "ensemble";
            cell("file") = CsvCell(path);
            cell("sigma") = ShortestReal(summary->Mean);
            cell("structures") = std::to_string(summary->Count);
            cell("sd") = ShortestReal(summary->StandardDeviation);
            cell("min") = ShortestReal(summary->Minimum);
            cell("min_frame") = std::to_string(frameOf(summary->MinimumIndex));
            cell("max") = ShortestReal(summary->Maximum);
            cell("max_frame") = std::to_string(frameOf(summary->MaximumIndex));
            if (summary->LowestEnergyIndex)
                cell("lowest_energy_frame") = std::to_string(frameOf(*summary->LowestEnergyIndex));
            if (summary->BoltzmannMean) {
                cell("boltzmann_sigma") = ShortestReal(*summary->BoltzmannMean);
                cell("temperature") = ShortestReal(request_.BoltzmannTemperature);
            }
            cell("left_out") = std::to_string(shortfall_.LeftOut);
            cell("read_to_end") = shortfall_.Unfinished ? "false" : "true";
            write_(CsvRow(cells), "");
            return;
        }
    }
}

// There is one weight per measured structure, so failed records are stepped over without using one
// up: with frame 2 of 3 failed, the two weights go to frames 1 and 3. An empty list prints every
// row without a weight.
void SigmaPrinter::Flush(const std::vector<double>& weights) {
    std::size_t measured = 0;
    for (const SigmaRecord& record : held_) {
        std::optional<double> weight;
        if (record.Result && measured < weights.size()) weight = weights[measured];
        if (record.Result) ++measured;
        Print(record, weight);
    }
    held_.clear();
}

void SigmaPrinter::Print(const SigmaRecord& record, std::optional<double> weight) {
    const std::string& path = request_.Files[record.File];
    // Read at printing time, which is why a first row has to wait: printed too early, it would
    // take the form of a lone structure.
    const bool several = structures_ >= 2;
    const std::string where = several && record.What == StructureItem::Kind::Structure
                                  ? "frame " + std::to_string(record.Frame) + ": "
                                  : std::string();
    if (!record.Result) {
        anyFailed_ = true;
        // A failure may name another file as its cause; it is then reported under that path
        // instead of the structure's file.
        const std::string& reported = record.FailurePath.empty() ? path : record.FailurePath;
        write_("", FileFailureLine(reported, where + record.Failure));
        return;
    }
    const SigmaResult& result = *record.Result;
    std::string out;
    // The path heads the first result of a file of several structures. A lone structure needs no
    // heading, because SigmaText already writes the path.
    if (several && request_.Format == OutputFormat::Text && !pathPrinted_)
        out = EscapedText(path) + "\n";
    pathPrinted_ = true;
    out += Row(result, weight);
    std::string err;
    for (const std::string& warning : result.Warnings)
        err += FileFailureLine(path, where + "warning: " + warning);
    if (!result.LogFailure.empty()) {
        err += FileFailureLine(request_.LogPath, result.LogFailure);
        // The row is still printed, but a missing log makes the whole run count as failed.
        anyFailed_ = true;
    }
    // The row and its warnings go out in one call, so that no other record's output comes between
    // them.
    write_(out, err);
}

std::string SigmaPrinter::Row(const SigmaResult& result, std::optional<double> weight) const {
    const bool several = structures_ >= 2;
    switch (request_.Format) {
        case OutputFormat::Text: {
            if (!several) return SigmaText(result);
            std::string text = "Structure " + std::to_string(result.Frame);
            // A title that is only a number is the energy (CREST writes nothing else), shown next.
            long double number = 0;
            // A title "-76.42" is left out, while "water" is shown in quotes.
            if (!result.Title.empty() && !TryParseExtended(result.Title, '.', number))
                text += " '" + EscapedText(result.Title) + "'";
            if (result.EnergyHartree)
                text += ",  E = " + FormatFixed(*result.EnergyHartree, 8, '.') + " Eh";
            if (weight) text += ",  weight = " + FormatFixed(*weight, 6, '.');
            text += "\n" + ResultSummary(result) + "\n";
            if (result.Mobility) {
                for (const std::string& line : ResultMobilityLines(result)) text += line + "\n";
            }
            return text;
        }
        case OutputFormat::Json: {
            if (!several) return SigmaJson(result);
            return JsonLine(SigmaObject(result, weight, true));
        }
        case OutputFormat::Csv: {
            // The result's cells by the columns' names; the Boltzmann weight is the ensemble's.
            std::vector<std::string> cells;
            for (const std::string& column : kCsvColumns) {
                // A column without a result field gets an empty cell rather than none, so that
                // later cells stay under their headers. The kind and the weight are set by hand
                // afterwards.
                const ResultField* field = FieldOfColumn(column);
                cells.push_back(field ? CsvValue(*field, result) : std::string());
            }
            cells[Column("kind")] = "structure";
            if (weight) cells[Column("weight")] = ShortestReal(*weight);
            return CsvRow(cells);
        }
    }
    return {};
}

}  // namespace kestrane::cli
