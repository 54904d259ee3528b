// Builder of "ORuns": one field; a continuous field is cut at its median, its mean or a given
// value, a categorical field split into the first value met and the other, a given list and the
// rest, or its modal category and the rest.
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCVarList.h"
#include "data/DescriptiveTypes.h"
#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/GivenCategories.h"
#include "stattests/NPARRuns.h"

namespace {

constexpr int32_t kBadOptions = 220101;
constexpr int32_t kFieldNotFound = 220103;
constexpr int32_t kBadCategories = 220109;
constexpr int32_t kNoCutPointValue = 220110;
constexpr int32_t kNotBinary = 220111;

void WriteCutPoint(BuilderContext& ctx)
{
    std::string formation = "cutPointMedian";
    ctx.Entry().GetSettingValByName("contVarClassFormation", formation);
    if (formation == "cutPointMedian" || formation == "cutPointMean") {
        ctx.Out().AddSetting("dataCutPoint", formation);
        return;
    }
    if (formation != "givenCutPoint") return ctx.Fail(kBadOptions);
    double cutPoint = 0.0;
    if (!ctx.Entry().GetSettingValByName("cutPointValue", cutPoint)) return ctx.Fail(kNoCutPointValue);
    ctx.Out().AddSetting("dataCutPoint", formation);
    ctx.Out().AddSetting("givenCutPoint", cutPoint);
}

// The given values the field has form the first group, its other categories the second; values
// it lacks are reported. A list with no value of the field has no first group.
void WriteGivenCategories(BuilderContext& ctx, int32_t field)
{
    std::vector<std::string> given;
    ctx.Entry().GetSettingValByName("givenCategoryList", given);
    const GivenCategories resolved = ResolveGivenCategories(ctx.VariableAt(field), given);
    if (resolved.validCodes.empty()) return ctx.Fail(kBadCategories);
    ctx.Out().AddSetting("givenCategoryList", resolved.validCodes);
    ctx.Out().AddSetting("group2List", resolved.otherCodes);
    ctx.Out().AddSetting("GivenCategoryListInvalid", resolved.unknownTexts);
}

void WriteCategoryGroups(BuilderContext& ctx, int32_t field)
{
    std::string formation = "getFromData";
    ctx.Entry().GetSettingValByName("catVarClassFormation", formation);
    if (formation == "getFromData") {
        // The first two values met form the groups: a third category would join the second.
        if (ctx.VariableAt(field)->GetCategoryCount() != 2) ctx.Fail(kNotBinary, {std::to_string(field)});
    } else if (formation == "givenCategoryList") {
        WriteGivenCategories(ctx, field);
    } else if (formation == "mode") {
        ctx.Out().AddSetting("dataCutPoint", "mode");
    } else {
        ctx.Fail(kBadOptions);
    }
}

void WriteGroups(BuilderContext& ctx, int32_t field)
{
    const int32_t kind = ctx.KindOf(field);
    ctx.Out().AddSetting("measureLevel", static_cast<double>(kind));
    if (kind == kKindContinuous) return WriteCutPoint(ctx);
    if (kind == kKindNumericCategorical || kind == kKindStringCategorical) return WriteCategoryGroups(ctx, field);
    ctx.Fail(kBadOptions);  // a date or time field has neither a cut point nor categories here
}

}  // namespace

MCStatus BuildRuns(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    const int32_t field = ctx.ResolveField("variableName", kBadOptions, kFieldNotFound);
    if (!ctx.HasError()) {
        ctx.Out().AddSetting("variableIndex", static_cast<double>(field));
        WriteGroups(ctx, field);
    }
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARRuns>(ctx.TakeSettings());
    if (!ctx.HasError()) {
        planner.RequestFieldStatistics(field);
        // The median for a median cut; the category counts for a modal split.
        planner.RequestStatistic(field, ctx.KindOf(field) == kKindContinuous ? kStatMedian : kStatCategoryCounts);
    }
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, field);
}
