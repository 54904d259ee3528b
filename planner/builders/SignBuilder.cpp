// Builder of "RSign": exactly two continuous fields (ordinal ones arrive as their value copies).
#include <memory>

#include "algcore/MCVarList.h"
#include "planner/Builders.h"
#include "planner/builders/RelatedFields.h"
#include "stattests/NPARSign.h"

namespace {

constexpr RelatedFieldCodes kCodes{220912, 220903, 220918, 220917, 220915};

}  // namespace

MCStatus BuildSign(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const std::vector<int32_t> fields = ResolveRelatedFields(ctx, kCodes, 2, 2, {kKindContinuous});
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARSign>(ctx.TakeSettings());
    RequestRelatedStatistics(ctx, fields);
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, -1);
}
