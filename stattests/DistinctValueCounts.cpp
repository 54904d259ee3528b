#include "stattests/DistinctValueCounts.h"

#include "data/MsdKeySort.h"
#include "data/OrderedKey.h"
#include "stattests/RadixSort.h"

void DistinctValueCounts::Finish()
{
    next_ = 0;
    if (weighted_) {
        RadixSorter().SortByValue(pairs_);
        size_ = pairs_.size();
        return;
    }
    size_ = values_.size();
    sorted_ = key_sort::SortedValues(size_, [this](auto visit) {
        for (double value : values_)
            visit(ordered_key::ToKey(value));
    });
    std::vector<double>().swap(values_);
}
