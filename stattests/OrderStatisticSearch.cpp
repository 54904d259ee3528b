#include "stattests/OrderStatisticSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

double SelectWithBracket(double lo, double hi, double k, const std::function<double(double)>& countAtMost,
                         const std::function<void(double, double, MemberList&)>& membersIn, double budget,
                         double countBelow)
{
    if (lo == 0.0) lo = 0.0;
    if (hi == 0.0) hi = 0.0;
    // The bracket (low, high] of keys always holds the member: count(low) < k <= count(high).
    // Just below lo; below -0 as well when lo is 0, since -0 counts the zeros.
    uint64_t low = ordered_key::ToKey(lo) - 1;
    if (ordered_key::FromKey(low) == lo) --low;
    uint64_t high = ordered_key::ToKey(hi);
    double countLow = countBelow;
    double countHigh = countAtMost(hi);
    // Halving the value range narrows a wide bracket far faster than halving the key range, which
    // spends its first steps on exponents; halving keys bounds the search at 64 more steps.
    for (int step = 0; high - low > 1 && countHigh - countLow > budget; ++step) {
        uint64_t mid = low + (high - low) / 2;
        if (step < 64) {
            const double a = ordered_key::FromKey(low);
            const double b = ordered_key::FromKey(high);
            const uint64_t halfway = ordered_key::ToKey(a / 2.0 + b / 2.0);
            if (halfway > low && halfway < high) mid = halfway;
        }
        const double count = countAtMost(ordered_key::FromKey(mid));
        if (count >= k) {
            high = mid;
            countHigh = count;
        } else {
            low = mid;
            countLow = count;
        }
    }
    const auto unsigned0 = [](double v) { return v == 0.0 ? 0.0 : v; };
    if (high - low == 1)
        return unsigned0(ordered_key::FromKey(high));
    MemberList members;
    membersIn(ordered_key::FromKey(low), ordered_key::FromKey(high), members);
    std::sort(members.begin(), members.end());
    double cumulative = countLow;
    for (const auto& [value, weight] : members) {
        cumulative += weight;
        if (cumulative >= k) return unsigned0(value);
    }
    return unsigned0(ordered_key::FromKey(high));
}
