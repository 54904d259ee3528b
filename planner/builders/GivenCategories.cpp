/*
 * Looks up each given value in a categorical field, with numeric fields trying the number first
 * and then the text. It keeps one code per value, in order, alongside the found and unknown
 * splits, and the field's remaining categories form the other group. For example, categories a, b,
 * c with given values b, x give codes 1, -1, valid 1, unknown x and other codes 0, 2. A field that
 * is not categorical leaves every value unknown and has no other group.
 */
#include "planner/builders/GivenCategories.h"

#include <algorithm>

#include "algcore/MCVarList.h"
#include "algcore/NumberText.h"

namespace {

int32_t FindGiven(const MCCatVar& variable, const std::string& text)
{
    double number = 0.0;
    if (!variable.IsStringValued() && ParseNumber(text, number)) {
        const int32_t index = variable.FindCategory(number);
        if (index >= 0) return index;
    }
    return variable.FindCategory(text);
}

}  // namespace

GivenCategories ResolveGivenCategories(const IMCVariable* variable, const std::vector<std::string>& given)
{
    GivenCategories resolved;
    resolved.texts = given;
    const auto* categorical = dynamic_cast<const MCCatVar*>(variable);
    for (const auto& text : given) {
        const int32_t index = categorical != nullptr ? FindGiven(*categorical, text) : -1;
        resolved.codes.push_back(index);
        if (index >= 0) {
            resolved.validCodes.push_back(index);
        } else {
            resolved.unknownTexts.push_back(text);
        }
    }
    if (categorical == nullptr) return resolved;
    for (int32_t index = 0; index < categorical->GetCategoryCount(); ++index) {
        const auto code = static_cast<double>(index);
        if (std::find(resolved.codes.begin(), resolved.codes.end(), code) != resolved.codes.end()) continue;
        resolved.otherCodes.push_back(code);
        resolved.otherTexts.push_back(categorical->GetCategory(index).text);
    }
    return resolved;
}
