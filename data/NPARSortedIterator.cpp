/*
 * Implements both ways the sorted iterator reads its rows. With the gathered array, row i sits at
 * i * width, so NextRun can hand out every remaining row in one block. Without the array, each row
 * is looked up in the store through `order`, and Next asks the cache for the row kPrefetchDistance
 * records ahead. `position` is the only state that moves: Reset sets it back to 0, and each Next
 * points `current` at a new row.
 */
#include "data/NPARSortedIterator.h"

#include <algorithm>
#include <utility>

#include "data/InitialDataReader.h"

namespace {
// Rows read through the permutation are scattered over the store: asking for a row some
// records ahead hides most of the cache misses.
constexpr int64_t kPrefetchDistance = 16;
}  // namespace

// A null row array forces `count` to 0, so HasMore is false at once whatever count was passed.
NPARSortedIterator::NPARSortedIterator(std::unique_ptr<double[]> rows_, int64_t count_, std::size_t width_)
    : rows(std::move(rows_)), count(rows ? count_ : 0), width(width_) {}

NPARSortedIterator::NPARSortedIterator(const InitialDataReader* store_, std::vector<uint32_t> order_)
    : store(store_),
      order(std::move(order_)),
      count(store != nullptr ? static_cast<int64_t>(order.size()) : 0),
      width(store != nullptr ? store->GetWidth() : 0) {}

const double* NPARSortedIterator::StoredRow(uint32_t storePosition) const { return store->RecordData(storePosition); }

int32_t NPARSortedIterator::Reset() {
    position = 0;
    return GetState();
}

const Record* NPARSortedIterator::Next() {
    if (!HasMore()) return nullptr;
    // The prefetch only happens while the row ahead is still inside `order`: with count 20,
    // position 3 is the last call that prefetches (index 19).
    if (!rows && position + kPrefetchDistance < count) {
        __builtin_prefetch(StoredRow(order[static_cast<std::size_t>(position + kPrefetchDistance)]));
    }
    current.View(Row(position), width);
    ++position;
    return &current;
}

std::size_t NPARSortedIterator::NextRun(RecordRun& run, std::size_t max) {
    if (!rows) return MultiPassRecordIter::NextRun(run, max);
    // A `max` of 0 is treated as 1. For example, count 10, position 8 and max 5 give a run of 2
    // rows, and position moves to 10.
    const int64_t records = std::min<int64_t>(count - position, static_cast<int64_t>(std::max<std::size_t>(max, 1)));
    if (records <= 0) {
        run = RecordRun{};
        return 0;
    }
    run = RecordRun{Row(position), width, static_cast<std::size_t>(records)};
    run.stored = true;
    position += records;
    return run.count;
}
