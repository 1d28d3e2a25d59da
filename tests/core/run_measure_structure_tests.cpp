// The per-structure step: what a structure carries (its own radii, its charges) reaches the
// measurement, and a structure that cannot be measured says why.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "model/RadiusSet.h"
#include "run/CollisionRadii.h"
#include "run/MeasureStructure.h"
#include "run/RequestBuilder.h"
#include "run/ResultFields.h"
#include "run/RunErrors.h"

namespace kestrane {
namespace {

// The smallest molecule with a distance in it: two carbons 1.5 apart, with no radii or charges of
// their own. The frame is 3 so that a test can see it carried through and not replaced by a
// first-frame default.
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
    // The structure's own radii win over the set passed in, and the squares are derived from them:
    // 2.5 gives 6.25 and 3.0 gives 9.0. These values are exact in binary, so plain equality holds.
    EXPECT_EQ(prepared.Atoms.CollisionRadius, (std::vector<double>{2.5, 3.0}));
    EXPECT_EQ(prepared.Atoms.CollisionRadiusSq, (std::vector<double>{6.25, 9.0}));
    EXPECT_EQ(prepared.Atoms.Charge, (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(prepared.State.GasRadius, 0.0);  // the given radii include the gas

    const PreparedStructure byElement =
        PrepareStructure(TwoCarbons(), 100, DefaultGas(), *BuiltInRadiusSet("default"));
    // Without radii of its own the structure takes those of the set by element. The default set
    // leaves the gas out of them, so its radius of 1.2 is carried separately in the state.
    EXPECT_EQ(byElement.State.GasRadius, 1.2);
    EXPECT_TRUE(byElement.Atoms.Charge.empty());
}

TEST(MeasureStructure, NamesTheStructuresOwnRadiiAndSaysWhyOneCannotBeMeasured) {
    GivenOptions grid;
    grid.Set("average", OptionValue::Text("grid"));
    SigmaRequest request = BuildSigmaRequest(grid);
    // Set on the finished request, after the option checks, to keep the run short. The grid
    // averaging asked for above is the one that uses an orientation count.
    request.Measure.OrientationCount = 4;
    const RadiusSet radii = *BuiltInRadiusSet("default");

    Structure given = TwoCarbons();
    given.CollisionRadii = {2.0, 2.0};
    const SigmaResult result = MeasureStructure(request, radii, "two.xyz", given, 1);
    // The result reports given instead of the name of the set in the request, because the set's
    // radii were not the ones used.
    EXPECT_EQ(result.Radii, "given");
    EXPECT_EQ(result.Frame, 3);
    EXPECT_EQ(result.MeasuredOrientations, 4);
    EXPECT_GT(result.MeanSigma, 0.0);

    Structure failed = TwoCarbons();
    // The atoms are still there and could be measured, so this shows that a recorded failure stops
    // the structure by itself and that its text reaches the error unchanged.
    failed.Failure = "line 4: 'x' is not a valid floating point value";
    Structure empty;
    // Both pairs need the same type to form one list, hence the explicit std::string in the
    // second, which matches the type of Failure.
    for (const auto& [structure, message] :
         {std::pair{failed, failed.Failure},
          std::pair{empty, std::string("no atoms were found in the file")}}) {
        try {
            MeasureStructure(request, radii, "bad.xyz", structure, 1);
            // Reached only if nothing was thrown. Without it a structure that was measured after
            // all would pass unnoticed.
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
    // Charges are supplied so that the MMFF94 parameters are the only thing lacking, and the
    // refusal can only be about them.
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
    // One group of four per atom, in the order of the atoms, each holding alpha, N, A and G as the
    // message above names them.
    given9.Mmff = {{1.35, 2.49, 3.89, 1.282}, {1.35, 2.49, 3.89, 1.282}};
    const SigmaResult result = MeasureStructure(request, radii, "two.mfj", given9, 1);
    EXPECT_EQ(result.Potential, "mobcalmpi");
    EXPECT_GT(result.MeanSigma, 0.0);
    // The opposite lack: the parameters are present and the charges are not. Having the MMFF94
    // values does not make up for missing charges.
    Structure unchargedWithMmff = TwoCarbons();
    unchargedWithMmff.Mmff = given9.Mmff;
    EXPECT_THROW(MeasureStructure(request, radii, "two.mfj", unchargedWithMmff, 1), FileError);
}

// One hand-written result and the two messages expected for it. The messages are judged
// separately: a figure can earn both, either one or neither.
struct FigureCase {
    const char* Name;
    MethodKind Method;
    double Mean, Error;
    long long Paths, Failed;
    bool Reached;
    const char* Untrustworthy;  // empty: the figure is a result
    const char* Missed;         // the warning of a precision not reached; empty: none
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// FigureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FigureCase& c, std::ostream* out) {
    *out << c.Name;
}

class Figures : public testing::TestWithParam<FigureCase> {};

// A negative or non-finite figure is never a result, and one that did not reach (or cannot claim)
// the precision asked for says so in every output, not only in JSON's precision_reached.
TEST_P(Figures, AreResultsOnlyWhenTheyCanBeTrusted) {
    const FigureCase& c = GetParam();
    // Nothing is measured here. Only the fields set below differ from a default result, so the
    // messages must follow from these alone.
    SigmaResult result;
    result.Method = c.Method;
    result.MeanSigma = c.Mean;
    result.StandardError = c.Error;
    result.Trajectories = c.Paths;
    result.FailedTrajectories = c.Failed;
    result.PrecisionReached = c.Reached;
    EXPECT_EQ(UntrustworthyFigure(result), c.Untrustworthy);
    // The second argument is the precision asked for, in percent. The error is given relative to
    // the mean: 0.43 of 81.2 is 0.530 %, and 1.951 of -2.366 is -82.460 %, the sign coming from
    // the mean.
    EXPECT_EQ(MissedPrecisionWarning(result, 0.1), c.Missed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Figures,
    testing::Values(
        FigureCase{"Reached", MethodKind::Trajectory, 61.5, 0.05, 131072, 0, true, "", ""},
        FigureCase{"Negative", MethodKind::Trajectory, -2.366, 1.951, 128, 0, false,
                   "the trajectory method gave no trustworthy figure (Sigma = -2.366, SE = 1.951, "
                   "from 128 paths): a cross-section is a positive number; follow more paths, or "
                   "look for atoms far from the rest or charges beyond any chemistry",
                   "the precision was not reached: the standard error is -82.460 % of the mean, "
                   "0.1 % was asked for"},
        FigureCase{"Zero", MethodKind::HardSphere, 0.0, 0.0, 5696, 0, true,
                   "the exact hard-sphere scattering gave no trustworthy figure (Sigma = 0.000, SE "
                   "= 0.000, from 5696 paths): a cross-section is a positive number; follow more "
                   "paths, or look for atoms far from the rest or charges beyond any chemistry",
                   ""},
        FigureCase{"NotANumber", MethodKind::ProjectionExact, std::nan(""), std::nan(""), 0, 0,
                   false,
                   "the projection approximation, exact area of the union of the discs gave no "
                   "trustworthy figure (Sigma = NAN, SE = NAN): a cross-section is a positive "
                   "number; follow more paths, or look for atoms far from the rest or charges "
                   "beyond any chemistry",
                   "the precision was not reached: the standard error is NAN % of the mean, 0.1 % "
                   "was asked for"},
        FigureCase{"PrecisionMissed", MethodKind::HardSphere, 81.2, 0.43, 1500000000, 0, false, "",
                   "the precision was not reached: the standard error is 0.530 % of the mean, 0.1 "
                   "% was asked for"},
        FigureCase{"ManyPathsFailed", MethodKind::Trajectory, 384.9, 3.3, 16384, 12224, false, "",
                   "the precision is not claimed: more than 25 % of the paths failed, and their "
                   "error is not in the standard error"}),
    [](const testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.Name); });

// Every surface writes a field by its type: a row whose value is not what its type says would
// fail (or mis-print) only on the results that have it, so each row is read on results of each
// averaging and method, with and without the mobility, and the names each surface uses are its
// own once.
TEST(ResultFields, EachValueIsOfItsRowsTypeAndEachNameIsUniqueOnItsSurface) {
    // Name, Text and Path are all stored as strings and differ only in how they are to be written,
    // so this check cannot tell them apart.
    const auto valueOfType = [](const ResultField& field, const ResultValue& value) {
        switch (field.Type) {
            case ResultType::Flag:
                return std::holds_alternative<bool>(value);
            case ResultType::Integer:
                return std::holds_alternative<long long>(value);
            case ResultType::Real:
                return std::holds_alternative<double>(value);
            case ResultType::Name:
            case ResultType::Text:
            case ResultType::Path:
                return std::holds_alternative<std::string>(value);
            case ResultType::Texts:
                return std::holds_alternative<std::vector<std::string>>(value);
            case ResultType::Reals:
                return std::holds_alternative<std::vector<double>>(value);
            case ResultType::Counts:
                return std::holds_alternative<ElementCounts>(value);
        }
        // The switch has no default, so a type without a case of its own ends here and fails the
        // check for any row that has a value.
        return false;
    };
    const RadiusSet radii = *BuiltInRadiusSet("default");
    // One request for each way of averaging, and one for another method. The small counts keep the
    // runs short, since only the types of the values matter and not their accuracy.
    const std::vector<std::vector<std::pair<std::string, std::string>>> requests = {
        {{"average", "grid"}, {"angles", "4"}},
        {{"average", "sphere"}, {"directions", "8"}, {"mobility", "true"}},
        {{"method", "ehss"}, {"trajectories", "100"}, {"mobility", "true"}},
    };
    for (const auto& options : requests) {
        GivenOptions given;
        // mobility is a flag and is handed over as a real bool with its text beside it, while the
        // other options here go in as text to be parsed.
        for (const auto& [name, value] : options)
            given.Set(name,
                      name == "mobility" ? OptionValue{true, value} : OptionValue::Text(value));
        SigmaRequest request = BuildSigmaRequest(given);
        request.KeepAreas = true;
        const SigmaResult result = MeasureStructure(request, radii, "two.xyz", TwoCarbons(), 1);
        for (const ResultField& field : ResultFields()) {
            const ResultValue value = field.Value(result);
            // An empty variant means that the row does not apply to this result, which is allowed
            // for a row of any type. A row that stays empty under all three requests is therefore
            // never checked for its type.
            EXPECT_TRUE(std::holds_alternative<std::monostate>(value) || valueOfType(field, value))
                << field.Json << field.Csv << field.Python << " under " << options.front().second;
        }
    }
    // Pointers to members let one loop check the three name columns. The set starts afresh for
    // each, because the same name may appear on two surfaces but not twice on one.
    for (const auto surface : {&ResultField::Json, &ResultField::Csv, &ResultField::Python}) {
        std::set<std::string_view> names;
        // An empty name means that the surface does not show the row. Several rows may have one,
        // so they are skipped before the uniqueness check.
        for (const ResultField& field : ResultFields())
            if (!(field.*surface).empty()) {
                EXPECT_TRUE(names.insert(field.*surface).second) << field.*surface << " twice";
            }
    }
    std::set<std::string_view> members;
    for (const ResultMember& member : ResultMembers())
        EXPECT_TRUE(members.insert(member.Name).second) << member.Name << " twice";
}

}  // namespace
}  // namespace kestrane
