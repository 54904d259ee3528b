/*
 * Sorts what was collected once at the end: pairs by value when weighted, otherwise copied values
 * and in-place rows by key into a buffer that ReleaseInto passes from one field to the next.
 */
#include "stattests/DistinctValueCounts.h"

#include "data/MsdKeySort.h"
#include "data/OrderedKey.h"
#include "stattests/RadixSort.h"

void DistinctValueCounts::Finish(SortRoom& room)
{
    next_ = 0;
    if (weighted_) {
        RadixSorter().SortByValue(pairs_);
        size_ = pairs_.size();
        return;
    }
    // Copied values plus rows read in place: 3 copied and one view of 5 rows give 8.
    size_ = values_.size() + viewedCount_;
    if (room.size >= size_) {
        // The room is taken whole and its size zeroed, so no other field can use it at the same
        // time.
        sorted_ = std::move(room.values);
        sortedRoom_ = std::exchange(room.size, 0);
    } else {
        sorted_ = std::make_unique_for_overwrite<double[]>(size_);
        sortedRoom_ = size_;
    }
    const auto readValues = [this](auto visit) { ForEachKey(visit); };
    if (top_)
        key_sort::SortValuesInto(sorted_.get(), size_, *top_, readValues);
    else
        key_sort::SortValuesInto(sorted_.get(), size_, readValues);
    // Swapping with empty vectors frees their capacity too; the views must not outlive this, as
    // the records may go.
    std::vector<double>().swap(values_);
    std::vector<FieldView>().swap(views_);
    viewedCount_ = 0;
    top_.reset();
}

void DistinctValueCounts::ReleaseInto(SortRoom& room)
{
    // A smaller buffer than the room already held is not kept; it is freed just below.
    if (sorted_ && sortedRoom_ > room.size) {
        room.values = std::move(sorted_);
        room.size = sortedRoom_;
    }
    sorted_.reset();
    size_ = next_ = sortedRoom_ = 0;
}
