// Builder of "OBinomial": one field, continuous (cut into two groups) or categorical (two
// categories, or a given list against the rest), and the test proportion.
#include <memory>

#include "algcore/MCVarList.h"
#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/TwoGroupOptions.h"
#include "stattests/NPARBinomial.h"
#include "config/OptionDefaults.h"

namespace {

constexpr int32_t kNameMissing = 221314;
constexpr int32_t kFieldUnusable = 221303;
constexpr int32_t kBadOptions = 221304;

}  // namespace

MCStatus BuildBinomial(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const int32_t field = ResolveTwoGroupField(ctx, kNameMissing, kFieldUnusable);
    double testProbability = option_defaults::kTestProbability;
    if (entry.GetSettingValByName("testProbability", testProbability)) {
        ctx.Out().AddSetting("testProbability", testProbability);
    }
    if (!ctx.HasError()) WriteTwoGroupOptions(ctx, field, kBadOptions);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARBinomial>(ctx.TakeSettings());
    if (!ctx.HasError()) planner.RequestFieldStatistics(field);
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, field);
}
