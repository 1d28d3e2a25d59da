#include "mpi/SigmaRecordCodec.h"

#include <bit>
#include <string>

#include <nlohmann/json.hpp>

namespace kestrane::mpi {

namespace {

// Every field of a result travels: one added to SigmaResult must be encoded below, and then this
// size brought up to date (the codec's round-trip test compares whole records as well).
static_assert(sizeof(SigmaResult) == 704, "SigmaResult changed: encode the new field");

using Cbor = nlohmann::json;

// CBOR's own floats would lose a NaN's sign and payload, and JSON-style strings must be UTF-8.
Cbor Real(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

double RealOf(const Cbor& value) {
    return std::bit_cast<double>(value.get<std::uint64_t>());
}

Cbor Bytes(const std::string& text) {
    return Cbor::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string TextOf(const Cbor& value) {
    const Cbor::binary_t& bytes = value.get_binary();
    return std::string(bytes.begin(), bytes.end());
}

template <typename Enum>
Enum EnumOf(const Cbor& value, Enum last) {
    const int number = value.get<int>();
    if (number < 0 || number > static_cast<int>(last))
        throw RecordCodecError("a sigma record holds an unknown kind " + std::to_string(number));
    return static_cast<Enum>(number);
}

Cbor EncodeResult(const SigmaResult& result) {
    Cbor object;
    object["file"] = Bytes(result.File);
    object["frame"] = result.Frame;
    object["title"] = Bytes(result.Title);
    if (result.EnergyHartree) object["energy"] = Real(*result.EnergyHartree);
    object["path_line"] = Bytes(result.PathLine);
    object["summary"] = Bytes(result.Summary);
    object["average"] = static_cast<int>(result.Average);
    object["method"] = static_cast<int>(result.Method);
    object["radii"] = Bytes(result.Radii);
    object["atoms"] = result.Atoms;
    Cbor elements = Cbor::array();
    for (const ElementTally& element : result.Composition.Elements)
        elements.push_back(Cbor::array({Bytes(element.Symbol), element.Count}));
    Cbor chains = Cbor::array();
    for (const std::string& chain : result.Composition.Chains) chains.push_back(Bytes(chain));
    object["composition"] = Cbor::array({result.Composition.Atoms, std::move(elements),
                                         result.Composition.WatersLeftOut, std::move(chains)});
    object["frame_width"] = Real(result.FrameWidth);
    object["grid_steps"] = result.GridSteps;
    object["requested"] = result.RequestedOrientations;
    object["measured"] = result.MeasuredOrientations;
    object["gas_radius"] = Real(result.GasRadius);
    object["mean"] = Real(result.MeanSigma);
    object["se"] = Real(result.StandardError);
    object["precision_reached"] = result.PrecisionReached;
    object["gas"] = Bytes(result.Gas);
    object["potential"] = Bytes(result.Potential);
    object["temperature"] = Real(result.Temperature);
    object["trajectories"] = result.Trajectories;
    object["failed_trajectories"] = result.FailedTrajectories;
    if (result.Mobility) {
        object["mobility"] = Cbor::array({Real(result.Mobility->EffectiveCrossSection),
                                          Real(result.Mobility->K0), Real(result.Mobility->D),
                                          Real(result.Mobility->K)});
    }
    object["drift_mobility_line"] = Bytes(result.DriftMobilityLine);
    object["ion_mass"] = Real(result.IonMass);
    object["charge_source"] = Bytes(result.ChargeSource);
    object["net_charge"] = result.NetCharge;
    Cbor lines = Cbor::array();
    for (const std::string& line : result.MobilityLines) lines.push_back(Bytes(line));
    object["mobility_lines"] = std::move(lines);
    Cbor warnings = Cbor::array();
    for (const std::string& warning : result.Warnings) warnings.push_back(Bytes(warning));
    object["warnings"] = std::move(warnings);
    object["log_failure"] = Bytes(result.LogFailure);
    Cbor areas = Cbor::array();
    for (const double area : result.Areas) areas.push_back(Real(area));
    object["areas"] = std::move(areas);
    return object;
}

SigmaResult DecodeResult(const Cbor& object) {
    SigmaResult result;
    result.File = TextOf(object.at("file"));
    result.Frame = object.at("frame").get<int>();
    result.Title = TextOf(object.at("title"));
    if (object.contains("energy")) result.EnergyHartree = RealOf(object.at("energy"));
    result.PathLine = TextOf(object.at("path_line"));
    result.Summary = TextOf(object.at("summary"));
    result.Average = EnumOf(object.at("average"), Averaging::Sphere);
    result.Method = EnumOf(object.at("method"), MethodKind::Trajectory);
    result.Radii = TextOf(object.at("radii"));
    result.Atoms = object.at("atoms").get<int>();
    const Cbor& composition = object.at("composition");
    result.Composition.Atoms = composition.at(0).get<int>();
    for (const Cbor& element : composition.at(1))
        result.Composition.Elements.push_back({TextOf(element.at(0)), element.at(1).get<int>()});
    result.Composition.WatersLeftOut = composition.at(2).get<int>();
    for (const Cbor& chain : composition.at(3)) result.Composition.Chains.push_back(TextOf(chain));
    result.FrameWidth = RealOf(object.at("frame_width"));
    result.GridSteps = object.at("grid_steps").get<int>();
    result.RequestedOrientations = object.at("requested").get<int>();
    result.MeasuredOrientations = object.at("measured").get<long long>();
    result.GasRadius = RealOf(object.at("gas_radius"));
    result.MeanSigma = RealOf(object.at("mean"));
    result.StandardError = RealOf(object.at("se"));
    result.PrecisionReached = object.at("precision_reached").get<bool>();
    result.Gas = TextOf(object.at("gas"));
    result.Potential = TextOf(object.at("potential"));
    result.Temperature = RealOf(object.at("temperature"));
    result.Trajectories = object.at("trajectories").get<long long>();
    result.FailedTrajectories = object.at("failed_trajectories").get<long long>();
    if (object.contains("mobility")) {
        const Cbor& mobility = object.at("mobility");
        result.Mobility =
            MobilityResult{RealOf(mobility.at(0)), RealOf(mobility.at(1)), RealOf(mobility.at(2)),
                           RealOf(mobility.at(3))};
    }
    result.DriftMobilityLine = TextOf(object.at("drift_mobility_line"));
    result.IonMass = RealOf(object.at("ion_mass"));
    result.ChargeSource = TextOf(object.at("charge_source"));
    result.NetCharge = object.at("net_charge").get<int>();
    const Cbor& lines = object.at("mobility_lines");
    if (lines.size() != result.MobilityLines.size())
        throw RecordCodecError("a sigma record holds " + std::to_string(lines.size()) +
                               " mobility lines");
    for (std::size_t i = 0; i < lines.size(); ++i) result.MobilityLines[i] = TextOf(lines.at(i));
    for (const Cbor& warning : object.at("warnings")) result.Warnings.push_back(TextOf(warning));
    result.LogFailure = TextOf(object.at("log_failure"));
    for (const Cbor& area : object.at("areas")) result.Areas.push_back(RealOf(area));
    return result;
}

}  // namespace

std::vector<std::uint8_t> EncodeSigmaRecord(const SigmaRecord& record) {
    Cbor object;
    object["what"] = static_cast<int>(record.What);
    object["file"] = record.File;
    object["frame"] = record.Frame;
    if (record.EnergyHartree) object["energy"] = Real(*record.EnergyHartree);
    if (record.Result) object["result"] = EncodeResult(*record.Result);
    object["failure"] = Bytes(record.Failure);
    object["failure_path"] = Bytes(record.FailurePath);
    return Cbor::to_cbor(object);
}

SigmaRecord DecodeSigmaRecord(std::span<const std::uint8_t> bytes) {
    try {
        const Cbor object = Cbor::from_cbor(bytes.begin(), bytes.end());
        SigmaRecord record;
        record.What = EnumOf(object.at("what"), StructureItem::Kind::FileEnd);
        record.File = object.at("file").get<int>();
        record.Frame = object.at("frame").get<int>();
        if (object.contains("energy")) record.EnergyHartree = RealOf(object.at("energy"));
        if (object.contains("result")) record.Result = DecodeResult(object.at("result"));
        record.Failure = TextOf(object.at("failure"));
        record.FailurePath = TextOf(object.at("failure_path"));
        return record;
    } catch (const Cbor::exception& error) {
        throw RecordCodecError(std::string("a sigma record does not decode: ") + error.what());
    }
}

}  // namespace kestrane::mpi
