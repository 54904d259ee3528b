// Which category of each dichotomous field counts as a success for Cochran's Q: the categories
// listed by the user, or else the category that the first record holds in the first field,
// matched by value in the other fields. Category values are compared as numbers when both
// fields are numeric, otherwise as texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MCVarList;
class MCCatVar;

class CochranSuccesses {
public:
    // Error code of the check, 0 when the fields are usable.
    int32_t CheckDichotomous(const MCVarList& variables, const std::vector<int32_t>& fields);
    int32_t UseListed(const MCVarList& variables, const std::vector<int32_t>& fields,
                      const std::vector<double>& numbers, const std::vector<std::string>& texts);
    // Fixes the successes from the first record's category code in the first field.
    void UseFirstRecord(const MCVarList& variables, const std::vector<int32_t>& fields, double firstCode);

    bool Fixed() const { return fixed_; }
    // Whether category code `code` (the record value) of field position `j` is a success.
    bool IsSuccess(std::size_t j, double code) const
    {
        const auto c = static_cast<std::size_t>(code);
        return code >= 0.0 && c < sets_[j].size() && sets_[j][c];
    }
    // Whether category code 0 of field position `j` is a success.
    bool FirstCategoryIsSuccess(std::size_t j) const { return !sets_[j].empty() && sets_[j][0]; }

private:
    std::vector<std::vector<bool>> sets_;
    bool fixed_ = false;
};
