// All n1 x n2 differences a - b between a value a of one group and a value b of another, with
// weights w_a w_b, without forming them: both groups are held as ascending (value, weight) lists
// and order statistics of the differences are selected by counting (two pointers, O(n1 + n2))
// inside the shared bisection (stattests/OrderStatisticSearch). Every difference is the double
// fl(a - b), exactly as a list of all differences would hold it.
#pragma once

#include <random>
#include <utility>
#include <vector>

#include "stattests/OrderStatisticSearch.h"

class ShiftDifferences {
public:
    using Values = std::vector<std::pair<double, double>>;  // (value, weight), ascending

    // Both lists non-empty, ascending by value.
    ShiftDifferences(const Values& first, const Values& second);

    // Total weight of the differences a - b <= v.
    double CountAtMost(double v) const;
    // The same count with the differences nearest v (stattests/OrderStatisticSearch).
    CountNearValue CountNear(double v) const;
    // The differences with lo < a - b <= hi.
    void MembersIn(double lo, double hi, MemberList& out) const;
    // The k-th smallest difference (1-based, by weight); k is clamped to [1, total weight]. The
    // search lists and sorts the last `budget` (by weight) candidates; below 0, a sixteenth of
    // the records.
    double KthSmallest(double k, double budget = -1.0) const;
    // The k-th and the (k+1)-th smallest differences (k clamped as above), for one selection.
    std::pair<double, double> KthAndNext(double k) const;
    double TotalWeight() const { return total; }

private:
    bool AllFinite() const;
    double KthFinite(double k, double budget) const;
    std::vector<double> SampleBracket(double low, double high, std::size_t size, std::mt19937_64& random) const;

    const Values& a;
    const Values& b;
    std::vector<double> suffixWeight;  // weight of b[j..] for j = 0 .. size
    double total = 0.0;
};
