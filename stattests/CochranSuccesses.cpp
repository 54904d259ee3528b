/*
 * Decides which category codes count as a success in each field of a Cochran's Q test and stores
 * one flag per category code in sets_, indexed by field position. CheckDichotomous vets the fields
 * first. Then UseListed or UseFirstRecord fills the flags and sets fixed_, after which IsSuccess
 * maps a record's code to its flag. Both filling methods rebuild sets_ with one slot per field, so
 * a later call replaces the flags of an earlier one.
 */
#include "stattests/CochranSuccesses.h"

#include <algorithm>

#include "algcore/MCVarList.h"

namespace {

constexpr int32_t kNotDichotomous = 221209;
constexpr int32_t kNoSuccessMatches = 221210;
constexpr int32_t kTooManyValues = 221213;

const MCCatVar* Categorical(const MCVarList& variables, int32_t field)
{
    return dynamic_cast<const MCCatVar*>(variables.GetVarAt(field));
}

bool SameValue(const MCCatVar& a, int32_t codeA, const MCCatVar& b, int32_t codeB)
{
    // Numbers are compared only when both fields are numeric; a numeric field against a string
    // field compares texts.
    if (!a.IsStringValued() && !b.IsStringValued())
        return a.GetCategory(codeA).numericValue == b.GetCategory(codeB).numericValue;
    return a.GetCategory(codeA).text == b.GetCategory(codeB).text;
}

// Whether `value` (category `code` of `variable`) is one of the listed values.
bool Listed(const MCCatVar& variable, int32_t code, const std::vector<double>& numbers,
            const std::vector<std::string>& texts)
{
    const MCCategory& category = variable.GetCategory(code);
    // Once numbers are listed, the texts are ignored and string-valued fields never match; texts
    // are used only when no numbers are given.
    if (!numbers.empty())
        return !variable.IsStringValued() &&
               std::find(numbers.begin(), numbers.end(), category.numericValue) != numbers.end();
    return std::find(texts.begin(), texts.end(), category.text) != texts.end();
}

// With single-category fields only: their values must take exactly two distinct values.
int32_t CheckSingleValues(const std::vector<const MCCatVar*>& variables)
{
    // Each distinct value is kept as a variable with its only category code, 0.
    std::vector<std::pair<const MCCatVar*, int32_t>> distinct;
    for (const MCCatVar* variable : variables) {
        const bool known = std::any_of(distinct.begin(), distinct.end(), [variable](const auto& seen) {
            return SameValue(*seen.first, seen.second, *variable, 0);
        });
        if (!known)
            distinct.emplace_back(variable, 0);
    }
    // Example: single values 1, 2, 1 give two distinct values and 0; 1, 1, 1 gives
    // kNotDichotomous; 1, 2, 3 gives kTooManyValues.
    if (distinct.size() > 2)
        return kTooManyValues;
    return distinct.size() == 2 ? 0 : kNotDichotomous;
}

}  // namespace

int32_t CochranSuccesses::CheckDichotomous(const MCVarList& variables, const std::vector<int32_t>& fields)
{
    std::vector<const MCCatVar*> cats;
    const MCCatVar* widest = nullptr;
    for (int32_t field : fields) {
        const MCCatVar* variable = Categorical(variables, field);
        // A field that is not categorical, or has no categories or more than two, fails at once.
        if (variable == nullptr || variable->GetCategoryCount() < 1 || variable->GetCategoryCount() > 2)
            return kNotDichotomous;
        // The strict comparison keeps the earliest field among those with the most categories.
        if (widest == nullptr || variable->GetCategoryCount() > widest->GetCategoryCount())
            widest = variable;
        cats.push_back(variable);
    }
    // When every field has one category, the check compares values across fields instead.
    if (widest->GetCategoryCount() == 1)
        return CheckSingleValues(cats);
    for (const MCCatVar* variable : cats) {
        // Every category of every field must equal one of the widest field's two values. With
        // widest {1, 2}, a field {2} passes and a field {3} fails.
        for (int32_t code = 0; code < variable->GetCategoryCount(); ++code) {
            if (!SameValue(*variable, code, *widest, 0) && !SameValue(*variable, code, *widest, 1))
                return kNotDichotomous;
        }
    }
    return 0;
}

int32_t CochranSuccesses::UseListed(const MCVarList& variables, const std::vector<int32_t>& fields,
                                    const std::vector<double>& numbers, const std::vector<std::string>& texts)
{
    sets_.assign(fields.size(), {});
    bool anyMatch = false;
    for (std::size_t j = 0; j < fields.size(); ++j) {
        const MCCatVar* variable = Categorical(variables, fields[j]);
        if (variable == nullptr)
            return kNotDichotomous;
        for (int32_t code = 0; code < variable->GetCategoryCount(); ++code) {
            // The flags follow category code order, so sets_[j][code] answers IsSuccess directly.
            const bool success = Listed(*variable, code, numbers, texts);
            sets_[j].push_back(success);
            anyMatch = anyMatch || success;
        }
    }
    fixed_ = true;
    // The error is returned only when no category of any field matches, and fixed_ is set even
    // then.
    return anyMatch ? 0 : kNoSuccessMatches;
}

void CochranSuccesses::UseFirstRecord(const MCVarList& variables, const std::vector<int32_t>& fields, double firstCode)
{
    sets_.assign(fields.size(), {});
    const MCCatVar* first = Categorical(variables, fields[0]);
    // The record value is a category code, so the cast drops any fraction.
    const auto successCode = static_cast<int32_t>(firstCode);
    for (std::size_t j = 0; j < fields.size(); ++j) {
        const MCCatVar* variable = Categorical(variables, fields[j]);
        for (int32_t code = 0; code < variable->GetCategoryCount(); ++code)
            sets_[j].push_back(SameValue(*variable, code, *first, successCode));
    }
    fixed_ = true;
}
