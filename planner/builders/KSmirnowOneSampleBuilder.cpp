// Builder of the one-sample Kolmogorov-Smirnov entries: one continuous test field, a
// distribution named by the test key, and its parameters unless they come from the sample.
#include <memory>

#include "algcore/MCMV.h"
#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "stattests/NPARKSmirnowOneSample.h"
#include "config/OptionDefaults.h"

namespace {

constexpr int32_t kNameMissing = 220303;
constexpr int32_t kNotContinuous = 220304;

// The parameters the user may give for each distribution.
std::vector<const char*> ParameterKeys(const std::string& distribution)
{
    if (distribution == "uniform")
        return {"min", "max"};
    if (distribution == "poisson" || distribution == "exponential")
        return {"mean"};
    return {"mean", "stdDev"};
}

// With "isUseSample" the parameters are estimated, whatever the entry holds; otherwise the given
// ones are passed on (a missing one is still estimated by the test).
void CopyOptions(BuilderContext& ctx, const std::string& distribution)
{
    bool useSample = option_defaults::kUseSample;
    ctx.Entry().GetSettingValByName("isUseSample", useSample);
    ctx.Out().AddSetting("distributionFunction", distribution);
    for (const char* key : ParameterKeys(distribution)) {
        double value = MCMV::Missing();
        if (!useSample)
            ctx.Entry().GetSettingValByName(key, value);
        ctx.Out().AddSetting(key, value);
    }
    ctx.Out().AddSetting("isUseSample", useSample);
}

}  // namespace

MCStatus BuildKSmirnowOneSample(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const int32_t field = ctx.ResolveTestField(kNameMissing, kNameMissing, {kKindContinuous}, kNotContinuous);
    if (!ctx.HasError())
        CopyOptions(ctx, distribution);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARKSmirnowOneSample>(ctx.TakeSettings());
    if (!ctx.HasError())
        planner.RequestFieldStatistics(field);
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, field);
}
