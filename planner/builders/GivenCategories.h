// Category values given by the user, resolved against a categorical field: the binomial test,
// the proportion intervals and the runs test all take a first group as a list of values.
#pragma once

#include <string>
#include <vector>

class IMCVariable;

struct GivenCategories {
    std::vector<double> codes;             // per given value, its category index; -1 when absent
    std::vector<std::string> texts;        // the given values, as given
    std::vector<double> otherCodes;        // the field's categories not given, in index order
    std::vector<std::string> otherTexts;   // their values as text
    std::vector<double> validCodes;        // the given values the field has, as indices
    std::vector<std::string> unknownTexts; // the given values the field lacks
};

// A numeric field matches a value by number (then by text); a string field by text.
GivenCategories ResolveGivenCategories(const IMCVariable* variable, const std::vector<std::string>& given);
