// The per-structure step: what a structure carries (its own radii, its charges) reaches the
// measurement, and a structure that cannot be measured says why.

#include <gtest/gtest.h>

#include <string>

#include "model/RadiusSet.h"
#include "run/CollisionRadii.h"
#include "run/MeasureStructure.h"
#include "run/RequestBuilder.h"
#include "run/RunErrors.h"

namespace kestrane {
namespace {

Structure TwoCarbons() {
    Structure structure;
    structure.Frame = 3;
    structure.Atoms.Atoms = {{6, 0.0, 0.0, 0.0}, {6, 1.5, 0.0, 0.0}};
    return structure;
}

TEST(PrepareStructure, TakesTheStructuresOwnRadiiAndCharges) {
    Structure structure = TwoCarbons();
    structure.CollisionRadii = {2.5, 3.0};
    structure.PartialCharges = {0.25, 0.75};
    const PreparedStructure prepared =
        PrepareStructure(structure, 100, DefaultGas(), *BuiltInRadiusSet("mobcal-he"));
    EXPECT_EQ(prepared.Atoms.CollisionRadius, (std::vector<double>{2.5, 3.0}));
    EXPECT_EQ(prepared.Atoms.CollisionRadiusSq, (std::vector<double>{6.25, 9.0}));
    EXPECT_EQ(prepared.Atoms.Charge, (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(prepared.State.GasRadius, 0.0);  // the given radii include the gas

    const PreparedStructure byElement =
        PrepareStructure(TwoCarbons(), 100, DefaultGas(), *BuiltInRadiusSet("default"));
    EXPECT_EQ(byElement.State.GasRadius, 1.2);
    EXPECT_TRUE(byElement.Atoms.Charge.empty());
}

TEST(MeasureStructure, NamesTheStructuresOwnRadiiAndSaysWhyOneCannotBeMeasured) {
    GivenOptions grid;
    grid.Set("average", OptionValue::Text("grid"));
    SigmaRequest request = BuildSigmaRequest(grid);
    request.Measure.OrientationCount = 4;
    const RadiusSet radii = *BuiltInRadiusSet("default");

    Structure given = TwoCarbons();
    given.CollisionRadii = {2.0, 2.0};
    const SigmaResult result = MeasureStructure(request, radii, "two.xyz", given, 1);
    EXPECT_EQ(result.Radii, "given");
    EXPECT_EQ(result.Frame, 3);
    EXPECT_EQ(result.MeasuredOrientations, 4);
    EXPECT_GT(result.MeanSigma, 0.0);

    Structure failed = TwoCarbons();
    failed.Failure = "line 4: 'x' is not a valid floating point value";
    Structure empty;
    for (const auto& [structure, message] :
         {std::pair{failed, failed.Failure},
          std::pair{empty, std::string("no atoms were found in the file")}}) {
        try {
            MeasureStructure(request, radii, "bad.xyz", structure, 1);
            ADD_FAILURE() << "measured: " << message;
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

// mobcalmpi takes each atom's MMFF94 parameters from the file and guesses none.
TEST(MeasureStructure, MobcalMpiRefusesAStructureWithoutMmffParameters) {
    GivenOptions given;
    given.Set("method", OptionValue::Text("tm"));
    given.Set("potential", OptionValue::Text("mobcalmpi"));
    given.Set("directions", OptionValue::Text("8"));
    const SigmaRequest request = BuildSigmaRequest(given);
    const RadiusSet radii = *BuiltInRadiusSet("default");
    Structure charged = TwoCarbons();
    charged.PartialCharges = {0.5, 0.5};
    try {
        MeasureStructure(request, radii, "two.mfj", charged, 1);
        ADD_FAILURE() << "measured without MMFF94 parameters";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(),
                     "the potential mobcalmpi needs each atom's MMFF94 parameters (alpha, N, A, "
                     "G), which MobCal-MPI's nine-column .mfj atom lines give (x y z mass charge "
                     "alpha N A G) or Python's Structure(mmff=...); two.mfj has none");
    }
    // With them it measures, and the charges are still asked for first.
    Structure given9 = charged;
    given9.Mmff = {{1.35, 2.49, 3.89, 1.282}, {1.35, 2.49, 3.89, 1.282}};
    const SigmaResult result = MeasureStructure(request, radii, "two.mfj", given9, 1);
    EXPECT_EQ(result.Potential, "mobcalmpi");
    EXPECT_GT(result.MeanSigma, 0.0);
    Structure unchargedWithMmff = TwoCarbons();
    unchargedWithMmff.Mmff = given9.Mmff;
    EXPECT_THROW(MeasureStructure(request, radii, "two.mfj", unchargedWithMmff, 1), FileError);
}

}  // namespace
}  // namespace kestrane
