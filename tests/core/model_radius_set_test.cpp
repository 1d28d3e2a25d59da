// The built-in radius sets and filling the collision radii of a molecule from a set.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CollisionGeometry.h"
#include "model/AtomStyles.h"
#include "model/RadiusSet.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Checks the built-in radius sets and how AssignCollisionRadii turns a set into each atom's
// collision radius and its square. This helper makes the molecules: all atoms sit at the origin,
// since only the elements matter here, and they are styled first because the drawing radii are
// compared later. A set that adds the gas radius has to agree with PrepareAtoms to the last bit; a
// set of collision distances is used as it stands and leaves the gas radius at zero. An element
// that a set of distances lacks raises an error that names the atom and leaves the state as it
// was.
MoleculeState Molecule(const std::vector<int>& atomicNumbers) {
    MoleculeState state;
    state.AtomicNumber = atomicNumbers;
    state.AtomCount = static_cast<int>(atomicNumbers.size());
    state.X = state.Y = state.Z = std::vector<double>(atomicNumbers.size(), 0.0);
    AssignAtomStyles(state);
    return state;
}

// The expected square: multiplied in long double and brought to double only at the end. It differs
// from a plain double product only where long double is the wider type.
double ExtendedSquare(double radius) {
    const long double r = radius;
    return static_cast<double>(r * r);
}

TEST(BuiltInRadiusSet, NamesAndContents) {
    EXPECT_THAT(BuiltInRadiusSetNames(), ElementsAre("default", "mobcal-he"));
    for (const std::string_view name : BuiltInRadiusSetNames()) {
        EXPECT_TRUE(IsBuiltInRadiusSetName(name));
        // Stops the test on an empty optional, which the next line would dereference.
        ASSERT_TRUE(BuiltInRadiusSet(name).has_value()) << name;
        EXPECT_EQ(BuiltInRadiusSet(name)->Name, name);
    }
    // Names match whole and by case, so neither "Default" nor the prefix "mobcal" finds a set, and
    // a file name is not taken for a built-in one.
    for (const char* other : {"", "Default", "mobcal", "mobcal-n2", "radii.txt"}) {
        EXPECT_FALSE(IsBuiltInRadiusSetName(other)) << other;
        EXPECT_FALSE(BuiltInRadiusSet(other).has_value()) << other;
    }

    const RadiusSet helium = *BuiltInRadiusSet("mobcal-he");
    EXPECT_FALSE(helium.AddsGasRadius);
    // ElementsAre fixes the order as well as the values: the pairs run by rising atomic number.
    EXPECT_THAT(helium.Radii,
                ElementsAre(std::pair(1, 2.2), std::pair(6, 2.7), std::pair(7, 2.7),
                            std::pair(8, 2.7), std::pair(9, 2.7), std::pair(11, 2.853),
                            std::pair(14, 2.95), std::pair(16, 3.5), std::pair(26, 3.5)));

    // The default set is the style radii, to which the gas radius is added.
    const RadiusSet standard = *BuiltInRadiusSet("default");
    EXPECT_TRUE(standard.AddsGasRadius);
    EXPECT_EQ(standard.Radii.size(), 82u);
    EXPECT_EQ(RadiusFor(standard, 1), 1.2);
    EXPECT_EQ(RadiusFor(standard, 2), 1.4);  // the style list, not the element table's 1.2
    EXPECT_EQ(RadiusFor(standard, 26), 2.0);
    EXPECT_EQ(RadiusFor(standard, 82), 2.02);
    // An element without a radius gives an empty optional, not 0.0, so a caller can tell it from a
    // real radius.
    EXPECT_EQ(RadiusFor(standard, 83), std::nullopt);
    EXPECT_EQ(RadiusFor(helium, 17), std::nullopt);
    EXPECT_EQ(RadiusFor(helium, 0), std::nullopt);
}

TEST(AssignCollisionRadii, CollisionDistancesReplaceStyleRadiusAndGas) {
    // The elements are not in the set's order, so a radius taken by position instead of by atomic
    // number would show.
    MoleculeState state = Molecule({6, 1, 26, 11});
    // Starts above zero so that the reset to 0.0 can be seen. The set's distances already include
    // the gas, and a gas radius left standing could be added a second time.
    state.GasRadius = 1.2;
    AssignCollisionRadii(state, *BuiltInRadiusSet("mobcal-he"));
    EXPECT_THAT(state.CollisionRadius, ElementsAre(2.7, 2.2, 3.5, 2.853));
    EXPECT_THAT(state.CollisionRadiusSq, ElementsAre(ExtendedSquare(2.7), ExtendedSquare(2.2),
                                                     ExtendedSquare(3.5), ExtendedSquare(2.853)));
    EXPECT_EQ(state.GasRadius, 0.0);
    // The drawing radii stay the styles'.
    EXPECT_THAT(state.VdwRadius, ElementsAre(1.7, 1.2, 2.0, 2.27));
}

