// A method added outside the core, as a plug-in would add one: its row alone, registered before the
// rows are first read, and the options offer it, the request layer measures with it and the lists
// show it, with no other file touched. Its own test program, so that no other test sees the row.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/Methods.h"
#include "model/RadiusSet.h"
#include "run/ListRows.h"
#include "run/MeasureStructure.h"
#include "run/OptionTable.h"
#include "run/RequestBuilder.h"

namespace kestrane {
namespace {

constexpr auto DiscSumKind = static_cast<MethodKind>(100);

// What the projected area would be if no disc overlapped another: the sum of the atoms' discs,
// the same for every orientation.
class DiscSum final : public OrientationMethod {
  public:
    explicit DiscSum(const MethodSetup& setup) {
        for (const double radius : setup.Atoms.Radius) sum_ += std::numbers::pi * radius * radius;
    }
    double Measure(const TurnedView&, RandomStream&, const std::stop_token&) override {
        return sum_;
    }

  private:
    double sum_ = 0.0;
};

std::unique_ptr<OrientationMethod> MakeDiscSum(const MethodSetup& setup) {
    return std::make_unique<DiscSum>(setup);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const bool Registered = RegisterMethod({.Kind = DiscSumKind,
                                        .Name = "disc-sum",
                                        .Label = "sum of the atoms' discs",
                                        .Make = &MakeDiscSum,
                                        .Option = "disc-sum",
                                        .OptionLabel = "sum of the discs",
                                        .ShortLabel = "DS",
                                        .DefaultUnder = "sphere",
                                        .TakesRadii = true,
                                        .DefaultRadii = "default"});

// Before anything reads the rows, a second row of a kind or a name another row has is refused.
bool RefusedAtRegistration(const MethodRow& row) {
    try {
        RegisterMethod(row);
    } catch (const std::logic_error&) {
        return true;
    }
    return false;
}
const bool RepeatedNameRefused = RefusedAtRegistration({.Kind = static_cast<MethodKind>(102),
                                                        .Name = "disc-sum",
                                                        .Make = &MakeDiscSum,
                                                        .Option = "x"});
const bool RepeatedKindRefused = RefusedAtRegistration(
    {.Kind = MethodKind::Trajectory, .Name = "other", .Make = &MakeDiscSum, .Option = "x"});
#pragma GCC diagnostic pop

TEST(RegisteredMethod, ReachesTheOptionsTheRequestLayerAndTheLists) {
    ASSERT_TRUE(Registered);
    const std::vector<std::string_view>& choices = OptionNamed("method").Choices;
    EXPECT_NE(std::find(choices.begin(), choices.end(), "disc-sum"), choices.end());

    GivenOptions given;
    given.Set("method", OptionValue::Text("disc-sum"));
    given.Set("radii", OptionValue::Text("mobcal-he"));
    const SigmaRequest request = BuildSigmaRequest(given);
    EXPECT_EQ(request.Measure.Method, DiscSumKind);

    // Two carbons at MOBCAL's carbon-helium collision distance (2.7 A): two whole discs.
    Structure structure;
    structure.Atoms.Atoms = {{6, 0.0, 0.0, 0.0}, {6, 1.5, 0.0, 0.0}};
    const SigmaResult result =
        MeasureStructure(request, *BuiltInRadiusSet("mobcal-he"), "two.xyz", structure, 1);
    EXPECT_DOUBLE_EQ(result.MeanSigma, 2 * std::numbers::pi * 2.7 * 2.7);
    EXPECT_EQ(result.Method, DiscSumKind);

    const std::optional<ListValue> methods = ListOf("methods");
    ASSERT_TRUE(methods);
    const bool listed =
        std::any_of(methods->Items.begin(), methods->Items.end(), [](const ListValue& row) {
            const ListValue* name = row.Field("name");
            return name && name->Text == "disc-sum";
        });
    EXPECT_TRUE(listed);
}

// A row of a kind or name another row has is refused, and once read the rows stay as they are: a
// late row would shift the references handed out.
TEST(RegisteredMethod, ALateOrRepeatedRowIsRefused) {
    EXPECT_TRUE(RepeatedNameRefused);
    EXPECT_TRUE(RepeatedKindRefused);
    (void)Methods();
    MethodRow late = MethodOf(DiscSumKind);
    late.Kind = static_cast<MethodKind>(101);
    late.Name = late.Option = "late";
    EXPECT_THROW(RegisterMethod(late), std::logic_error);
    EXPECT_EQ(Methods().back().Name, "disc-sum");
}

}  // namespace
}  // namespace kestrane
