// The records kestrane-mpi sends between processes: whatever a record holds must come back
// exactly, or the printing process would write other bytes than kestrane-cli.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mpi/SigmaRecordCodec.h"
#include "run/ResultFields.h"

namespace {

using kestrane::Averaging;
using kestrane::MethodKind;
using kestrane::MobilityResult;
using kestrane::SigmaRecord;
using kestrane::SigmaResult;
using kestrane::mpi::DecodeSigmaRecord;
using kestrane::mpi::EncodeSigmaRecord;
using kestrane::mpi::RecordCodecError;
using Kind = kestrane::StructureItem::Kind;

// The bits of the reals (a NaN's sign and payload, the sign of zero) by the bytes of the record
// encoded once more; every field by comparing whole records, NaN set aside, so that a field the
// codec forgets comes back as its default and fails.
void ExpectRoundTrip(const SigmaRecord& record) {
    const SigmaRecord back = DecodeSigmaRecord(EncodeSigmaRecord(record));
    EXPECT_EQ(EncodeSigmaRecord(back), EncodeSigmaRecord(record));
    SigmaRecord expected = record, actual = back;
    for (SigmaRecord* r : {&expected, &actual})
        if (r->Result && std::isnan(r->Result->StandardError)) r->Result->StandardError = 0.0;
    EXPECT_EQ(expected, actual);
}

// Every field set, to values a careless encoding would change: reals that need all 64 bits or
// that a float would hold, a negative NaN, negative zero, bytes that are not UTF-8 and a NUL.
SigmaResult AwkwardResult() {
    SigmaResult result;
    const char file[] = "dir/\xff\xfe name\0.xyz";
    result.File = std::string(file, sizeof file - 1);
    result.Frame = 2147483647;
    result.Title = "energy: -76.4 \"quoted\"\t\xc3(";
    result.EnergyHartree = -0.1;
    result.Average = Averaging::Sphere;
    result.Method = MethodKind::ProjectionExact;
    result.Radii = "radii file.txt";
    result.Atoms = 123456;
    result.Composition = {123456, {{"C", 100000}, {"H", 23455}, {"\x80", 1}}, 58, {"A", "\xff"}};
    result.FrameWidth = 0.5;  // a float holds it: CBOR would write it in four bytes
    result.GridSteps = 1000;
    result.RequestedOrientations = 10000;
    result.MeasuredOrientations = std::numeric_limits<long long>::max();
    result.LastAlpha = -std::numeric_limits<double>::max();
    result.LastBeta = 0.1;
    result.GasRadius = std::numeric_limits<double>::denorm_min();
    result.MeanSigma = 1.0 / 3.0;
    result.StandardError = -std::numeric_limits<double>::quiet_NaN();
    result.PrecisionReached = false;
    result.Gas = "n2";
    result.Potential = "kim2008";
    result.Temperature = 1e-3;
    result.Trajectories = std::numeric_limits<long long>::min();
    result.FailedTrajectories = 7;
    result.Mobility = MobilityResult{-0.0, std::numeric_limits<double>::infinity(), 1e-308};
    result.Transport = {1e12, 0.25, 1e6, 1e-6, -3};
    result.ChargeSource = "mfj \xff calc";
    result.NetCharge = -1000;
    result.Warnings = {"atoms far apart", "", "\x80"};
    result.LogFailure = "cannot write the log: No space left on device";
    result.Areas = {0.0, -0.0, 1e300, 5e-324};
    return result;
}

// The awkward result is only a test of every member if it sets every member the codec sends.
TEST(SigmaRecordCodec, TheAwkwardResultSetsEveryMember) {
    const SigmaResult awkward = AwkwardResult(), plain;
    for (const kestrane::ResultMember& member : kestrane::ResultMembers())
        std::visit(
            [&](auto pointer) {
                EXPECT_FALSE(awkward.*pointer == plain.*pointer)
                    << member.Name << " is left at its default";
            },
            member.Member);
}

// The method and the averaging go by their rows' names, so that a reordered or added row cannot
// turn one into another between two builds; a name no row has is refused.
TEST(SigmaRecordCodec, TheMethodTravelsByName) {
    SigmaRecord record;
    record.Result = SigmaResult{};
    record.Result->Method = MethodKind::Trajectory;
    record.Result->Average = Averaging::Sphere;
    nlohmann::json object = nlohmann::json::from_cbor(EncodeSigmaRecord(record));
    EXPECT_EQ(object["result"]["method"], "tm");
    EXPECT_EQ(object["result"]["average"], "sphere");
    object["result"]["method"] = "frobnicate";
    try {
        DecodeSigmaRecord(nlohmann::json::to_cbor(object));
        ADD_FAILURE() << "an unknown method was decoded";
    } catch (const RecordCodecError& error) {
        EXPECT_STREQ(error.what(), "a sigma record holds an unknown method frobnicate");
    }
}

TEST(SigmaRecordCodec, EveryKindOfRecordComesBackExactly) {
    SigmaRecord measured;
    measured.What = Kind::Structure;
    measured.File = 3;
    measured.Frame = 17;
    measured.Result = AwkwardResult();

    SigmaRecord plain = measured;  // the optional parts absent, the defaults of a grid scan
    plain.Result = SigmaResult{};
    plain.Result->StandardError = std::numeric_limits<double>::quiet_NaN();

    SigmaRecord failedStructure;
    failedStructure.File = 1;
    failedStructure.Frame = 4;
    failedStructure.EnergyHartree = -1e-300;  // a failed structure's energy still counts
    failedStructure.Failure = "no atoms";
    failedStructure.FailurePath = "/tmp/log\xff.csv";

    SigmaRecord fileFailure;
    fileFailure.What = Kind::FileFailure;
    fileFailure.File = 2;
    fileFailure.Failure = "line 7: 'x' is not a number";

    SigmaRecord fileEnd;
    fileEnd.What = Kind::FileEnd;
    fileEnd.File = 5;

    for (const SigmaRecord& record : {measured, plain, failedStructure, fileFailure, fileEnd}) {
        SCOPED_TRACE(static_cast<int>(record.What));
        ExpectRoundTrip(record);
    }
}

TEST(SigmaRecordCodec, BytesThatAreNoRecordAreRefused) {
    SigmaRecord record;
    record.Result = AwkwardResult();
    const std::vector<std::uint8_t> whole = EncodeSigmaRecord(record);
    const std::vector<std::uint8_t> truncated(whole.begin(), whole.end() - 3);
    const std::vector<std::uint8_t> empty;
    const std::vector<std::uint8_t> notCbor = {0xff, 0x00, 0x12};
    const std::vector<std::uint8_t> otherMap = nlohmann::json::to_cbor({{"what", 0}});
    const std::vector<std::uint8_t> unknownKind =
        nlohmann::json::to_cbor({{"what", 7},
                                 {"file", 0},
                                 {"frame", 0},
                                 {"failure", nlohmann::json::binary({})},
                                 {"failure_path", nlohmann::json::binary({})}});
    for (const auto& bytes : {truncated, empty, notCbor, otherMap, unknownKind}) {
        EXPECT_THROW(DecodeSigmaRecord(bytes), RecordCodecError) << bytes.size() << " bytes";
    }
}

}  // namespace