TEST(AssignCollisionRadii, SquareIsTakenBeforeRounding) {
    // For this radius the extended square, rounded once, differs from the double product.
    const double radius = 1.11555;
    // Guards the premise: if the two squares were equal for this radius, the last check could not
    // tell one way of squaring from the other.
    ASSERT_NE(ExtendedSquare(radius), radius * radius);
    MoleculeState state = Molecule({11});
    AssignCollisionRadii(state, RadiusSet{"sodium.txt", false, {{11, radius}}});
    EXPECT_EQ(state.CollisionRadius[0], radius);
    EXPECT_EQ(state.CollisionRadiusSq[0], ExtendedSquare(radius));
}

TEST(AssignCollisionRadii, DefaultSetGivesExactlyWhatPrepareAtomsGives) {
    // Styled, table-only and unknown elements, and a gas radius whose sums round.
    for (const char* gas : {"1.2", "0.1", "0", "1.0000001"}) {
        // Elements 92 and 0 have no radius in the default set, yet the call must not throw for
        // them as it does for mobcal-he; they get what PrepareAtoms gives.
        MoleculeState prepared = Molecule({1, 6, 8, 53, 79, 92, 0});
        PrepareAtoms(prepared, 1, gas, '.');
        // Copied after PrepareAtoms so that both states start from the same gas radius; the -1.0
        // fill then keeps PrepareAtoms' own results from passing as assigned ones.
        MoleculeState assigned = prepared;
        assigned.CollisionRadius.assign(7, -1.0);
        assigned.CollisionRadiusSq.assign(7, -1.0);
        AssignCollisionRadii(assigned, *BuiltInRadiusSet("default"));
        // The comparison is exact, so both routes have to round in the same places.
        EXPECT_EQ(assigned.CollisionRadius, prepared.CollisionRadius) << gas;
        EXPECT_EQ(assigned.CollisionRadiusSq, prepared.CollisionRadiusSq) << gas;
        EXPECT_EQ(assigned.GasRadius, prepared.GasRadius) << gas;
    }
}

// The message is compared whole. Atoms are counted from 1, and an element without a symbol is
// called unknown.
struct MissingCase {
    std::vector<int> atomicNumbers;
    std::string message;
};

TEST(AssignCollisionRadii, ElementTheSetLacksFailsAndChangesNothing) {
    const MissingCase cases[] = {
        {{6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 92},
         "atom 12 (U): the radius set mobcal-he has no radius for U"},
        {{17}, "atom 1 (Cl): the radius set mobcal-he has no radius for Cl"},
        {{6, 1, 0}, "atom 3: unknown element; the radius set mobcal-he has no radius for it"},
        {{119}, "atom 1: unknown element; the radius set mobcal-he has no radius for it"},
        {{118}, "atom 1 (Og): the radius set mobcal-he has no radius for Og"}};
    for (const auto& c : cases) {
        MoleculeState state = Molecule(c.atomicNumbers);
        state.GasRadius = 1.2;
        // Arrays of one entry, whatever the molecule's size, so that a mere resize would show too.
        // In the first case eleven atoms have radii before uranium fails, so all of them have to
        // be looked up before anything is written.
        state.CollisionRadius = {9.0};
        state.CollisionRadiusSq = {81.0};
        EXPECT_THAT([&] { AssignCollisionRadii(state, *BuiltInRadiusSet("mobcal-he")); },
                    ThrowsMessage<MissingRadiusError>(StrEq(c.message)));
        EXPECT_THAT(state.CollisionRadius, ElementsAre(9.0));
        EXPECT_THAT(state.CollisionRadiusSq, ElementsAre(81.0));
        EXPECT_EQ(state.GasRadius, 1.2);
    }
}

TEST(AssignCollisionRadii, NamesASetReadFromAFile) {
    MoleculeState state = Molecule({6, 7});
    // The set's name goes into the message as it stands, path included. Carbon has a radius, so
    // the first atom to fail is the second.
    const RadiusSet carbonOnly{"radii/carbon.txt", false, {{6, 3.0}}};
    EXPECT_THAT([&] { AssignCollisionRadii(state, carbonOnly); },
                ThrowsMessage<MissingRadiusError>(
                    StrEq("atom 2 (N): the radius set radii/carbon.txt has no radius for N")));
}

}  // namespace
}  // namespace kestrane
