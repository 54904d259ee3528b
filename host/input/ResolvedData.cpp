/*
 * Answers missing-value questions for one field and finds fields of the whole data set. A
 * categorical field is missing by its code (below zero) or by its category's flag; a numeric one
 * by its value, read across both halves through Value, against CF_SYSMIS and the declared numbers.
 */
#include "host/input/ResolvedData.h"

#include <algorithm>

#include "cfapi/cf_api.h"

bool ResolvedField::IsSystemMissing(std::size_t row) const {
    // Categorical fields never look at values: only the code decides, so a negative code is
    // system-missing.
    return Categorical() ? codes[row] < 0 : Value(row) == CF_SYSMIS;
}

bool ResolvedField::IsUserMissing(std::size_t row) const {
    if (Categorical()) return codes[row] >= 0 && categories[static_cast<std::size_t>(codes[row])].userMissing;
    return IsUserMissingValue(Value(row));
}

bool ResolvedField::IsUserMissingValue(double value) const {
    // CF_SYSMIS is ruled out first, so a value can never be both system- and user-missing.
    return value != CF_SYSMIS && std::find(missingNumbers.begin(), missingNumbers.end(), value) != missingNumbers.end();
}

const ResolvedField* ResolvedData::Find(std::string_view name) const {
    for (const ResolvedField& field : fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

std::size_t ResolvedData::SecondHalf() const {
    for (const ResolvedField& field : fields) {
        if (!field.moreValues.empty()) return field.values.size();
    }
    return RowCount();
}

void ResolvedData::ReleaseValues() {
    for (ResolvedField& field : fields) {
        // Swapping with an empty vector frees the storage; clear() would keep the capacity.
        std::vector<double>().swap(field.values);
        std::vector<double>().swap(field.moreValues);
        std::vector<std::int32_t>().swap(field.codes);
    }
}
