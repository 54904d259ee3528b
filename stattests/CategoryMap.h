// The categories of the categorical fields that a paired categorical test covers, copied from the
// variable list by the test's builder, and their common categories: the first field's categories in
// their order, then the other fields' categories that the first lacks. Two categories match when
// their fields are of the same kind and their values are equal (numbers for numeric fields, texts
// for string fields).
#pragma once

#include <cstdint>
#include <vector>

#include "algcore/MCVarList.h"

struct FieldCategories {
    int32_t field = -1;
    int32_t kind = 0;
    std::vector<MCCategory> categories;
};

class CategoryMap {
public:
    // `fields` must be categorical variables of `list`.
    CategoryMap(const MCVarList& list, const std::vector<int32_t>& fields);

    // Null when the field is not covered.
    const FieldCategories* Find(int32_t field) const;
    static bool Match(const FieldCategories& a, int32_t categoryA, const FieldCategories& b, int32_t categoryB);

    int32_t CommonCount() const { return static_cast<int32_t>(common_.size()); }
    // The common index of a field's category; -1 when the field or category is not covered.
    int32_t CommonIndex(int32_t field, int32_t category) const;
    // The numeric value of a common category (0 for string categories).
    double CommonValue(int32_t common) const { return common_[static_cast<std::size_t>(common)].numericValue; }

private:
    std::vector<FieldCategories> fields_;
    std::vector<MCCategory> common_;
    // Per covered field, the common index of each of its categories.
    std::vector<std::vector<int32_t>> commonIndex_;
};
