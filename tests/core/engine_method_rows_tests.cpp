// The method rows: each --method choice finds exactly one row for every area and averaging, and a
// name no row answers to is refused rather than measured by another method.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Methods.h"

namespace kestrane {
namespace {

struct ChoiceCase {
    const char* Option;
    const char* Area;
    const char* Averaging;
    MethodKind Expected;
};

TEST(MethodRows, EachChoiceFindsItsRow) {
    const ChoiceCase cases[] = {
        {"pa", "", "sphere", MethodKind::ProjectionExact},
        {"pa", "", "grid", MethodKind::ProjectionGrid},
        {"pa", "grid", "sphere", MethodKind::ProjectionGrid},
        {"pa", "exact", "grid", MethodKind::ProjectionExact},
        {"ehss", "", "sphere", MethodKind::HardSphere},
        {"tm", "", "sphere", MethodKind::Trajectory},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(MethodOfChoice(c.Option, c.Area, c.Averaging).Kind, c.Expected)
            << c.Option << " " << c.Area << " " << c.Averaging;
}

TEST(MethodRows, ANameNoRowHasIsRefused) {
    const ChoiceCase cases[] = {
        {"pb", "", "sphere", MethodKind::ProjectionGrid},
        {"pa-grid", "", "sphere", MethodKind::ProjectionGrid},  // a row's name, not a choice
        {"pa", "disc", "sphere", MethodKind::ProjectionGrid},
        {"pa", "", "cube", MethodKind::ProjectionGrid},
        {"tm", "exact", "sphere", MethodKind::ProjectionGrid},
        {"", "", "sphere", MethodKind::ProjectionGrid},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_THROW(MethodOfChoice(c.Option, c.Area, c.Averaging), std::invalid_argument)
            << c.Option << " " << c.Area << " " << c.Averaging;
    EXPECT_THROW(FirstMethodOf("frobnicate"), std::invalid_argument);
}

// The rows of one choice differ only in their area: what the request builder reads from the first
// holds for every one of them.
TEST(MethodRows, TheRowsOfAChoiceAgreeButForTheirArea) {
    for (const MethodRow& row : Methods()) {
        SCOPED_TRACE(std::string(row.Name));
        EXPECT_FALSE(row.Option.empty());
        EXPECT_FALSE(row.ShortLabel.empty());
        EXPECT_EQ(&MethodOf(row.Kind), &row);
        const MethodRow& first = FirstMethodOf(row.Option);
        EXPECT_EQ(row.OptionLabel, first.OptionLabel);
        EXPECT_EQ(row.ShortLabel, first.ShortLabel);
        EXPECT_EQ(row.Scatters, first.Scatters);
        EXPECT_EQ(row.NeedsCharges, first.NeedsCharges);
        EXPECT_EQ(row.NeedsPotential, first.NeedsPotential);
        EXPECT_EQ(row.TakesRadii, first.TakesRadii);
        EXPECT_EQ(row.EveryGas, first.EveryGas);
        EXPECT_EQ(row.DefaultRadii, first.DefaultRadii);
        EXPECT_EQ(row.DefaultPrecision, first.DefaultPrecision);
        EXPECT_EQ(row.TakesRadii, !row.DefaultRadii.empty());
        EXPECT_LE(row.LowestTemperature, row.HighestTemperature);
        EXPECT_EQ(row.Scatters, row.PathsPerRotation > 0);
    }
}

}  // namespace
}  // namespace kestrane
