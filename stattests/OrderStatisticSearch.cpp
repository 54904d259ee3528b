#include "stattests/OrderStatisticSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/OrderedKey.h"

namespace {

double Unsigned0(double v) { return v == 0.0 ? 0.0 : v; }

// Halving the value range narrows a wide bracket far faster than halving the key range, which
// spends its first steps on exponents; halving keys bounds the search at 64 more steps.
uint64_t Halfway(uint64_t low, uint64_t high, int step)
{
    uint64_t mid = low + (high - low) / 2;
    if (step < 64) {
        const double a = ordered_key::FromKey(low);
        const double b = ordered_key::FromKey(high);
        const uint64_t halfway = ordered_key::ToKey(a / 2.0 + b / 2.0);
        if (halfway > low && halfway < high) mid = halfway;
    }
    return mid;
}

// The members in (low, high], listed and sorted, read off from the count below low.
double ReadOffMembers(double low, double high, double k, double countLow,
                     const std::function<void(double, double, MemberList&)>& membersIn)
{
    MemberList members;
    membersIn(low, high, members);
    std::sort(members.begin(), members.end());
    double cumulative = countLow;
    for (const auto& [value, weight] : members) {
        cumulative += weight;
        if (cumulative >= k) return Unsigned0(value);
    }
    return Unsigned0(high);
}

}  // namespace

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
    for (int step = 0; high - low > 1 && countHigh - countLow > budget; ++step) {
        const uint64_t mid = Halfway(low, high, step);
        const double count = countAtMost(ordered_key::FromKey(mid));
        if (count >= k) {
            high = mid;
            countHigh = count;
        } else {
            low = mid;
            countLow = count;
        }
    }
    if (high - low == 1)
        return Unsigned0(ordered_key::FromKey(high));
    return ReadOffMembers(ordered_key::FromKey(low), ordered_key::FromKey(high), k, countLow, membersIn);
}

void SelectionBracket::Narrow(const CountNearValue& near, double k)
{
    if (near.count >= k) {
        // A member lies in (low, v], since count(low) < k: the largest of them has v's count.
        high = near.below;
        countHigh = near.count;
    } else {
        // None lies in (v, above): the double just below it (below both zeros for a zero) has
        // v's count and brings the bracket to the members themselves.
        low = std::nextafter(near.above, -std::numeric_limits<double>::infinity());
        countLow = near.count;
        aboveLow = near.above;
        aboveLowKnown = true;
    }
}

double SelectWithNeighbours(SelectionBracket bracket, double k,
                            const std::function<CountNearValue(double)>& countNear,
                            const std::function<void(double, double, MemberList&)>& membersIn, double budget)
{
    for (int step = 0;; ++step) {
        if (bracket.Settled())
            return Unsigned0(bracket.high);
        const uint64_t low = ordered_key::ToKey(bracket.low);
        const uint64_t high = ordered_key::ToKey(bracket.high);
        if (high - low <= 1)
            return Unsigned0(bracket.high);
        if (bracket.countHigh - bracket.countLow <= budget)
            break;
        const double v = ordered_key::FromKey(Halfway(low, high, step));
        bracket.Narrow(countNear(v), k);
    }
    return ReadOffMembers(bracket.low, bracket.high, k, bracket.countLow, membersIn);
}
