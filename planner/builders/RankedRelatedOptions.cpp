/*
 * Runs the shared build of the related-samples ranking tests. It resolves two or more continuous
 * fields and checks the multiple-comparison option. It then hands the settings to the caller's
 * factory, requests each field's statistics and finishes with the default worker and no single
 * field.
 */
#include "planner/builders/RankedRelatedOptions.h"

#include <string>

#include "algcore/MCVarList.h"
#include "planner/BuilderContext.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/RelatedFields.h"

namespace {

void CopyComparison(BuilderContext& ctx, int32_t badCode)
{
    std::string comparison = "none";
    ctx.Entry().GetSettingValByName("typeOfMultipleComparison", comparison);
    // Only these three values pass. Anything else fails with the value itself as the parameter,
    // and nothing is written.
    if (comparison != "none" && comparison != "pairWise" && comparison != "stepWise")
        return ctx.Fail(badCode, {comparison});
    ctx.Out().AddSetting("typeOfMultipleComparison", comparison);
}

}  // namespace

MCStatus BuildRankedRelated(NPARPlanner& planner, const MCSettings& entry, const RankedRelatedCodes& codes,
                            const RankedRelatedFactory& create)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    // tooMany is 0 because maxCount -1 below sets no upper bound, so that code is never used.
    const RelatedFieldCodes fieldCodes{codes.missing, codes.notFound, codes.tooFewFields, 0, codes.notContinuous};
    const std::vector<int32_t> fields = ResolveRelatedFields(ctx, fieldCodes, 2, -1, {kKindContinuous});
    if (!ctx.HasError())
        CopyComparison(ctx, codes.badComparison);
    ctx.RequestOriginStatistics();
    auto test = create(ctx.TakeSettings());
    // Statistics are requested only without errors, since fields is then empty anyway.
    if (!ctx.HasError())
        RequestRelatedStatistics(ctx, fields);
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, -1);
}
