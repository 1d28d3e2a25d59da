#pragma once
// Comparing read atoms in test failures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "readers/FileFormatError.h"
#include "readers/GeometryReaders.h"
#include "text/TextConversions.h"

namespace kestrane {

inline bool operator==(const AtomRecord& a, const AtomRecord& b) {
    return a.AtomicNumber == b.AtomicNumber && a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

inline void PrintTo(const AtomRecord& atom, std::ostream* out) {
    *out << "{" << atom.AtomicNumber << ", " << atom.X << ", " << atom.Y << ", " << atom.Z << "}";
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
