// Descriptive accumulator of a categorical field: weighted counts per category, the largest
// count and the median category.
#pragma once

#include <cstdint>

#include "data/DescriptiveTypes.h"
#include "data/MCUnivariateVariable.h"

class MCCateUnivariateVariable : public MCUnivariateVariable {
public:
    MCCateUnivariateVariable(int32_t categoryCount, int32_t fieldIndex, int32_t weightIndex);

    bool RequestStatistic(int32_t code, int64_t value = 0) override;
    MCStatus AddRecord(const Record* record) override;
    MCStatus EndPass() override;
    bool IsMissingIn(const Record& record) const override;

    int32_t GetCategoryCount() const { return categoryCount; }
    const CategoryCounts& GetCounts() const { return counts; }
    int64_t GetMaxCount() const { return maxCount; }
    int32_t GetMedianCategory() const { return medianCategory; }

private:
    int32_t categoryCount;
    CategoryCounts counts;
    int64_t maxCount = 0;
    int32_t medianCategory = -1;
};
