// Builder of the Lilliefors entries: one continuous test field, the distribution named by the
// test key, and the Monte Carlo options.
#include <memory>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "stattests/NPARLillieforsOneSample.h"

namespace {

constexpr int32_t kNameMissing = 222603;
constexpr int32_t kNotContinuous = 222604;

void CopyOptions(BuilderContext& ctx, const std::string& distribution)
{
    ctx.Out().AddSetting("distributionFunction", distribution);
    for (const char* key : {"nsample", "seed"}) {
        int32_t value = 0;
        if (ctx.Entry().GetSettingValByName(key, value))
            ctx.Out().AddSetting(key, value);
    }
}

}  // namespace

MCStatus BuildLilliefors(NPARPlanner& planner, const MCSettings& entry, const std::string& distribution)
{
    BuilderContext ctx(planner, entry);
    ctx.AddKsSimCILevel();
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const int32_t field = ctx.ResolveTestField(kNameMissing, kNameMissing, {kKindContinuous}, kNotContinuous);
    if (!ctx.HasError())
        CopyOptions(ctx, distribution);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARLillieforsOneSample>(ctx.TakeSettings());
    // The simulation runs inside one EndPass; let it stop between samples when the run is cancelled.
    test->SetCancelCheck([&planner] { return planner.PollCancel(); });
    if (!ctx.HasError())
        planner.RequestFieldStatistics(field);
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, field);
}
