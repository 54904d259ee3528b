// Builder of "RHodgesLehmannEstimatePairs": exactly two continuous fields (ordinal ones arrive as
// their value copies) and the confidence level instead of a significance level.
#include <memory>

#include "algcore/MCVarList.h"
#include "planner/Builders.h"
#include "planner/builders/RelatedFields.h"
#include "stattests/NPARHodgesLehmannPairs.h"

namespace {

// The estimate takes one code for too few and too many fields.
constexpr RelatedFieldCodes kCodes{222410, 222403, 222409, 222409, 222404};

}  // namespace

MCStatus BuildHodgesLehmannPairs(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddConfidenceLevel();
    ctx.AddWeightIndex();
    const std::vector<int32_t> fields = ResolveRelatedFields(ctx, kCodes, 2, 2, {kKindContinuous});
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARHodgesLehmannPairs>(ctx.TakeSettings());
    RequestRelatedStatistics(ctx, fields);
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, -1);
}
