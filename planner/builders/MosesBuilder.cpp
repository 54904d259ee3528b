// Builder of "IMoses": a continuous test field in a control group (the first) and an experimental
// group of a categorical grouping field, the number of control cases trimmed from each end, and
// the case identifiers that label the outliers.
#include <memory>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/TwoSampleFields.h"
#include "stattests/NPARMoses.h"

namespace {

constexpr TwoSampleFieldCodes kFieldCodes{221112, 221103, 221115, 221113, 221114};
constexpr int32_t kBadOptions = 221101;

void CopyOutliers(BuilderContext& ctx)
{
    bool given = false;
    ctx.Entry().GetSettingValByName("userSpecifyNumberOfOutliers", given);
    ctx.Out().AddSetting("userSpecifyNumberOfOutliers", given);
    double outliers = 0.0;
    if (ctx.Entry().GetSettingValByName("NumberOfOutliers", outliers))
        ctx.Out().AddSetting("NumberOfOutliers", outliers);
    else if (given)
        ctx.Fail(kBadOptions, {"NumberOfOutliers"});
}

}  // namespace

MCStatus BuildMoses(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const TwoSampleFields fields = ResolveTwoSampleFields(ctx, kFieldCodes);
    if (planner.GetCaseIdIndex() >= 0)
        ctx.Out().AddSetting("caseIDVariableIndex", static_cast<double>(planner.GetCaseIdIndex()));
    WriteGroupCodes(ctx, fields.group, kBadOptions);
    if (!ctx.HasError())
        CopyOutliers(ctx);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARMoses>(ctx.TakeSettings());
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, fields.test);
}
