// Builder of "OChiSquare": one categorical test field, equal proportions or the proportions of
// the "custom" list.
#include <algorithm>
#include <cmath>
#include <memory>

#include "algcore/NumberText.h"
#include "data/DescriptiveTypes.h"
#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "stattests/NPARChiSquare.h"

namespace {

constexpr int32_t kNameMissing = 220203;
constexpr int32_t kNotCategorical = 220204;
constexpr int32_t kTooFewCategories = 220209;
constexpr int32_t kBadSetting = 220201;
constexpr int32_t kBadExpected = 220212;

// One entry of the "custom" list: its category value as text, the same value as a number for
// numeric fields, and its expected value.
struct GivenCategory {
    std::string text;
    double number = 0.0;
    double expected = 0.0;
};

// One "custom" tree: its category value (a number too for numeric fields) and a positive
// expected value.
bool ReadGiven(const MCSettings& tree, int32_t kind, GivenCategory& given) {
    if (!tree.GetSettingValByName("categoryValue", given.text)) return false;
    // A numeric field reads the same setting again as a number, and a value that will not read as
    // one rejects the whole list.
    if (kind == kKindNumericCategorical && !tree.GetSettingValByName("categoryValue", given.number)) return false;
    return tree.GetSettingValByName("expectedValue", given.expected) && given.expected > 0.0;
}

// Returns -1 for a field that is not categorical. String fields match by text, and numeric ones by
// the number read in ReadGiven.
int32_t CategoryIndex(const IMCVariable* variable, const GivenCategory& given) {
    const auto* categorical = dynamic_cast<const MCCatVar*>(variable);
    if (categorical == nullptr) return -1;
    return categorical->IsStringValued() ? categorical->FindCategory(given.text)
                                         : categorical->FindCategory(given.number);
}

// The expected values as proportions. Only their relative sizes count, so values whose sum
// overflows are first divided by the largest of them.
std::vector<double> Proportions(const std::vector<GivenCategory>& given) {
    double sum = 0.0, largest = 0.0;
    for (const auto& category : given) {
        sum += category.expected;
        largest = std::max(largest, category.expected);
    }
    // Values 1 and 3 sum to 4, giving 0.25 and 0.75. Two values of 1e308 sum to infinity, so each
    // is divided by 1e308, the sum becomes 2 and each proportion is 0.5.
    const double scale = std::isfinite(sum) ? 1.0 : largest;
    if (scale != 1.0) {
        sum = 0.0;
        for (const auto& category : given) sum += category.expected / scale;
    }
    std::vector<double> proportions;
    for (const auto& category : given) proportions.push_back(category.expected / scale / sum);
    return proportions;
}

void ReadExpected(BuilderContext& ctx, int32_t field) {
    std::vector<MCSettings> custom;
    // A missing list fails with the general setting code. One unreadable or non-positive entry
    // fails the whole list with the expected-value code, before the count is checked.
    if (!ctx.Entry().GetSettingValByName("custom", custom)) return ctx.Fail(kBadSetting);
    std::vector<GivenCategory> given;
    for (const auto& tree : custom) {
        GivenCategory category;
        if (!ReadGiven(tree, ctx.KindOf(field), category)) return ctx.Fail(kBadExpected);
        given.push_back(category);
    }
    if (given.size() < 2) return ctx.Fail(kTooFewCategories);
    const std::vector<double> proportions = Proportions(given);
    // Holds one index per given value, stored as a double, in the same order as the proportions
    // and texts.
    std::vector<double> indices;
    std::vector<std::string> texts;
    for (const auto& category : given) {
        indices.push_back(CategoryIndex(ctx.VariableAt(field), category));
        texts.push_back(category.text);
    }
    ctx.Out().AddSetting("expectedValue", proportions);
    ctx.Out().AddSetting("givenCategoryList", indices);
    ctx.Out().AddSetting("originalGivenCategoryList", texts);
}

void CheckField(BuilderContext& ctx, int32_t field) {
    const int32_t kind = ctx.KindOf(field);
    // Only numeric or string categorical fields with at least two categories pass, and the kind
    // itself is written as the measure level.
    if (kind != kKindNumericCategorical && kind != kKindStringCategorical) {
        return ctx.Fail(kNotCategorical, {std::to_string(field)});
    }
    if (ctx.VariableAt(field)->GetCategoryCount() < 2) return ctx.Fail(kTooFewCategories, {std::to_string(field)});
    ctx.Planner().RequestStatistic(field, kStatCategoryCounts);
    ctx.Out().AddSetting("measureLevel", static_cast<double>(kind));
}

}  // namespace

MCStatus BuildChiSquare(NPARPlanner& planner, const MCSettings& entry, const std::string&) {
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    // A missing name and an unknown field report the same code.
    const int32_t field = ctx.ResolveField("variableName", kNameMissing, kNameMissing);
    if (!ctx.HasError()) {
        ctx.Out().AddSetting("variableIndex", static_cast<double>(field));
        CheckField(ctx, field);
    }
    std::string formation;
    if (!ctx.HasError() && !entry.GetSettingValByName("classFormation", formation)) ctx.Fail(kBadSetting);
    if (!ctx.HasError()) ctx.Out().AddSetting("classFormation", formation);
    // Any other formation, such as equal proportions, reads no "custom" list.
    if (!ctx.HasError() && formation == "givenExpectedValue") ReadExpected(ctx, field);
    ctx.RequestOriginStatistics();
    // The test is built even after an error and passed to Finish. Field statistics are requested
    // only when no error was recorded.
    auto test = std::make_unique<NPARChiSquare>(ctx.TakeSettings());
    if (!ctx.HasError()) planner.RequestFieldStatistics(field);
    return ctx.Finish(std::move(test), WorkerChoice::kDefault, field);
}
