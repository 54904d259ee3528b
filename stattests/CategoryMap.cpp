/*
 * Copies each covered field's kind and categories from the variable list, in the order given, then
 * builds one list of common categories and, for each field, the common index of each of its
 * categories. Indices are handed out as values are first seen, so the first field's categories
 * take 0, 1, and so on. Find and CommonIndex search the fields linearly and use the first entry
 * with the field number.
 */
#include "stattests/CategoryMap.h"

namespace {

bool SameValue(int32_t kind, const MCCategory& a, const MCCategory& b)
{
    // Only the numeric categorical kind compares numbers; every other kind compares texts.
    return kind == kKindNumericCategorical ? a.numericValue == b.numericValue : a.text == b.text;
}

}  // namespace

CategoryMap::CategoryMap(const MCVarList& list, const std::vector<int32_t>& fields)
{
    for (int32_t field : fields) {
        // A field that is not categorical keeps kind 0 and no categories, so it adds nothing to
        // the common list.
        const auto* variable = dynamic_cast<const MCCatVar*>(list.GetVarAt(field));
        FieldCategories entry{field, variable != nullptr ? variable->GetKind() : 0, {}};
        if (variable != nullptr)
            entry.categories = variable->GetCategories();
        fields_.push_back(std::move(entry));
    }
    for (const FieldCategories& entry : fields_) {
        // Categories of a field of another kind than the first never match a common one.
        const bool comparable = entry.kind == fields_.front().kind;
        std::vector<int32_t> indices;
        for (const MCCategory& category : entry.categories) {
            int32_t found = -1;
            // Example: first field {1, 2} and second field {2, 3} give common [1, 2, 3] and
            // indices [[0, 1], [1, 2]]. A value repeated within a field maps to the earlier common
            // index.
            for (int32_t k = 0; comparable && k < CommonCount() && found < 0; ++k)
                if (SameValue(entry.kind, common_[static_cast<std::size_t>(k)], category))
                    found = k;
            if (found < 0) {
                found = CommonCount();
                common_.push_back(category);
            }
            indices.push_back(found);
        }
        commonIndex_.push_back(std::move(indices));
    }
}

const FieldCategories* CategoryMap::Find(int32_t field) const
{
    for (const FieldCategories& entry : fields_)
        if (entry.field == field)
            return &entry;
    return nullptr;
}

bool CategoryMap::Match(const FieldCategories& a, int32_t categoryA, const FieldCategories& b, int32_t categoryB)
{
    // Only numeric or string categorical fields of the same kind can match.
    if (a.kind != b.kind || (a.kind != kKindNumericCategorical && a.kind != kKindStringCategorical))
        return false;
    if (categoryA < 0 || categoryB < 0 || categoryA >= static_cast<int32_t>(a.categories.size()) ||
        categoryB >= static_cast<int32_t>(b.categories.size()))
        return false;
    return SameValue(a.kind, a.categories[static_cast<std::size_t>(categoryA)],
                     b.categories[static_cast<std::size_t>(categoryB)]);
}

int32_t CategoryMap::CommonIndex(int32_t field, int32_t category) const
{
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        if (fields_[k].field != field)
            continue;
        const auto& indices = commonIndex_[k];
        // An out-of-range category gives -1, as an uncovered field does.
        return category >= 0 && category < static_cast<int32_t>(indices.size())
                   ? indices[static_cast<std::size_t>(category)]
                   : -1;
    }
    return -1;
}
