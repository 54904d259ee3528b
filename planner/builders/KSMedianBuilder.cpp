// Builder of "IMedian": a continuous test field, a categorical grouping field, the median (the
// pooled sample's unless the user gives one) and the multiple-comparison option.
#include <memory>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/KSampleFields.h"
#include "stattests/NPARKSMedian.h"

namespace {

constexpr int32_t kNotFound = 222303;
constexpr int32_t kNameMissing = 222315;
constexpr int32_t kGroupMissing = 222316;
constexpr int32_t kGroupNotCategorical = 222317;
constexpr int32_t kNotContinuous = 222318;
constexpr int32_t kMedianMissing = 222322;
constexpr int32_t kBadGroupRange = 222338;

// The unknown test field and the unknown grouping field share one code.
constexpr KSampleCodes kCodes{kNameMissing, kNotFound, kNotContinuous, kGroupMissing,
                              kNotFound, kGroupNotCategorical, 0, kBadGroupRange};

// The flag is written even when it is absent, as false. When it is set, the median must be given,
// or the build fails with the missing-median code.
void WriteMedian(BuilderContext& ctx)
{
    bool given = false;
    ctx.Entry().GetSettingValByName("userSpecifyMedian", given);
    ctx.Out().AddSetting("userSpecifyMedian", given);
    if (!given)
        return;
    double median = 0.0;
    if (!ctx.Entry().GetSettingValByName("median", median))
        return ctx.Fail(kMedianMissing);
    ctx.Out().AddSetting("median", median);
}

}  // namespace

MCStatus BuildKSMedian(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const int32_t field = ResolveKSampleFields(ctx, kCodes);
    WriteMedian(ctx);
    WriteComparisonFlags(ctx, 0);
    ctx.RequestOriginStatistics();
    // The test is created even after an error and handed to Finish. Field statistics are requested
    // only when no error was recorded.
    auto test = std::make_unique<NPARKSMedian>(ctx.TakeSettings());
    if (!ctx.HasError())
        planner.RequestFieldStatistics(field);
    // Like the other group-comparison builders shown here, it asks for the keyed worker choice
    // with the test field, where the one-sample builders take the default.
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, field);
}
