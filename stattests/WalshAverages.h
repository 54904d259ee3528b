// The weighted Walsh averages of m differences, (d_i + d_j) / 2 for every i <= j, without holding
// the m(m+1)/2 of them: a pair of distinct records weighs w_i w_j, a record with itself
// w_i (w_i + 1) / 2. Order statistics come from the shared bisection (OrderStatisticSearch) over
// an O(m) two-pointer count: for ascending d the averages grow along every row i, and the row's
// last average at or below a value moves left as i grows (rounding keeps both orders). Every
// average is the double fl(d_i + d_j) / 2, exactly as a list of all averages would hold it.
// Weights and counts are doubles: exact up to 2^53, far beyond 32-bit products.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "stattests/OrderStatisticSearch.h"

class WalshAverages {
public:
    using Values = std::vector<std::pair<double, double>>;  // (difference, weight), ascending

    // `sorted` is non-empty, ascending by difference, with positive integral weights; it must
    // outlive the object.
    explicit WalshAverages(const Values& sorted);

    static double Average(double a, double b) { return (a + b) / 2.0; }

    double TotalWeight() const { return total_; }
    // Total weight of the averages <= v.
    double CountAtMost(double v) const;
    // The averages with lo < average <= hi, with their weights.
    void MembersIn(double lo, double hi, MemberList& out) const;
    // The smallest average whose cumulative weight reaches `rank`, with `rank` clamped into
    // [1, TotalWeight()].
    double AtRank(double rank) const;

private:
    // Weight of the averages of row i with the columns [from, end) (from >= i).
    double RowWeight(std::size_t i, std::size_t from, std::size_t end) const;

    const Values& d_;
    std::vector<double> suffix_;  // suffix_[j]: weight of differences j..m-1
    double total_ = 0.0;
};
