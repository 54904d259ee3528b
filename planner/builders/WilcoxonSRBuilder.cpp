// Builder of "OWilcoxonSignedRanks": one continuous test field and the hypothesised median,
// given by the user or taken from the field's observed median.
#include <memory>

#include "data/DescriptiveTypes.h"
#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "stattests/NPARWilcoxonSR.h"

namespace {

constexpr int32_t kNoTestValue = 220801;
constexpr int32_t kFieldNotFound = 220803;
constexpr int32_t kNameMissing = 220812;
constexpr int32_t kNotContinuous = 220815;

void CopyOptions(BuilderContext& ctx)
{
    bool userValue = false;
    ctx.Entry().GetSettingValByName("userSpecifyTestValue", userValue);
    ctx.Out().AddSetting("userSpecifyTestValue", userValue);
    double testValue = 0.0;
    if (ctx.Entry().GetSettingValByName("testValue", testValue))
        ctx.Out().AddSetting("testValue", testValue);
    else if (userValue)
        ctx.Fail(kNoTestValue);
}

}  // namespace

MCStatus BuildWilcoxonSR(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const int32_t field = ctx.ResolveTestField(kNameMissing, kFieldNotFound, {kKindContinuous}, kNotContinuous);
    if (!ctx.HasError())
        CopyOptions(ctx);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARWilcoxonSR>(ctx.TakeSettings());
    if (!ctx.HasError()) {
        // The interval distribution and range come with the field statistics; the observed
        // median needs the hinges as well.
        planner.RequestFieldStatistics(field);
        planner.RequestStatistic(field, kStatMedian);
    }
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, field);
}
