// Descriptive accumulator of a categorical field: weighted counts per category, the largest
// count and the median category.
#pragma once

#include <cstdint>
#include <vector>

#include "data/DescriptiveTypes.h"
#include "data/MCUnivariateVariable.h"

class MCCateUnivariateVariable : public MCUnivariateVariable {
public:
    MCCateUnivariateVariable(int32_t categoryCount, int32_t fieldIndex, int32_t weightIndex);

    bool RequestStatistic(int32_t code, int64_t value = 0) override;
    MCStatus AddRecord(const Record* record) override;
    MCStatus AddStore(const InitialDataReader& store) override;
    MCStatus EndPass() override;
    bool IsMissingIn(const Record& record) const override;

    int32_t GetCategoryCount() const { return categoryCount; }
    // Every category's count (0 included), and any index outside the field's categories that
    // a record carried.
    CategoryCounts GetCounts() const;
    // The count of one category index.
    int64_t CountOf(int32_t category) const;
    int64_t GetMaxCount() const { return maxCount; }
    int32_t GetMedianCategory() const { return medianCategory; }

private:
    void AddCategory(double value, int64_t w);

    int32_t categoryCount;
    // One count per category index, in a flat array: a field of a million categories costs
    // 8 MB, not the 64 MB of a tree of counts.
    std::vector<int64_t> counts;
    CategoryCounts strayCounts;  // indices outside 0 .. categoryCount-1
    int64_t maxCount = 0;
    int32_t medianCategory = -1;
};
