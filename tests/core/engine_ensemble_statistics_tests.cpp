/*
 * Checks SummarizeEnsemble against small ensembles worked out by hand. The spread and extremes
 * need no energies, while the Boltzmann figures depend on how many members carry one: none gives
 * nothing, some give only the lowest index, and a full set gives weights and a weighted mean as
 * well. Each test builds its own members, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/EnsembleStatistics.h"

namespace kestrane {
namespace {

TEST(EnsembleStatistics, SpreadAndExtremesOfTheSigmas) {
    const std::vector<EnsembleMember> members = {{100.0, {}}, {104.0, {}}, {98.0, {}}, {104.0, {}}};
    const EnsembleSummary summary = SummarizeEnsemble(members, DefaultBoltzmannTemperature);
    EXPECT_EQ(summary.Count, 4);
    EXPECT_DOUBLE_EQ(summary.Mean, 101.5);
    // Deviations -1.5, 2.5, -3.5, 2.5: squares 27, over n - 1 = 3.
    EXPECT_DOUBLE_EQ(summary.StandardDeviation, 3.0);
    EXPECT_EQ(summary.MinimumIndex, 2);
    EXPECT_EQ(summary.MaximumIndex, 1);  // the first of two equal maxima
    EXPECT_FALSE(summary.LowestEnergyIndex);
    EXPECT_TRUE(summary.Weights.empty());
    EXPECT_FALSE(summary.BoltzmannMean);
}

TEST(EnsembleStatistics, BoltzmannWeightsFollowTheEnergyGaps) {
    // 1 kcal/mol above the lowest at 298.15 K: weight ratio exp(-1 / 0.592485) = 0.184925 (R
    // = 1.987204 cal/(mol K))
    const double kcal = 1.0 / 627.509474;
    const std::vector<EnsembleMember> members = {{120.0, -500.0 + kcal}, {110.0, -500.0}};
    const EnsembleSummary summary = SummarizeEnsemble(members, DefaultBoltzmannTemperature);
    // Must stop the test on a wrong size, because the lines below index both weights.
    ASSERT_EQ(summary.Weights.size(), 2u);
    EXPECT_EQ(summary.LowestEnergyIndex, 1);
    const double ratio = summary.Weights[0] / summary.Weights[1];
    EXPECT_NEAR(ratio, 0.184925, 1e-6);
    EXPECT_NEAR(summary.Weights[0] + summary.Weights[1], 1.0, 1e-15);
    // The two-member mean written through the ratio alone: 0.184925 / 1.184925 = 0.15607, so about
    // 111.56.
    EXPECT_NEAR(*summary.BoltzmannMean, 110.0 + 10.0 * ratio / (1.0 + ratio), 1e-12);
}

TEST(EnsembleStatistics, FarApartEnergiesNeitherOverflowNorLoseTheLowest) {
    // 1 hartree apart: exp(+1/kT) would overflow if taken from zero.
    const std::vector<EnsembleMember> members = {{90.0, -1200.0}, {95.0, -1201.0}, {80.0, -1199.5}};
    const EnsembleSummary summary = SummarizeEnsemble(members, DefaultBoltzmannTemperature);
    EXPECT_EQ(summary.LowestEnergyIndex, 1);
    // The gap is over 1000 kT, so the other weights underflow to zero and the mean can be compared
    // exactly.
    EXPECT_DOUBLE_EQ(summary.Weights[1], 1.0);
    EXPECT_EQ(*summary.BoltzmannMean, 95.0);
    EXPECT_TRUE(std::isfinite(summary.Weights[0]));
}

TEST(EnsembleStatistics, SomeEnergiesMissingGiveTheLowestButNoWeights) {
    const std::vector<EnsembleMember> members = {{90.0, -3.0}, {95.0, {}}, {80.0, -4.0}};
    const EnsembleSummary summary = SummarizeEnsemble(members, DefaultBoltzmannTemperature);
    EXPECT_EQ(summary.LowestEnergyIndex, 2);
    EXPECT_TRUE(summary.Weights.empty());
    EXPECT_FALSE(summary.BoltzmannMean);
}

TEST(EnsembleStatistics, RefusesNoMembersAndNoTemperature) {
    EXPECT_THROW(SummarizeEnsemble({}, 298.15), std::invalid_argument);
    const std::vector<EnsembleMember> one = {{50.0, -1.0}};
    EXPECT_THROW(SummarizeEnsemble(one, 0.0), std::invalid_argument);
    // NaN fails every ordered comparison, so a plain test for temperature <= 0 would let it
    // through.
    EXPECT_THROW(SummarizeEnsemble(one, std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    const EnsembleSummary single = SummarizeEnsemble(one, 10.0);
    // With one member n - 1 is zero; the spread is defined as 0 rather than 0 / 0.
    EXPECT_EQ(single.StandardDeviation, 0.0);
    EXPECT_EQ(single.Weights, std::vector<double>{1.0});
}

}  // namespace
}  // namespace kestrane
