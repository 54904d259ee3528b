// Builder of "RWilcoxonSignedRanks": exactly two continuous fields (ordinal ones arrive as their
// value copies).
#include <memory>

#include "algcore/MCVarList.h"
#include "planner/Builders.h"
#include "planner/builders/RelatedFields.h"
#include "stattests/NPARWilcoxonPairs.h"

namespace {

// The test takes one code for too few and too many fields.
constexpr RelatedFieldCodes kCodes{221010, 221003, 221009, 221009, 221004};

}  // namespace

MCStatus BuildWilcoxonPairs(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const std::vector<int32_t> fields = ResolveRelatedFields(ctx, kCodes, 2, 2, {kKindContinuous});
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARWilcoxonPairs>(ctx.TakeSettings());
    RequestRelatedStatistics(ctx, fields);
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, -1);
}
