// Builder of "IMannWhitneyU": a continuous test field compared between two groups of a
// categorical grouping field, the groups given as category values or the field's first two.
#include <memory>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/builders/TwoSampleFields.h"
#include "stattests/NPARMannWU.h"

namespace {

constexpr TwoSampleFieldCodes kFieldCodes{220712, 220703, 220715, 220713, 220714};
constexpr int32_t kBadGroups = 220701;

}  // namespace

MCStatus BuildMannWU(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const TwoSampleFields fields = ResolveTwoSampleFields(ctx, kFieldCodes);
    WriteGroupCodes(ctx, fields.group, kBadGroups);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARMannWU>(ctx.TakeSettings());
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, fields.test);
}
