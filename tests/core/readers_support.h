#pragma once
// Comparing read atoms in test failures, and reading fixture files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "readers/FileFormatError.h"
#include "readers/FileText.h"
#include "readers/GeometryReaders.h"
#include "text/TextConversions.h"

namespace kestrane {

inline bool operator==(const AtomRecord& a, const AtomRecord& b) {
    return a.AtomicNumber == b.AtomicNumber && a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

inline void PrintTo(const AtomRecord& atom, std::ostream* out) {
    *out << "{" << atom.AtomicNumber << ", " << atom.X << ", " << atom.Y << ", " << atom.Z << "}";
}

// The atoms of a fixture file as the reader of format gives them; a file that cannot be read fails
// the test rather than reading as no atoms.
inline Geometry ReadGeometryFixture(const std::string& path, GeometryFormat format) {
    const FileText read = ReadFileText(path);
    EXPECT_EQ(read.Status, ReadStatus::Read) << path << ": " << ReadFailureMessage(read);
    return ReadGeometryText(read.Text, format);
}

}  // namespace kestrane

// The statement throws ConversionError with exactly this message.
#define EXPECT_CONVERSION_ERROR(statement, message) \
    EXPECT_THAT([&] { statement; },                 \
                ::testing::ThrowsMessage<::kestrane::ConversionError>(::testing::StrEq(message)))
// The statement throws FileFormatError with exactly this message.
#define EXPECT_FORMAT_ERROR(statement, message) \
    EXPECT_THAT([&] { statement; },             \
                ::testing::ThrowsMessage<::kestrane::FileFormatError>(::testing::StrEq(message)))
