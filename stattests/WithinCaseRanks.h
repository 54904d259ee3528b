// Mid-ranks of the few values of one case (a record measured on k related fields), as the
// related-samples rank tests need them for every record. The values are ranked among themselves
// with weight 1 each; ties are judged by the shared tie rule against the value that opened the
// tie group, exactly as the streaming ranker does, but without its per-group maps, which would
// dominate the cost of millions of three-value cases.
#pragma once

#include <cstddef>
#include <vector>

#include "stattests/TieRule.h"

class WithinCaseRanks {
public:
    // The ranks of a case of two values and its tie term: 1 and 2, or 1.5 twice and 2^3 - 2.
    // Two related fields are the commonest case, ranked for every record without a call.
    struct PairRanks {
        double first;
        double second;
        double tieTerm;
    };
    // Which value is larger, and whether they tie, follow no pattern in real data: no branch on
    // either. The tie rule gives the same answer in either order, so the pair needs no sorting.
    static PairRanks RankTwo(double first, double second)
    {
        const bool tied = tie_rule::Ties(first, second);
        const double up = static_cast<double>(first > second);
        return {tied ? 1.5 : 1.0 + up, tied ? 1.5 : 2.0 - up, tied ? 6.0 : 0.0};
    }

    // Ranks `values` (any order): afterwards Rank(i) is the mid-rank of values[i] and TieTerm()
    // the sum over the case's tie groups of t^3 - t. The object keeps its buffers between cases.
    void Rank(const std::vector<double>& values);

    double Rank(std::size_t position) const { return ranks_[position]; }
    const std::vector<double>& Ranks() const { return ranks_; }
    double TieTerm() const { return tieTerm_; }

private:
    static constexpr std::size_t kInsertionSortLimit = 16;
    void InsertionSort(const std::vector<double>& values);
    void RankPair(const std::vector<double>& values);

    std::vector<std::size_t> order_;
    std::vector<double> ranks_;
    double tieTerm_ = 0.0;
};
