// The Kruskal-Wallis H statistic with its tie correction (Kruskal & Wallis 1952; Hollander &
// Wolfe, Nonparametric Statistical Methods, 3rd ed., section 6.1) and Dunn's pairwise z (Dunn
// 1964), from one mid-ranking of the records of the groups compared.
#pragma once

#include <cstdint>
#include <vector>

#include "stattests/NPARRank.h"
#include "stattests/PairwiseComparisons.h"

// What the statistic reads of a closed ranking: the rank sum of each group slot and the sum of
// t^3 - t over the tie groups.
struct SlotRankSums {
    std::vector<double> sums;
    double tieSum = 0.0;
};

// The sums of a ranking whose labels are the slots 0 .. slotCount - 1.
SlotRankSums RankSumsOf(const NPARRank& ranking, std::size_t slotCount);

// H over the groups `slots` with their weighted counts, chi-square significance on (groups - 1)
// degrees of freedom. All values tied (C = 0) gives H = 0 and p = 1.
ComparisonOutcome KruskalWallisH(const SlotRankSums& ranks, const std::vector<int64_t>& slots,
                                 const std::vector<int64_t>& counts);

// The mean rank of a group; missing for a group without records.
double MeanRank(const SlotRankSums& ranks, int64_t slot, int64_t count);

// Dunn's comparison of two groups of the overall ranking: the mean-rank difference with the
// standard error sqrt((1/n_i + 1/n_j) (N (N + 1) / 12 - T / (12 (N - 1)))), T = sum of t^3 - t.
ComparisonOutcome DunnPair(double meanRankDifference, int64_t countFirst, int64_t countSecond, int64_t totalN,
                           double tieSum);
