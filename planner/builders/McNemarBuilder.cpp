// Builder of "RMcNemar": two categorical fields of the same kind. "classFormation" "getFromData"
// (the default) takes the success category from the data; "categoriesList" counts the categories
// listed in "categoriesList" as successes.
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCVarList.h"
#include "data/DescriptiveTypes.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/GivenCategories.h"
#include "planner/builders/RelatedFields.h"
#include "stattests/CategoryMap.h"
#include "stattests/NPARMcNemar.h"

namespace {

constexpr int32_t kNameMissing = 221603;
constexpr int32_t kNotTwoFields = 221614;
constexpr int32_t kFieldsUnusable = 221613;
constexpr int32_t kNoSuccessList = 221611;
// kFieldsUnusable also reports fields of differing kinds and an unknown "classFormation" value, so
// those failures share one code.
constexpr RelatedFieldCodes kCodes{kNameMissing, kNameMissing, kNotTwoFields, kNotTwoFields, kFieldsUnusable};

// The listed successes, resolved against each field: the test matches them by value, the
// document shows them per field as category indices.
void WriteSuccessList(BuilderContext& ctx, const std::vector<int32_t>& fields)
{
    std::vector<std::string> listed;
    ctx.Entry().GetSettingValByName("categoriesList", listed);
    // An absent list and an empty list both fail, with no parameter.
    if (listed.empty())
        return ctx.Fail(kNoSuccessList);
    MCSettings& out = ctx.Out();
    out.AddSetting("userSpecifyGroupList", true);
    out.AddSetting("UserSpecifiedSuccessfulListOriginal", listed);
    std::vector<double> numbers;
    // Each field is resolved separately, because one text can map to different category codes in
    // the two fields. The results go under separate Var0 and Var1 keys.
    for (std::size_t f = 0; f < 2; ++f) {
        const IMCVariable* variable = ctx.VariableAt(fields[f]);
        const GivenCategories given = ResolveGivenCategories(variable, listed);
        out.AddSetting(f == 0 ? "UserSpecifiedSuccListVar0" : "UserSpecifiedSuccListVar1", given.codes);
        out.AddSetting(f == 0 ? "UserSpecifiedFailListVar0" : "UserSpecifiedFailListVar1", given.otherCodes);
        // Numeric values are gathered only from numeric categorical fields that are MCCatVar. The
        // valid codes of both fields are appended, so a value found in both fields appears twice
        // in numbers.
        const auto* categorical = dynamic_cast<const MCCatVar*>(variable);
        if (categorical != nullptr && variable->GetKind() == kKindNumericCategorical)
            for (double code : given.validCodes)
                numbers.push_back(categorical->GetCategory(static_cast<int32_t>(code)).numericValue);
    }
    // Only the first field's kind is checked, because WriteOptions already failed on differing
    // kinds.
    if (ctx.KindOf(fields[0]) == kKindNumericCategorical)
        out.AddSetting("successCategoryListNum", numbers);
    else
        out.AddSetting("successCategoryListStr", listed);
}

void WriteOptions(BuilderContext& ctx, const std::vector<int32_t>& fields)
{
    // Checked first, so no indices or success options are written for a mismatched pair.
    if (ctx.KindOf(fields[0]) != ctx.KindOf(fields[1]))
        return ctx.Fail(kFieldsUnusable, {std::to_string(fields[1])});
    ctx.Out().AddSetting("variablePairFirstIndex", static_cast<double>(fields[0]));
    ctx.Out().AddSetting("variablePairSecondIndex", static_cast<double>(fields[1]));
    // An absent "classFormation" means "getFromData". Any value other than the two known ones
    // fails with that value as the parameter.
    std::string formation = "getFromData";
    ctx.Entry().GetSettingValByName("classFormation", formation);
    if (formation == "categoriesList")
        WriteSuccessList(ctx, fields);
    else if (formation == "getFromData")
        ctx.Out().AddSetting("userSpecifyGroupList", false);
    else
        ctx.Fail(kFieldsUnusable, {formation});
}

}  // namespace

MCStatus BuildMcNemar(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const std::vector<int32_t> fields =
        ResolveRelatedFields(ctx, kCodes, 2, 2, {kKindNumericCategorical, kKindStringCategorical});
    // Skipped after an error, because fields is then empty and could not be indexed.
    if (!ctx.HasError())
        WriteOptions(ctx, fields);
    auto test = std::make_unique<NPARMcNemar>(ctx.TakeSettings());
    // Without errors the test gets a category map and both fields' category counts are requested.
    // Otherwise it has neither.
    if (!ctx.HasError()) {
        test->SetCategoryMap(std::make_shared<CategoryMap>(planner.GetVarList(), fields));
        for (int32_t field : fields)
            planner.RequestStatistic(field, kStatCategoryCounts);
    }
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, -1);
}
