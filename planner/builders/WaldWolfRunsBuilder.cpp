// Builder of "IWaldWolfowitzRuns": a continuous test field compared between two groups of a
// categorical grouping field, given as category values ("twoCategoryLists") or its two observed
// categories.
#include <memory>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/builders/TwoSampleFields.h"
#include "stattests/NPARWaldWolfRuns.h"

namespace {

constexpr TwoSampleFieldCodes kFieldCodes{221411, 221403, 221404, 221412, 221404};
constexpr int32_t kBadGroups = 221401;

}  // namespace

MCStatus BuildWaldWolfRuns(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const TwoSampleFields fields = ResolveTwoSampleFields(ctx, kFieldCodes);
    const GivenGroups groups = WriteGroupLists(ctx, fields.group, kBadGroups);
    ctx.Out().AddSetting("classFormation", groups.given ? "twoCategoryLists" : "getFromData");
    if (groups.given) {
        ctx.Out().AddSetting("originalGroup1List", groups.texts[0]);
        ctx.Out().AddSetting("originalGroup2List", groups.texts[1]);
    }
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARWaldWolfRuns>(ctx.TakeSettings());
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, fields.test);
}
