// The records kestrane-mpi sends between processes: whatever a record holds must come back
// exactly, or the printing process would write other bytes than kestrane-cli.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/SigmaRecordCodec.h"

namespace {

using kestrane::AreaKind;
using kestrane::Averaging;
using kestrane::MobilityResult;
using kestrane::cli::DecodeSigmaRecord;
using kestrane::cli::EncodeSigmaRecord;
using kestrane::cli::RecordCodecError;
using kestrane::cli::SigmaRecord;
using kestrane::cli::SigmaResult;
using Kind = kestrane::cli::StructureItem::Kind;

// Doubles compared by their bits: NaN's sign and payload and the sign of zero all count.
void ExpectSameBits(double expected, double actual, const char* field) {
    // Comparing with == would go wrong both ways: a NaN is unequal even to itself, and negative
    // zero equals zero.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual))
        << field;
}

// Compares field by field, reals by their bits and the rest with ==. A field added to SigmaResult
// is not covered until it is compared here and given a telling value in AwkwardResult.
void ExpectSameResult(const SigmaResult& expected, const SigmaResult& actual) {
    EXPECT_EQ(expected.File, actual.File);
    EXPECT_EQ(expected.Frame, actual.Frame);
    EXPECT_EQ(expected.Title, actual.Title);
    // Both sides must have the energy or both lack it before either is dereferenced. ASSERT leaves
    // this function only; the calling test goes on.
    ASSERT_EQ(expected.EnergyHartree.has_value(), actual.EnergyHartree.has_value());
    if (expected.EnergyHartree)
        ExpectSameBits(*expected.EnergyHartree, *actual.EnergyHartree, "EnergyHartree");
    EXPECT_EQ(expected.PathLine, actual.PathLine);
    EXPECT_EQ(expected.Summary, actual.Summary);
    EXPECT_EQ(expected.Average, actual.Average);
    EXPECT_EQ(expected.Area, actual.Area);
    EXPECT_EQ(expected.Radii, actual.Radii);
    EXPECT_EQ(expected.Atoms, actual.Atoms);
    ExpectSameBits(expected.FrameWidth, actual.FrameWidth, "FrameWidth");
    EXPECT_EQ(expected.GridSteps, actual.GridSteps);
    EXPECT_EQ(expected.RequestedOrientations, actual.RequestedOrientations);
    EXPECT_EQ(expected.MeasuredOrientations, actual.MeasuredOrientations);
    ExpectSameBits(expected.GasRadius, actual.GasRadius, "GasRadius");
    ExpectSameBits(expected.MeanSigma, actual.MeanSigma, "MeanSigma");
    ExpectSameBits(expected.StandardError, actual.StandardError, "StandardError");
    EXPECT_EQ(expected.PrecisionReached, actual.PrecisionReached);
    ASSERT_EQ(expected.Mobility.has_value(), actual.Mobility.has_value());
    if (expected.Mobility) {
        ExpectSameBits(expected.Mobility->EffectiveCrossSection,
                       actual.Mobility->EffectiveCrossSection, "EffectiveCrossSection");
        ExpectSameBits(expected.Mobility->K0, actual.Mobility->K0, "K0");
        ExpectSameBits(expected.Mobility->D, actual.Mobility->D, "D");
    }
    EXPECT_EQ(expected.MobilityLines, actual.MobilityLines);
    EXPECT_EQ(expected.Warnings, actual.Warnings);
    EXPECT_EQ(expected.LogFailure, actual.LogFailure);
}

// Encodes, decodes and compares a record. The result is compared last, since it may be
// dereferenced only once both sides are known to have one.
void ExpectRoundTrip(const SigmaRecord& record) {
    const SigmaRecord back = DecodeSigmaRecord(EncodeSigmaRecord(record));
    EXPECT_EQ(record.What, back.What);
    EXPECT_EQ(record.File, back.File);
    EXPECT_EQ(record.Frame, back.Frame);
    EXPECT_EQ(record.Failure, back.Failure);
    EXPECT_EQ(record.FailurePath, back.FailurePath);
    ASSERT_EQ(record.Result.has_value(), back.Result.has_value());
    if (record.Result) ExpectSameResult(*record.Result, *back.Result);
}

// Every field set, to values a careless encoding would change: reals that need all 64 bits or
// that a float would hold, a negative NaN, negative zero, bytes that are not UTF-8 and a NUL.
SigmaResult AwkwardResult() {
    SigmaResult result;
    // An array, not a pointer, so that sizeof counts past the NUL inside the name. It is 17 bytes
    // with the closing NUL, and the string takes 16; built from the pointer alone it would end
    // after "name" with 11.
    const char file[] = "dir/\xff\xfe name\0.xyz";
    result.File = std::string(file, sizeof file - 1);
    result.Frame = 2147483647;
    // The byte c3 opens a two-byte UTF-8 sequence, but a bracket follows it, so the title is not
    // valid UTF-8. The quotes and the tab would need escaping in JSON text.
    result.Title = "energy: -76.4 \"quoted\"\t\xc3(";
    result.EnergyHartree = -0.1;
    result.PathLine = "C:\\data\\mol.xyz";
    result.Summary = "Average Sigma = 123.456 A^2 (100 angles)";
    result.Average = Averaging::Sphere;
    result.Area = AreaKind::Exact;
    result.Radii = "radii file.txt";
    result.Atoms = 123456;
    result.FrameWidth = 0.5;  // a float holds it: CBOR would write it in four bytes
    result.GridSteps = 1000;
    result.RequestedOrientations = 10000;
    // This is far above 2^53, so a count that passed through a double would come back changed.
    result.MeasuredOrientations = std::numeric_limits<long long>::max();
    result.GasRadius = std::numeric_limits<double>::denorm_min();
    result.MeanSigma = 1.0 / 3.0;
    // Negating the NaN sets its sign bit, which ExpectSameBits sees and a test for "is NaN" would
    // miss.
    result.StandardError = -std::numeric_limits<double>::quiet_NaN();
    result.PrecisionReached = false;
    // Infinity has no form in JSON text, and 1e-308 lies below the smallest normal double, where a
    // conversion that flushes to zero would lose it.
    result.Mobility = MobilityResult{-0.0, std::numeric_limits<double>::infinity(), 1e-308};
    // The empty string at the end has to come back as an element of its own, not be dropped.
    result.MobilityLines = {"----", "Ko = 1.234 cm2/(V s)", ""};
    result.Warnings = {"atoms far apart", "", "\x80"};
    result.LogFailure = "cannot write the log: No space left on device";
    return result;
}

TEST(SigmaRecordCodec, EveryKindOfRecordComesBackExactly) {
    SigmaRecord measured;
    measured.What = Kind::Structure;
    measured.File = 3;
    measured.Frame = 17;
    measured.Result = AwkwardResult();

    // Starts as a copy to keep the kind and the numbers, then gets a fresh result.
    SigmaRecord plain = measured;  // the optional parts absent, the defaults of a grid scan
    plain.Result = SigmaResult{};
    // A NaN without the sign flip, the counterpart of the negative one in AwkwardResult.
    plain.Result->StandardError = std::numeric_limits<double>::quiet_NaN();

    // A failure in place of a result: Result stays empty, and the path holds a byte that is not
    // UTF-8, because paths need not be text.
    SigmaRecord failedStructure;
    failedStructure.File = 1;
    failedStructure.Frame = 4;
    failedStructure.Failure = "no atoms";
    failedStructure.FailurePath = "/tmp/log\xff.csv";

    SigmaRecord fileFailure;
    fileFailure.What = Kind::FileFailure;
    fileFailure.File = 2;
    fileFailure.Failure = "line 7: 'x' is not a number";

    // The end of a file has neither a result nor a failure, so the empty fields must survive as
    // empty.
    SigmaRecord fileEnd;
    fileEnd.What = Kind::FileEnd;
    fileEnd.File = 5;

    for (const SigmaRecord& record : {measured, plain, failedStructure, fileFailure, fileEnd}) {
        SCOPED_TRACE(static_cast<int>(record.What));
        ExpectRoundTrip(record);
    }
}

// Each input is broken in another way: cut short, empty, not CBOR, CBOR that lacks the fields, and
// a kind that does not exist.
TEST(SigmaRecordCodec, BytesThatAreNoRecordAreRefused) {
    SigmaRecord record;
    record.Result = AwkwardResult();
    const std::vector<std::uint8_t> whole = EncodeSigmaRecord(record);
    const std::vector<std::uint8_t> truncated(whole.begin(), whole.end() - 3);
    const std::vector<std::uint8_t> empty;
    // In CBOR the byte ff ends an open-ended item, so it cannot begin one.
    const std::vector<std::uint8_t> notCbor = {0xff, 0x00, 0x12};
    const std::vector<std::uint8_t> otherMap = nlohmann::json::to_cbor({{"what", 0}});
    // Unlike the map above, this one also carries the file, the frame and both failure fields,
    // which brings the kind 7 itself to the test.
    const std::vector<std::uint8_t> unknownKind =
        nlohmann::json::to_cbor({{"what", 7},
                                 {"file", 0},
                                 {"frame", 0},
                                 {"failure", nlohmann::json::binary({})},
                                 {"failure_path", nlohmann::json::binary({})}});
    for (const auto& bytes : {truncated, empty, notCbor, otherMap, unknownKind}) {
        // The JSON library's own exceptions must not get through: a caller that catches
        // RecordCodecError would miss them.
        EXPECT_THROW(DecodeSigmaRecord(bytes), RecordCodecError) << bytes.size() << " bytes";
    }
}

}  // namespace
