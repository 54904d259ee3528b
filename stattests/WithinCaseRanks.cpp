/*
 * Ranks one case's values. Two values go through RankTwo without sorting. More values are sorted
 * by index into order_, by insertion sort up to kInsertionSortLimit and std::sort beyond. The
 * sorted values are then split into tie groups, each member receiving the group's mid-rank and
 * each group adding t^3 - t. order_ and ranks_ keep their capacity between cases.
 */
#include "stattests/WithinCaseRanks.h"

#include <algorithm>
#include <numeric>

#include "stattests/TieRule.h"

void WithinCaseRanks::InsertionSort(const std::vector<double>& values)
{
    for (std::size_t i = 1; i < order_.size(); ++i) {
        const std::size_t moving = order_[i];
        std::size_t j = i;
        // Strict > leaves equal values in arrival order.
        for (; j > 0 && values[order_[j - 1]] > values[moving]; --j)
            order_[j] = order_[j - 1];
        order_[j] = moving;
    }
}

void WithinCaseRanks::RankPair(const std::vector<double>& values)
{
    const PairRanks pair = RankTwo(values[0], values[1]);
    ranks_.assign({pair.first, pair.second});
    tieTerm_ = pair.tieTerm;
}

void WithinCaseRanks::Rank(const std::vector<double>& values)
{
    const std::size_t k = values.size();
    // Zero or one value falls through: no ranks, or rank 1, and a tie term of 0.
    if (k == 2) {
        RankPair(values);
        return;
    }
    order_.resize(k);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    const auto byValue = [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; };
    // Cases hold a handful of values: insertion sort beats std::sort's set-up there.
    if (k > kInsertionSortLimit) {
        std::sort(order_.begin(), order_.end(), byValue);
    } else {
        InsertionSort(values);
    }
    ranks_.resize(k);
    tieTerm_ = 0.0;
    std::size_t start = 0;
    while (start < k) {
        const double opener = values[order_[start]];
        std::size_t end = start + 1;
        // Each value is compared with the group's opener, not its neighbour, so a chain of near
        // values cannot extend a group beyond the tie rule's reach from its first value.
        while (end < k && tie_rule::Ties(opener, values[order_[end]]))
            ++end;
        const double t = static_cast<double>(end - start);
        // Mid-rank of positions start + 1 .. end: a group of 3 starting at 1 covers ranks 2, 3, 4
        // and gets 1 + 4 * 0.5 = 3.
        const double midRank = static_cast<double>(start) + (t + 1.0) * 0.5;
        for (std::size_t i = start; i < end; ++i)
            ranks_[order_[i]] = midRank;
        tieTerm_ += t * t * t - t;
        start = end;
    }
}
