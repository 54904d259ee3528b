/*
 * Writes the options of a single field that the test splits into two groups. ResolveTwoGroupField
 * finds "variableName", writes its position and checks its kind. WriteTwoGroupOptions takes such a
 * field and writes "measureLevel". A continuous field then gets a cut point, and any other kind
 * gets category groups, taken either from the data or from a given list.
 */
#include "planner/builders/TwoGroupOptions.h"

#include <string>
#include <vector>

#include "algcore/MCVarList.h"
#include "data/DescriptiveTypes.h"
#include "planner/BuilderContext.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/GivenCategories.h"

namespace {

// The test reads the cut point only under "givenCutPoint" and takes the midpoint when the value
// is absent, so a continuous field is always reported as cut, with the point actually used.
void WriteCutPoint(BuilderContext& ctx, int32_t badOptionsCode)
{
    std::string formation = "sampleMidPoint";
    ctx.Entry().GetSettingValByName("contVarClassFormation", formation);
    ctx.Out().AddSetting("classFormation", "givenCutPoint");
    if (formation == "sampleMidPoint") return;
    double cutPoint = 0.0;
    // An unknown formation and a "givenCutPoint" without a value fail with the same code. In both
    // cases "classFormation" has already been written.
    if (formation != "givenCutPoint" || !ctx.Entry().GetSettingValByName("givenCutPoint", cutPoint)) {
        return ctx.Fail(badOptionsCode);
    }
    ctx.Out().AddSetting("givenCutPoint", cutPoint);
}

void WriteCategoryLists(BuilderContext& ctx, int32_t field, int32_t badOptionsCode)
{
    std::vector<std::string> given;
    // An absent list and an empty list both fail. Values the field lacks are not rejected here but
    // are passed through the resolved lists.
    if (!ctx.Entry().GetSettingValByName("givenCategoryList", given) || given.empty()) {
        return ctx.Fail(badOptionsCode);
    }
    const GivenCategories resolved = ResolveGivenCategories(ctx.VariableAt(field), given);
    ctx.Out().AddSetting("classFormation", "givenCategoryList");
    ctx.Out().AddSetting("givenCategoryList", resolved.codes);
    ctx.Out().AddSetting("originalGivenCategoryList", resolved.texts);
    ctx.Out().AddSetting("notGivenOriginalCategoryList", resolved.otherTexts);
    ctx.Out().AddSetting("notUsedCategoryList", resolved.otherCodes);
}

void WriteCategoryGroups(BuilderContext& ctx, int32_t field, int32_t badOptionsCode)
{
    std::string formation = "getFromData";
    ctx.Entry().GetSettingValByName("catVarClassFormation", formation);
    if (formation == "getFromData") {
        ctx.Out().AddSetting("classFormation", "getFromData");
    } else if (formation == "givenCategoryList") {
        WriteCategoryLists(ctx, field, badOptionsCode);
    } else {
        return ctx.Fail(badOptionsCode);
    }
    // The category counts are requested for both formations but not after a failure, since that
    // path returns early.
    ctx.Planner().RequestStatistic(field, kStatCategoryCounts);
}

}  // namespace

void WriteTwoGroupOptions(BuilderContext& ctx, int32_t field, int32_t badOptionsCode)
{
    const int32_t kind = ctx.KindOf(field);
    ctx.Out().AddSetting("measureLevel", static_cast<double>(kind));
    // Every kind other than continuous takes the categorical path, including kinds that
    // ResolveTwoGroupField's check would reject.
    if (kind == kKindContinuous) {
        WriteCutPoint(ctx, badOptionsCode);
    } else {
        WriteCategoryGroups(ctx, field, badOptionsCode);
    }
}

int32_t ResolveTwoGroupField(BuilderContext& ctx, int32_t nameMissingCode, int32_t unusableCode) {
    const int32_t field = ctx.ResolveField("variableName", nameMissingCode, unusableCode);
    if (!ctx.HasError()) {
        ctx.Out().AddSetting("variableIndex", static_cast<double>(field));
        // The result of CheckKind is not used. The field is returned even when its kind fails, and
        // callers must check ctx.HasError.
        ctx.CheckKind(field, {kKindContinuous, kKindNumericCategorical, kKindStringCategorical}, unusableCode);
    }
    return field;
}
