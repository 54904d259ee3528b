// Builder of "IHodgesLehmannEstimateGroups": the shift of a continuous test field between two
// groups of a categorical grouping field, given as category values or its two observed categories.
#include <memory>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/builders/TwoSampleFields.h"
#include "stattests/NPARHodgesLehmannTwoIndep.h"

namespace {

constexpr TwoSampleFieldCodes kFieldCodes{222510, 222503, 222504, 222511, 222504};
constexpr int32_t kBadGroups = 222509;

}  // namespace

MCStatus BuildHodgesLehmannTwoIndep(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddConfidenceLevel();
    ctx.AddWeightIndex();
    const TwoSampleFields fields = ResolveTwoSampleFields(ctx, kFieldCodes);
    WriteGroupLists(ctx, fields.group, kBadGroups);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARHodgesLehmannTwoIndep>(ctx.TakeSettings());
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, fields.test);
}
