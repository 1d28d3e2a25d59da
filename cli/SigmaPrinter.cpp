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
#include "text/TextConversions.h"

namespace kestrane::cli {

namespace {

std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += fields[i];
    }
    return row + "\r\n";
}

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

// A column's place by its name, so that columns added later do not move the fields set here.
std::size_t Column(std::string_view name) {
    return static_cast<std::size_t>(std::find(kCsvColumns.begin(), kCsvColumns.end(), name) -
                                    kCsvColumns.begin());
}

}  // namespace

SigmaPrinter::SigmaPrinter(const SigmaRequest& request, Write write)
    : request_(request), write_(std::move(write)) {
    if (request_.Format == OutputFormat::Csv) write_(CsvRow(kCsvColumns), "");
    if (request_.Format == OutputFormat::Text) write_(MethodLine(request_) + "\n", "");
}

void SigmaPrinter::Take(SigmaRecord record) {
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
            ++structures_;
            if (record.Result) {
                members_.push_back(
                    {record.Frame, record.Result->MeanSigma, record.Result->EnergyHartree});
                if (!record.Result->EnergyHartree) holding_ = false;
            } else {
                ++shortfall_.LeftOut;
                const std::optional<double>& lowest = shortfall_.LowestLeftOutEnergy;
                if (record.EnergyHartree && (!lowest || *record.EnergyHartree < *lowest))
                    shortfall_.LowestLeftOutEnergy = record.EnergyHartree;
            }
            held_.push_back(std::move(record));
            if (structures_ >= 2 && !holding_) Flush({});
            return;
        case StructureItem::Kind::FileFailure:
            shortfall_.Unfinished = true;
            held_.push_back(std::move(record));
            if (structures_ >= 2 && !holding_) Flush({});
            return;
        case StructureItem::Kind::FileEnd:
            EndFile();
            return;
    }
}

void SigmaPrinter::EndFile() {
    std::optional<EnsembleReport> report;
    if (structures_ >= 2) {
        std::vector<EnsembleMember> members;
        std::vector<int> frames;
        for (const Member& member : members_) {
            members.push_back({member.Sigma, member.Energy});
            frames.push_back(member.Frame);
        }
        report = ReportEnsemble(members, frames, request_.BoltzmannTemperature, shortfall_);
    }
    Flush(report && holding_ ? report->Summary.Weights : std::vector<double>{});
    if (!report) return;
    const EnsembleSummary* const summary = &report->Summary;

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
            std::vector<std::string> fields(kCsvColumns.size());
            fields[0] = "ensemble";
            fields[1] = CsvCell(path);
            fields[7] = ShortestReal(summary->Mean);
            fields[12] = std::to_string(summary->Count);
            fields[13] = ShortestReal(summary->StandardDeviation);
            fields[14] = ShortestReal(summary->Minimum);
            fields[15] = std::to_string(frameOf(summary->MinimumIndex));
            fields[16] = ShortestReal(summary->Maximum);
            fields[17] = std::to_string(frameOf(summary->MaximumIndex));
            if (summary->LowestEnergyIndex)
                fields[18] = std::to_string(frameOf(*summary->LowestEnergyIndex));
            if (summary->BoltzmannMean) {
                fields[19] = ShortestReal(*summary->BoltzmannMean);
                fields[20] = ShortestReal(request_.BoltzmannTemperature);
            }
            fields[21] = std::to_string(shortfall_.LeftOut);
            fields[22] = shortfall_.Unfinished ? "false" : "true";
            write_(CsvRow(fields), "");
            return;
        }
    }
}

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
    const bool several = structures_ >= 2;
    const std::string where = several && record.What == StructureItem::Kind::Structure
                                  ? "frame " + std::to_string(record.Frame) + ": "
                                  : std::string();
    if (!record.Result) {
        anyFailed_ = true;
        const std::string& reported = record.FailurePath.empty() ? path : record.FailurePath;
        write_("", FileFailureLine(reported, where + record.Failure));
        return;
    }
    const SigmaResult& result = *record.Result;
    std::string out;
    if (several && request_.Format == OutputFormat::Text && !pathPrinted_)
        out = EscapedText(path) + "\n";
    pathPrinted_ = true;
    out += Row(result, weight);
    std::string err;
    for (const std::string& warning : result.Warnings)
        err += FileFailureLine(path, where + "warning: " + warning);
    if (!result.LogFailure.empty()) {
        err += FileFailureLine(request_.LogPath, result.LogFailure);
        anyFailed_ = true;
    }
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
            if (!result.Title.empty() && !TryParseExtended(result.Title, '.', number))
                text += " '" + EscapedText(result.Title) + "'";
            if (result.EnergyHartree)
                text += ",  E = " + FormatFixed(*result.EnergyHartree, 8, '.') + " Eh";
            if (weight) text += ",  weight = " + FormatFixed(*weight, 6, '.');
            text += "\n" + result.Summary + "\n";
            if (result.Mobility) {
                for (const std::string& line : result.MobilityLines) text += line + "\n";
            }
            return text;
        }
        case OutputFormat::Json: {
            if (!several) return SigmaJson(result);
            return JsonLine(SigmaObject(result, [&](Json& object) {
                object["frame"] = result.Frame;
                object["title"] = result.Title;
                if (result.EnergyHartree) object["energy"] = *result.EnergyHartree;
                if (weight) object["weight"] = *weight;
            }));
        }
        case OutputFormat::Csv: {
            const bool sphere = result.Average == Averaging::Sphere;
            std::vector<std::string> fields(kCsvColumns.size());
            fields[0] = "structure";
            fields[1] = CsvCell(result.File);
            fields[2] = std::to_string(result.Frame);
            fields[3] = CsvCell(result.Title);
            fields[4] = std::to_string(result.Atoms);
            if (result.EnergyHartree) fields[5] = ShortestReal(*result.EnergyHartree);
            if (weight) fields[6] = ShortestReal(*weight);
            fields[7] = ShortestReal(result.MeanSigma);
            if (sphere) fields[8] = ShortestReal(result.StandardError);
            fields[9] = std::to_string(result.MeasuredOrientations);
            if (result.Mobility) {
                fields[10] = ShortestReal(result.Mobility->K0);
                fields[11] = ShortestReal(result.Mobility->D);
            }
            if (!result.ChargeSource.empty()) {
                fields[Column("charge_source")] = CsvCell(result.ChargeSource);
                fields[Column("net_charge")] = std::to_string(result.NetCharge);
            }
            // What the figure is, as the JSON says it: a TM row is not a PA row.
            const MethodRow& method = MethodOf(result.Method);
            fields[Column("method")] = std::string(method.Option);
            if (method.Scatters) {
                fields[Column("gas")] = CsvCell(result.Gas);
                fields[Column("potential")] = CsvCell(result.Potential);
                fields[Column("gas_temperature")] = ShortestReal(result.Temperature);
                fields[Column("paths")] = std::to_string(result.Trajectories);
                fields[Column("failed_paths")] = std::to_string(result.FailedTrajectories);
            }
            return CsvRow(fields);
        }
    }
    return {};
}

}  // namespace kestrane::cli
