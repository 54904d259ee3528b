// Builder of "IKolmogorovSmirnov": a continuous test field compared between two groups of a
// categorical grouping field: the groups given as category values, or category codes 0 and 1.
#include <memory>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/builders/TwoSampleFields.h"
#include "stattests/NPARKSmirnowTwoSample.h"

namespace {

constexpr TwoSampleFieldCodes kFieldCodes{222003, 222003, 222012, 222009, 222013};
constexpr int32_t kBadGroups = 222001;

}  // namespace

MCStatus BuildKSmirnowTwoSample(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const TwoSampleFields fields = ResolveTwoSampleFields(ctx, kFieldCodes);
    WriteGroupLists(ctx, fields.group, kBadGroups);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARKSmirnowTwoSample>(ctx.TakeSettings());
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, fields.test);
}
