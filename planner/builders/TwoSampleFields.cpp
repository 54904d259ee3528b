/*
 * Resolves the test and grouping fields of the two-group builders and then their two groups,
 * either from user lists or from default codes, writing each result as a setting of the context's
 * output. ResolveTwoSampleFields comes first, and the grouping field it returns feeds the group
 * functions. Each group step checks ctx.HasError(): ResolveGivenGroups returns empty groups and
 * WriteGroupCodes skips the defaults, so an earlier failure stops later resolution.
 */
#include "planner/builders/TwoSampleFields.h"

#include "algcore/MCVarList.h"
#include "data/DescriptiveTypes.h"
#include "output/ResultTables.h"
#include "planner/BuilderContext.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/GivenCategories.h"

namespace {

// A list of category values, written as text or as numbers; a single value reads as a list of one.
bool ReadValues(const MCSettings& entry, const std::string& key, std::vector<std::string>& values)
{
    // Text is tried first. Numbers are read only when the key does not read as text, and they are
    // formatted with FormatDouble, so both spellings reach ResolveGivenCategories as strings.
    if (entry.GetSettingValByName(key, values))
        return true;
    std::vector<double> numbers;
    if (!entry.GetSettingValByName(key, numbers))
        return false;
    values.clear();
    for (double number : numbers)
        values.push_back(result_tables::FormatDouble(number));
    return true;
}

}  // namespace

TwoSampleFields ResolveTwoSampleFields(BuilderContext& ctx, const TwoSampleFieldCodes& codes)
{
    TwoSampleFields fields;
    fields.test = ctx.ResolveTestField(codes.nameMissing, codes.notFound, {kKindContinuous}, codes.testKind);
    fields.group = ctx.ResolveField("groupVariableName", codes.groupMissing, codes.notFound);
    // "groupVariableIndex" is written only when the grouping field passes the categorical kind
    // check.
    if (ctx.CheckKind(fields.group, {kKindNumericCategorical, kKindStringCategorical}, codes.groupKind))
        ctx.Out().AddSetting("groupVariableIndex", static_cast<double>(fields.group));
    // No statistics are requested once any step has failed, so the planner never gets a field that
    // did not resolve.
    if (!ctx.HasError()) {
        ctx.Planner().RequestFieldStatistics(fields.test);
        ctx.Planner().RequestStatistic(fields.group, kStatCategoryCounts);
    }
    return fields;
}

GivenGroups ResolveGivenGroups(BuilderContext& ctx, int32_t groupField, int32_t badGroupsCode)
{
    GivenGroups groups;
    if (ctx.HasError())
        return groups;
    std::vector<std::string> given[2];
    // Both lists are read before the flag, because the presence of either one sets the flag's
    // default.
    const bool present[2] = {ReadValues(ctx.Entry(), "group1List", given[0]),
                             ReadValues(ctx.Entry(), "group2List", given[1])};
    // An explicit "userSpecifyGroupList" decides; without it, lists given are used.
    bool userSpecified = present[0] || present[1];
    ctx.Entry().GetSettingValByName("userSpecifyGroupList", userSpecified);
    if (!userSpecified)
        return groups;
    // With the flag true and no lists, this fails with "group1List" as the parameter. An empty
    // list fails here as well.
    if (!present[0] || !present[1] || given[0].empty() || given[1].empty()) {
        ctx.Fail(badGroupsCode, {present[0] ? "group2List" : "group1List"});
        return groups;
    }
    groups.given = true;
    // Each group's values are matched against the grouping field's categories, and the first
    // unknown text becomes the failure's parameter.
    for (int g = 0; g < 2; ++g) {
        const GivenCategories resolved = ResolveGivenCategories(ctx.VariableAt(groupField), given[g]);
        if (!resolved.unknownTexts.empty()) {
            ctx.Fail(badGroupsCode, {resolved.unknownTexts.front()});
            return groups;
        }
        groups.codes[g] = resolved.codes;
        groups.texts[g] = resolved.texts;
    }
    return groups;
}

void WriteDefaultGroupCodes(BuilderContext& ctx, int32_t groupField)
{
    // The defaults are codes 0 and 1. They are swapped only for a nominal categorical variable
    // with at least two categories, so that "groupVariableValue1" names the smaller one: with
    // categories "b" then "a", the first code becomes 1.
    double first = 0.0;
    double second = 1.0;
    // A variable that is not an MCCatVar gives null here and keeps the defaults 0 and 1.
    const auto* variable = dynamic_cast<const MCCatVar*>(ctx.VariableAt(groupField));
    if (variable != nullptr && !variable->GetOrdinalFlag() && variable->GetCategoryCount() >= 2) {
        const MCCategory& a = variable->GetCategory(0);
        const MCCategory& b = variable->GetCategory(1);
        // String-valued categories compare their text by std::string ordering, and the others
        // compare their numeric value.
        const bool swap = variable->IsStringValued() ? a.text > b.text : a.numericValue > b.numericValue;
        if (swap)
            std::swap(first, second);
    }
    ctx.Out().AddSetting("groupVariableValue1", first);
    ctx.Out().AddSetting("groupVariableValue2", second);
}

GivenGroups WriteGroupLists(BuilderContext& ctx, int32_t groupField, int32_t badGroupsCode)
{
    GivenGroups groups = ResolveGivenGroups(ctx, groupField, badGroupsCode);
    // The flag is always written, but the lists only when groups are given, and as codes. The
    // texts go back to the caller in the returned groups.
    ctx.Out().AddSetting("userSpecifyGroupList", groups.given);
    if (groups.given) {
        ctx.Out().AddSetting("group1List", groups.codes[0]);
        ctx.Out().AddSetting("group2List", groups.codes[1]);
    }
    return groups;
}

void WriteGroupCodes(BuilderContext& ctx, int32_t groupField, int32_t badGroupsCode)
{
    // Defaults are written only when no groups were given and nothing has failed.
    if (!WriteGroupLists(ctx, groupField, badGroupsCode).given && !ctx.HasError())
        WriteDefaultGroupCodes(ctx, groupField);
}
