/*
 * Resolves the parts that k-sample entries share and writes them to the output settings.
 * ResolveKSampleFields finds the continuous test field and the categorical grouping field. It then
 * writes the grouping field's position and category count and the optional group range. It also
 * asks the planner for the grouping field's category counts. ComparisonType reads
 * "typeOfMultipleComparison" on each call. WriteComparisonType passes it on as text, and
 * WriteComparisonFlags turns it into ComparisonRequest's two booleans.
 */
#include "planner/builders/KSampleFields.h"

#include <string>
#include <vector>

#include "algcore/MCVarList.h"
#include "data/DescriptiveTypes.h"
#include "planner/BuilderContext.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/GivenCategories.h"
#include "stattests/ComparisonRequest.h"

namespace {

// An absent setting gives "none". With badCode 0 no check is made, and the type is returned even
// after a failure has been recorded.
std::string ComparisonType(BuilderContext& ctx, int32_t badCode)
{
    std::string type = "none";
    ctx.Entry().GetSettingValByName("typeOfMultipleComparison", type);
    if (badCode != 0 && !ComparisonRequest::IsKnownType(type))
        ctx.Fail(badCode, {type});
    return type;
}

// The range's two category values, each resolved like a given category; a value the grouping
// field lacks fails with that value, a reversed range with "lowest..highest".
void WriteGroupRange(BuilderContext& ctx, int32_t group, int32_t badCode)
{
    bool given = false;
    // The flag is written as 1.0 or 0.0 in every case, so a test that reads it finds it even when
    // no range was given.
    ctx.Entry().GetSettingValByName("userSpecifyGroupRange", given);
    ctx.Out().AddSetting("userSpecifyGroupRange", given ? 1.0 : 0.0);
    if (!given)
        return;
    std::string lowest;
    std::string highest;
    // Both bounds are required. Either one missing fails with "(none)" as the parameter.
    if (!ctx.Entry().GetSettingValByName("groupRangeMinimum", lowest) ||
        !ctx.Entry().GetSettingValByName("groupRangeMaximum", highest))
        return ctx.Fail(badCode, {"(none)"});
    const GivenCategories resolved = ResolveGivenCategories(ctx.VariableAt(group), {lowest, highest});
    if (!resolved.unknownTexts.empty())
        return ctx.Fail(badCode, {resolved.unknownTexts.front()});
    // Category codes are compared, not texts. If "b" has code 3 and "a" code 1, the range "b".."a"
    // fails with "b..a".
    if (resolved.codes[0] > resolved.codes[1])
        return ctx.Fail(badCode, {lowest + ".." + highest});
    ctx.Out().AddSetting("groupRangeCodes", resolved.codes);
    ctx.Out().AddSetting("originalGroupRange", resolved.texts);
}

}  // namespace

int32_t ResolveKSampleFields(BuilderContext& ctx, const KSampleCodes& codes)
{
    // The grouping field is still resolved after the test field fails, so errors in both can be
    // recorded in one pass.
    const int32_t field =
        ctx.ResolveTestField(codes.testMissing, codes.testNotFound, {kKindContinuous}, codes.testKind);
    const int32_t group = ctx.ResolveField("groupVariableName", codes.groupMissing, codes.groupNotFound);
    if (!ctx.CheckKind(group, {kKindNumericCategorical, kKindStringCategorical}, codes.groupKind))
        return -1;
    ctx.Out().AddSetting("groupVariableIndex", static_cast<double>(group));
    const int32_t categories = ctx.VariableAt(group)->GetCategoryCount();
    ctx.Out().AddSetting("numberOfCategories", static_cast<double>(categories));
    // A code of 0 turns this check off. A grouping field with a single category fails with the
    // field's position as the parameter.
    if (codes.tooFewCategories != 0 && categories < 2)
        ctx.Fail(codes.tooFewCategories, {std::to_string(group)});
    WriteGroupRange(ctx, group, codes.badRange);
    // The category counts are requested even when an earlier step recorded an error.
    ctx.Planner().RequestStatistic(group, kStatCategoryCounts);
    // HasError covers the whole context, including a failure recorded before this call, so any
    // error yields -1.
    return ctx.HasError() ? -1 : field;
}

void WriteComparisonType(BuilderContext& ctx, int32_t badCode)
{
    ctx.Out().AddSetting("typeOfMultipleComparison", ComparisonType(ctx, badCode));
}

void WriteComparisonFlags(BuilderContext& ctx, int32_t badCode)
{
    // Reads the same setting as WriteComparisonType but writes only the two booleans, not the
    // string.
    const ComparisonRequest request = ComparisonRequest::FromType(ComparisonType(ctx, badCode));
    ctx.Out().AddSetting("pairWise", request.pairwise);
    ctx.Out().AddSetting("stepWise", request.stepwise);
}
