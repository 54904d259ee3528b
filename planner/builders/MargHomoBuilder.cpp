// Builder of "RMarginalHomogeneity": two categorical fields of the same kind, cross-tabulated on
// their common categories.
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCVarList.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/RelatedFields.h"
#include "stattests/CategoryMap.h"
#include "stattests/NPARMargHomo.h"

namespace {

constexpr int32_t kNameMissing = 221703;
constexpr int32_t kNotTwoFields = 221711;
constexpr int32_t kNotCategorical = 221710;
constexpr int32_t kKindsDiffer = 221709;
// tooFew and tooMany share one code because exactly two fields are required.
constexpr RelatedFieldCodes kCodes{kNameMissing, kNameMissing, kNotTwoFields, kNotTwoFields, kNotCategorical};

}  // namespace

MCStatus BuildMargHomo(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const std::vector<int32_t> fields =
        ResolveRelatedFields(ctx, kCodes, 2, 2, {kKindNumericCategorical, kKindStringCategorical});
    // Kinds are compared only without earlier errors, since fields is then empty. A numeric paired
    // with a string categorical fails with the second position.
    if (!ctx.HasError() && ctx.KindOf(fields[0]) != ctx.KindOf(fields[1]))
        ctx.Fail(kKindsDiffer, {std::to_string(fields[1])});
    // The map stays null when any error was recorded, and the test receives that null map.
    std::shared_ptr<const CategoryMap> map;
    if (!ctx.HasError()) {
        map = std::make_shared<CategoryMap>(planner.GetVarList(), fields);
        ctx.Out().AddSetting("variablePairFirstIndex", static_cast<double>(fields[0]));
        ctx.Out().AddSetting("variablePairSecondIndex", static_cast<double>(fields[1]));
        // This is the number of categories the two fields have in common, not the count of either
        // field alone.
        ctx.Out().AddSetting("numberOfCategories", static_cast<double>(map->CommonCount()));
    }
    auto test = std::make_unique<NPARMargHomo>(ctx.TakeSettings());
    test->SetCategoryMap(map);
    // No single field drives this test, hence -1 with the default worker.
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, -1);
}
