// Builder of "RCochransQ": two or more categorical related fields, the categories counted as
// success (listed, or else taken from the data) and the multiple-comparison option, which the
// test reads as the flags "pairWise" and "stepWise".
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCVarList.h"
#include "data/DescriptiveTypes.h"
#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/RelatedFields.h"
#include "stattests/NPARCochransQ.h"

namespace {

constexpr int32_t kNotFound = 221203;
constexpr int32_t kNotDichotomous = 221209;
constexpr int32_t kTooFewFields = 221214;
constexpr int32_t kNoFields = 221215;
constexpr int32_t kBadOption = 221216;

// Listed successes: as numbers when every field is numeric (a value that is not a number can
// match nothing there), otherwise as texts.
void CopySuccesses(BuilderContext& ctx, const std::vector<int32_t>& fields)
{
    std::vector<std::string> listed;
    ctx.Entry().GetSettingValByName("successCategoryList", listed);
    const bool userList = !listed.empty();
    ctx.Out().AddSetting("userSpecifyGroupList", userList);
    if (!userList)
        return;
    const bool allNumeric = std::all_of(fields.begin(), fields.end(),
                                        [&ctx](int32_t field) { return ctx.KindOf(field) == kKindNumericCategorical; });
    if (!allNumeric)
        return ctx.Out().AddSetting("successCategoryListStr", listed);
    std::vector<double> numbers;
    for (const std::string& text : listed) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && *end == '\0')
            numbers.push_back(value);
    }
    ctx.Out().AddSetting("successCategoryListNum", numbers);
    ctx.Out().AddSetting("successCategoryListStr", listed);
}

void CopyComparison(BuilderContext& ctx)
{
    std::string comparison = "none";
    ctx.Entry().GetSettingValByName("typeOfMultipleComparison", comparison);
    if (comparison != "none" && comparison != "pairWise" && comparison != "stepWise")
        return ctx.Fail(kBadOption, {comparison});
    ctx.Out().AddSetting("pairWise", comparison == "pairWise" ? 1.0 : 0.0);
    ctx.Out().AddSetting("stepWise", comparison == "stepWise" ? 1.0 : 0.0);
}

}  // namespace

MCStatus BuildCochransQ(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const RelatedFieldCodes fieldCodes{kNoFields, kNotFound, kTooFewFields, 0, kNotDichotomous};
    const std::vector<int32_t> fields =
        ResolveRelatedFields(ctx, fieldCodes, 2, -1, {kKindNumericCategorical, kKindStringCategorical});
    if (!ctx.HasError())
        CopySuccesses(ctx, fields);
    if (!ctx.HasError())
        CopyComparison(ctx);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARCochransQ>(ctx.TakeSettings(), &planner.GetVarList());
    if (!ctx.HasError()) {
        for (int32_t field : fields)
            planner.RequestStatistic(field, kStatCategoryCounts);
    }
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, -1);
}
