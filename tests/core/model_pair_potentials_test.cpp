// The trajectory method's potentials: which gases each describes, and MobCal-MPI's exp-6 terms
// formed from MMFF94 parameters against figures worked from the published rules.

#include <gtest/gtest.h>

#include <vector>

#include "model/PairPotentials.h"

namespace kestrane {
namespace {

TEST(PairPotentials, MobcalMpiDescribesBothGasesAndIsNeitherDefault) {
    const PairPotential* mobcalmpi = FindPairPotential("mobcalmpi");
    ASSERT_NE(mobcalmpi, nullptr);
    EXPECT_TRUE(mobcalmpi->FromMmff);
    EXPECT_EQ(mobcalmpi->Form, PairForm::Exp6);
    EXPECT_TRUE(DescribesGas(*mobcalmpi, "he"));
    EXPECT_TRUE(DescribesGas(*mobcalmpi, "n2"));
    EXPECT_FALSE(DescribesGas(*FindPairPotential("kim2008"), "he"));
    EXPECT_FALSE(DescribesGas(*FindPairPotential("mobcal2012"), "n2"));
    EXPECT_EQ(DefaultPairPotential("he")->Name, "mobcal2000");
    EXPECT_EQ(DefaultPairPotential("n2")->Name, "kim2008");
    EXPECT_EQ(PotentialChoicesText("he"), "mobcal2000, mobcal2012 or mobcalmpi");
    EXPECT_EQ(PotentialChoicesText("n2"), "kim2008 or mobcalmpi");
}

// An aromatic carbon's MMFF94 parameters (Halgren 1992, type 2/37): alpha 1.35, N 2.49, A 3.89,
// G 1.282, as MobCal-MPI's inputs give them. Worked by hand from the rules with MobCal-MPI's gas
// partners (helium 0.205236, 1.42, 4.40, 1.209; nitrogen 1.739688487, 5.918, 3.1781544,
// 1.16175013): R*ii = 4.193079, R*(He) = 2.961529, gamma = 0.1721337, R*ij = 3.791384 A,
// eps ij = 0.02345959 kcal/mol; with nitrogen R*(N2) = 3.650000, R*ij = 3.965391,
// eps ij = 0.1274820. Then R* times 0.97 (He) or 0.825 (N2), eps times 0.93 or 1.275, over
// 1.1195, in eV (4.184 / 96.48533212), and in nitrogen half on each site.
TEST(PairPotentials, MmffTermsFollowTheCombinationRulesAndMobcalMpisScaling) {
    const std::vector<MmffParameters> carbon = {{1.35, 2.49, 3.89, 1.282}};
    const AtomPairTerms he = MmffPairTermsOf(carbon, "he");
    ASSERT_EQ(he.Epsilon.size(), 1u);
    EXPECT_NEAR(he.Sigma[0], 3.7913839342216247 * 0.97, 1e-12);
    EXPECT_NEAR(he.Epsilon[0], 8.451031573313379e-4, 1e-15);
    const AtomPairTerms n2 = MmffPairTermsOf(carbon, "n2");
    EXPECT_NEAR(n2.Sigma[0], 3.9653912436964895 * 0.825, 1e-12);
    EXPECT_NEAR(n2.Epsilon[0], 3.1480050990008376e-3, 1e-15);
    EXPECT_THROW(MmffPairTermsOf(carbon, "ar"), std::invalid_argument);
}

// Parameters that pass as positive numbers but no atom has: alpha = 1e300 once made R* astronomical
// and the trajectories' shadow grid overflowed.
TEST(PairPotentials, MmffParametersBeyondAnyAtomAreRefusedWithTheAtomNamed) {
    const MmffParameters carbon = {1.35, 2.49, 3.89, 1.282};
    const struct {
        MmffParameters Atom;
        const char* Message;
    } cases[] = {
        {{1e300, 2.49, 3.89, 1.282},
         "atom 2: the MMFF94 parameter alpha = 1e+300 is outside any atom's range (more than 0, at "
         "most 100)"},
        {{1.35, 2.49, 1e100, 1.282},
         "atom 2: the MMFF94 parameter A = 1e+100 is outside any atom's range (more than 0, at "
         "most "
         "10)"},
        {{1.35, 0.0, 3.89, 1.282},
         "atom 2: the MMFF94 parameter N = 0 is outside any atom's range (more than 0, at most "
         "100)"},
        {{1.35, 2.49, 3.89, 11.0},
         "atom 2: the MMFF94 parameter G = 11 is outside any atom's range (more than 0, at most "
         "10)"},
    };
    for (const auto& c : cases) {
        const std::vector<MmffParameters> atoms = {carbon, c.Atom};
        try {
            MmffPairTermsOf(atoms, "n2");
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const MissingPairTermError& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

TEST(PairPotentials, TheGasUnderMobcalMpiIsMobcalMpisModel) {
    const Gas nitrogen = GasUnderPotential(*FindGas("n2"), *FindPairPotential("mobcalmpi"));
    EXPECT_EQ(nitrogen.PairTerm, PairForm::Exp6);
    // MobCal-MPI prints 1.740 A^3 for nitrogen but its nitrogen potential takes 1.710.
    EXPECT_EQ(nitrogen.Polarizability, 1.710);
    EXPECT_EQ(nitrogen.OrientationTemperature, 0.0);  // the bath's
    EXPECT_EQ(nitrogen.Sites, FindGas("n2")->Sites);
    const Gas helium = GasUnderPotential(*FindGas("he"), *FindPairPotential("mobcalmpi"));
    EXPECT_EQ(helium.Polarizability, 0.204956);
    // The Lennard-Jones potentials leave the gas as it is.
    EXPECT_EQ(GasUnderPotential(*FindGas("n2"), *FindPairPotential("kim2008")), *FindGas("n2"));
    EXPECT_EQ(GasUnderPotential(*FindGas("he"), *FindPairPotential("mobcal2012")), *FindGas("he"));
}

}  // namespace
}  // namespace kestrane
