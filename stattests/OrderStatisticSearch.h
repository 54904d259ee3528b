// Order statistics of a multiset too large to hold, such as all m(m+1)/2 Walsh averages of m
// differences or all n1 x n2 differences of two samples: the caller counts members at or below a
// value (typically O(N) with two pointers over sorted data) and the search finds the member.
//
// Algorithm: bisection over the doubles themselves, in the order of their 64-bit ordered keys
// (data/OrderedKey.h). The count is a step function that rises only at members, so the smallest
// double whose count reaches k is a member; at most 64 halvings of the key range find it exactly,
// with no tolerance. Cf. Monahan, "Fast computation of the Hodges-Lehmann location estimator",
// ACM TOMS 10 (1984), which selects by random partitions; bisection on the value gives the same
// exact member with a simpler, deterministic O(64 N) cost.
#pragma once

#include <functional>
#include <utility>
#include <vector>

// The smallest double v in [lo, hi] with countAtMost(v) >= k. `countAtMost` must be
// non-decreasing in v, and countAtMost(hi) >= k must hold (every member lies in [lo, hi]).
// Neither bound may be NaN.
double SmallestValueWithCountAtLeast(double lo, double hi, double k,
                                     const std::function<double(double)>& countAtMost);

// Weighted members (value, weight) between two bounds, listed by the caller.
using MemberList = std::vector<std::pair<double, double>>;

// The same member as SmallestValueWithCountAtLeast, faster when the caller can also list the
// members in a bracket: the bisection stops once at most `budget` (total weight) members lie
// in (lo, hi], and those, listed by membersIn(lo, hi, out) (members m with lo < m <= hi, in any
// order), are sorted to read off the member. Each halving costs a count, so stopping at a
// bracket of O(N) members instead of a single double saves most of the 64 counts.
// `countBelow` is the weight of the members below lo, when the caller narrowed the range first.
double SelectWithBracket(double lo, double hi, double k, const std::function<double(double)>& countAtMost,
                         const std::function<void(double, double, MemberList&)>& membersIn, double budget,
                         double countBelow = 0.0);

// A count that also names the members nearest v: the largest at or below it and the smallest
// above it (a two-pointer count passes both on its way).
struct CountNearValue {
    double count = 0.0;
    double below = 0.0;
    double above = 0.0;
    bool hasBelow = false;
    bool hasAbove = false;
};

// The bracket of a selection: count(low) < k <= count(high), low excluded.
struct SelectionBracket {
    double low = 0.0;
    double high = 0.0;
    double countLow = 0.0;
    double countHigh = 0.0;
    double aboveLow = 0.0;  // the smallest member above low, when known
    bool aboveLowKnown = false;

    // Narrows the bracket by the count at some v: to the members nearest v on the side that holds
    // the k-th, so a bracket around few distinct (heavily tied) members closes at once.
    void Narrow(const CountNearValue& near, double k);
    // The k-th member when the bracket holds a single distinct member.
    bool Settled() const { return aboveLowKnown && aboveLow == high; }
};

// The same member as SelectWithBracket, for finite members only, from a bracket whose counts the
// caller knows, halving with counts that name the nearest members.
double SelectWithNeighbours(SelectionBracket bracket, double k,
                            const std::function<CountNearValue(double)>& countNear,
                            const std::function<void(double, double, MemberList&)>& membersIn, double budget);
