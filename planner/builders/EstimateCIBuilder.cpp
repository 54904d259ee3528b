// Builder of "OEstimateConfidenceInterval": the binomial test's field and groups, the confidence
// level and the interval methods asked for.
#include <memory>

#include "algcore/MCVarList.h"
#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/TwoGroupOptions.h"
#include "stattests/NPAREstimateCI.h"

namespace {

constexpr int32_t kNameMissing = 221513;
constexpr int32_t kFieldUnusable = 221503;
constexpr int32_t kBadOptions = 221504;

void CopyMethodFlags(BuilderContext& ctx)
{
    for (const char* key : {"isDoClopperPearson", "isDoJeffreys", "isDoProfileLikelihood"}) {
        bool requested = false;
        ctx.Entry().GetSettingValByName(key, requested);
        ctx.Out().AddSetting(key, requested);
    }
}

}  // namespace

MCStatus BuildEstimateCI(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddConfidenceLevel();
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const int32_t field = ResolveTwoGroupField(ctx, kNameMissing, kFieldUnusable);
    CopyMethodFlags(ctx);
    // The bounds are quantiles at (1 - level) / 2: a level outside (0, 1) has none.
    const double level = planner.GetConfidenceLevel();
    if (!(level > 0.0 && level < 1.0)) ctx.Fail(kBadOptions);
    if (!ctx.HasError()) WriteTwoGroupOptions(ctx, field, kBadOptions);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPAREstimateCI>(ctx.TakeSettings());
    if (!ctx.HasError()) planner.RequestFieldStatistics(field);
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, field);
}
