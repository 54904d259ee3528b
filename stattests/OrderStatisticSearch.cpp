#include "stattests/OrderStatisticSearch.h"

#include <cstdint>

#include "data/OrderedKey.h"

double SmallestValueWithCountAtLeast(double lo, double hi, double k,
                                     const std::function<double(double)>& countAtMost)
{
    // -0 and +0 hold the same members; starting from +0 keeps the answer free of a signed zero.
    if (lo == 0.0) lo = 0.0;
    if (hi == 0.0) hi = 0.0;
    uint64_t low = ordered_key::ToKey(lo);
    uint64_t high = ordered_key::ToKey(hi);
    while (low < high) {
        const uint64_t mid = low + (high - low) / 2;
        if (countAtMost(ordered_key::FromKey(mid)) >= k)
            high = mid;
        else
            low = mid + 1;
    }
    return ordered_key::FromKey(high);
}
