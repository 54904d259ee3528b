/*
 * Counts weighted records per category of one categorical field. Indices 0 to categoryCount - 1 go
 * in a flat array, and any other index goes in a separate keyed table. AddRecord and AddStore both
 * feed AddCategory. EndPass then derives the largest count and the median category from the
 * totals.
 */
#include "data/MCCateUnivariateVariable.h"

#include "data/InitialDataReader.h"

MCCateUnivariateVariable::MCCateUnivariateVariable(int32_t categoryCount_, int32_t fieldIndex_,
                                                   int32_t weightIndex_)
    : MCUnivariateVariable(fieldIndex_, weightIndex_),
      categoryCount(categoryCount_),
      counts(static_cast<std::size_t>(categoryCount_ > 0 ? categoryCount_ : 0), 0) {}

CategoryCounts MCCateUnivariateVariable::GetCounts() const {
    CategoryCounts all = strayCounts;
    for (std::size_t category = 0; category < counts.size(); ++category) {
        // The stray keys all lie outside 0 to counts.size() - 1, so no in-range entry collides
        // with one.
        all.emplace_hint(all.end(), static_cast<int32_t>(category), counts[category]);
    }
    return all;
}

int64_t MCCateUnivariateVariable::CountOf(int32_t category) const {
    if (category >= 0 && static_cast<std::size_t>(category) < counts.size()) {
        return counts[static_cast<std::size_t>(category)];
    }
    auto stray = strayCounts.find(category);
    return stray != strayCounts.end() ? stray->second : 0;
}

bool MCCateUnivariateVariable::RequestStatistic(int32_t code, int64_t) {
    switch (code) {
        case kStatMedian:
        case kStatMaxCount:
        case kStatCategoryCounts: requested.insert(code); return true;
        // The second argument plays no part for any code.
        case kStatAll: requested.insert({kStatCategoryCounts, kStatMedian, kStatMaxCount}); return true;
        default: return false;
    }
}

bool MCCateUnivariateVariable::IsMissingIn(const Record& record) const {
    // A field past the record's end counts as missing, as does the code -1.
    return static_cast<std::size_t>(fieldIndex) >= record.Size() ||
           record[static_cast<std::size_t>(fieldIndex)] == -1.0;
}

void MCCateUnivariateVariable::AddCategory(double value, int64_t w) {
    // The cast truncates toward zero: 2.7 counts as category 2, and -0.5 as category 0.
    const auto category = static_cast<int32_t>(value);
    if (category >= 0 && static_cast<std::size_t>(category) < counts.size()) {
        counts[static_cast<std::size_t>(category)] += w;
    } else {
        strayCounts[category] += w;
    }
    // totalN also takes weight counted for stray indices, which the median walk never visits.
    totalN += w;
}

MCStatus MCCateUnivariateVariable::AddRecord(const Record* record) {
    AddCategory((*record)[static_cast<std::size_t>(fieldIndex)], WeightOf(*record));
    return MCStatus();
}

// The field read row by row in a tight loop: the records and the order of AddRecord on each
// record that is not missing, without a virtual call or two per record.
MCStatus MCCateUnivariateVariable::AddStore(const InitialDataReader& store) {
    const std::size_t width = store.GetWidth();
    const auto field = static_cast<std::size_t>(fieldIndex);
    // A field beyond the stored width adds nothing and still succeeds.
    if (field >= width) return MCStatus();
    const bool weighted = weightIndex >= 0 && static_cast<std::size_t>(weightIndex) < width;
    const auto weightField = static_cast<std::size_t>(weightIndex);
    store.ForEachRow([this, field, weighted, weightField](const double* row) {
        // The -1.0 test is the same rule that IsMissingIn applies.
        if (row[field] != -1.0) AddCategory(row[field], weighted ? TruncatedWeight(row[weightField]) : 1);
    });
    return MCStatus();
}

MCStatus MCCateUnivariateVariable::EndPass() {
    if (IsRequested(kStatMaxCount)) {
        for (int32_t category = 0; category < categoryCount; ++category) {
            // Category 0 seeds the maximum; stray indices are never compared.
            if (category == 0 || CountOf(category) > maxCount) maxCount = CountOf(category);
        }
    }
    if (IsRequested(kStatMedian) && categoryCount >= 1) {
        const int64_t half = totalN / 2;
        int64_t cumulative = 0;
        for (int32_t category = 0; category < categoryCount; ++category) {
            cumulative += CountOf(category);
            // The first category whose running count reaches half of totalN. Counts 3, 1, 4 give
            // half 4, reached at category 1. With totalN 0, category 0 is chosen at once.
            if (cumulative >= half) {
                medianCategory = category;
                break;
            }
        }
    }
    active = false;
    return MCStatus();
}
