/*
 * Turns a SigmaRecord into CBOR bytes and back. Encode and Decode are overloaded in pairs, one per
 * type, and the overloads for structs, vectors and optionals call those of their parts. Small
 * structs become arrays read back by index, so a pair must keep the same order; the record and its
 * result are objects keyed by name. The result's fields come from ResultMembers() in both
 * directions.
 */
#include "mpi/SigmaRecordCodec.h"

#include <bit>
#include <string>

#include <nlohmann/json.hpp>

#include "run/ResultFields.h"

namespace kestrane::mpi {

namespace {

using Cbor = nlohmann::json;

// RecordCodecError is not a Cbor::exception, so the catch in DecodeSigmaRecord lets it pass with
// its message unchanged.
[[noreturn]] void Fail(const std::string& message) {
    throw RecordCodecError("a sigma record " + message);
}

// CBOR's own floats would lose a NaN's sign and payload, and JSON-style strings must be UTF-8.
Cbor Encode(double value) {
    // The bits travel as an unsigned integer: 1.0 goes as 4607182418800017408 (0x3FF0000000000000)
    // and comes back as exactly 1.0.
    return std::bit_cast<std::uint64_t>(value);
}

void Decode(const Cbor& value, double& out) {
    out = std::bit_cast<double>(value.get<std::uint64_t>());
}

Cbor Encode(const std::string& text) {
    return Cbor::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
}

void Decode(const Cbor& value, std::string& out) {
    const Cbor::binary_t& bytes = value.get_binary();
    out.assign(bytes.begin(), bytes.end());
}

// Enums are not integral types, so this template never takes them; each one needs its own
// overload.
template <typename Whole>
requires std::is_integral_v<Whole> Cbor Encode(Whole value) {
    return value;
}

template <typename Whole>
requires std::is_integral_v<Whole>
void Decode(const Cbor& value, Whole& out) {
    out = value.get<Whole>();
}

// The averaging and the method travel by name, so that a reordered or added row cannot turn one
// into another between programs.
Cbor Encode(Averaging averaging) {
    return std::string(AveragingName(averaging));
}

void Decode(const Cbor& value, Averaging& out) {
    // The name was encoded as a plain JSON string, not as the binary value used for other text, so
    // the string overload of Decode would throw on it.
    const std::string name = value.get<std::string>();
    for (const Averaging averaging : {Averaging::Grid, Averaging::Sphere})
        if (AveragingName(averaging) == name) {
            out = averaging;
            return;
        }
    Fail("holds an unknown averaging " + name);
}

Cbor Encode(MethodKind method) {
    return std::string(MethodOf(method).Name);
}

void Decode(const Cbor& value, MethodKind& out) {
    const std::string name = value.get<std::string>();
    const std::optional<MethodKind> method = MethodNamed(name);
    if (!method) Fail("holds an unknown method " + name);
    out = *method;
}

Cbor Encode(const ElementTally& element) {
    return Cbor::array({Encode(element.Symbol), element.Count});
}

void Decode(const Cbor& value, ElementTally& out) {
    Decode(value.at(0), out.Symbol);
    Decode(value.at(1), out.Count);
}

Cbor Encode(const MobilityResult& mobility) {
    return Cbor::array({Encode(mobility.EffectiveCrossSection), Encode(mobility.K0),
                        Encode(mobility.D), Encode(mobility.K)});
}

void Decode(const Cbor& value, MobilityResult& out) {
    Decode(value.at(0), out.EffectiveCrossSection);
    Decode(value.at(1), out.K0);
    Decode(value.at(2), out.D);
    Decode(value.at(3), out.K);
}

Cbor Encode(const MobilityInputs& inputs) {
    return Cbor::array({Encode(inputs.IonMass), Encode(inputs.GasMass), Encode(inputs.Temperature),
                        Encode(inputs.Pressure), inputs.Charge});
}

void Decode(const Cbor& value, MobilityInputs& out) {
    Decode(value.at(0), out.IonMass);
    Decode(value.at(1), out.GasMass);
    Decode(value.at(2), out.Temperature);
    Decode(value.at(3), out.Pressure);
    Decode(value.at(4), out.Charge);
}

// The overload for Item must be declared above this template: argument-dependent lookup does not
// search this unnamed namespace, so a later one would not be found.
template <typename Item>
Cbor Encode(const std::vector<Item>& items) {
    Cbor array = Cbor::array();
    for (const Item& item : items) array.push_back(Encode(item));
    return array;
}

template <typename Item>
void Decode(const Cbor& value, std::vector<Item>& out) {
    out.clear();
    // Each element is created empty at the back and filled in place, which needs a
    // default-constructible Item.
    for (const Cbor& item : value) Decode(item, out.emplace_back());
}

template <typename Value>
Cbor Encode(const std::optional<Value>& value) {
    // None is [] and a value is a one-element array, so an optional holding an empty vector, [[]],
    // stays distinct from none.
    return value ? Cbor::array({Encode(*value)}) : Cbor::array();
}

template <typename Value>
void Decode(const Cbor& value, std::optional<Value>& out) {
    out.reset();
    if (!value.empty()) Decode(value.at(0), out.emplace());
}

Cbor Encode(const Composition& composition) {
    return Cbor::array({composition.Atoms, Encode(composition.Elements), composition.WatersLeftOut,
                        Encode(composition.Chains)});
}

void Decode(const Cbor& value, Composition& out) {
    Decode(value.at(0), out.Atoms);
    Decode(value.at(1), out.Elements);
    Decode(value.at(2), out.WatersLeftOut);
    Decode(value.at(3), out.Chains);
}

Cbor EncodeResult(const SigmaResult& result) {
    Cbor object;
    // The lambda is compiled for every pointer type the variant can hold, so a result field of a
    // new type needs both an Encode and a Decode that accept it.
    for (const ResultMember& member : ResultMembers())
        std::visit(
            [&](auto pointer) { object[std::string(member.Name)] = Encode(result.*pointer); },
            member.Member);
    return object;
}

SigmaResult DecodeResult(const Cbor& object) {
    SigmaResult result;
    for (const ResultMember& member : ResultMembers())
        std::visit(
            [&](auto pointer) { Decode(object.at(std::string(member.Name)), result.*pointer); },
            member.Member);
    return result;
}

template <typename Enum>
Enum EnumOf(const Cbor& value, Enum last) {
    const int number = value.get<int>();
    // Checked before the cast, so that no value outside the enum gets through: -1 and last + 1
    // both fail. This relies on last being the highest enumerator and on the values running from 0
    // without gaps.
    if (number < 0 || number > static_cast<int>(last))
        Fail("holds an unknown kind " + std::to_string(number));
    return static_cast<Enum>(number);
}

}  // namespace

std::vector<std::uint8_t> EncodeSigmaRecord(const SigmaRecord& record) {
    Cbor object;
    // Sent as a number, unlike the averaging and the method, so the order of Kind's enumerators is
    // part of the format.
    object["what"] = static_cast<int>(record.What);
    object["file"] = record.File;
    object["frame"] = record.Frame;
    object["energy"] = Encode(record.EnergyHartree);
    // A record without a result leaves the key out, and the decoder reads its absence as no
    // result.
    if (record.Result) object["result"] = EncodeResult(*record.Result);
    object["failure"] = Encode(record.Failure);
    object["failure_path"] = Encode(record.FailurePath);
    return Cbor::to_cbor(object);
}

SigmaRecord DecodeSigmaRecord(std::span<const std::uint8_t> bytes) {
    try {
        // from_cbor is strict by default: cut-off input and bytes left over after the object both
        // throw.
        const Cbor object = Cbor::from_cbor(bytes.begin(), bytes.end());
        SigmaRecord record;
        record.What = EnumOf(object.at("what"), StructureItem::Kind::FileEnd);
        record.File = object.at("file").get<int>();
        record.Frame = object.at("frame").get<int>();
        Decode(object.at("energy"), record.EnergyHartree);
        if (object.contains("result")) record.Result = DecodeResult(object.at("result"));
        Decode(object.at("failure"), record.Failure);
        Decode(object.at("failure_path"), record.FailurePath);
        return record;
    } catch (const Cbor::exception& error) {
        // Cbor::exception is the base of the library's parse, type and missing-key errors, so
        // callers see one error type for all of them.
        throw RecordCodecError(std::string("a sigma record does not decode: ") + error.what());
    }
}

}  // namespace kestrane::mpi
