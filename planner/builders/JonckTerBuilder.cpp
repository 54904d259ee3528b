// Builder of "IJonckheereTerpstra": a continuous test field, a categorical grouping field whose
// category order is the order of the alternative, the direction of that order and the
// multiple-comparison option.
#include <memory>
#include <string>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/KSampleFields.h"
#include "stattests/NPARJonckTer.h"

namespace {

constexpr int32_t kNotFound = 222203;
constexpr int32_t kNameMissing = 222215;
constexpr int32_t kGroupMissing = 222216;
constexpr int32_t kGroupNotCategorical = 222217;
constexpr int32_t kNotContinuous = 222218;
constexpr int32_t kBadGroupRange = 222224;

constexpr KSampleCodes kCodes{kNameMissing, kNotFound, kNotContinuous, kGroupMissing,
                              kNotFound, kGroupNotCategorical, 0, kBadGroupRange};

}  // namespace

MCStatus BuildJonckTer(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const int32_t field = ResolveKSampleFields(ctx, kCodes);
    std::string order = "orderSmallestToLargest";
    ctx.Entry().GetSettingValByName("orderOfHypotheses", order);
    ctx.Out().AddSetting("orderOfHypotheses", order);
    WriteComparisonFlags(ctx, 0);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARJonckTer>(ctx.TakeSettings());
    if (!ctx.HasError())
        planner.RequestFieldStatistics(field);
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, field);
}
