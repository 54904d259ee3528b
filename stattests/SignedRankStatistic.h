// Wilcoxon signed-rank statistic of a set of non-zero differences: the rank sum of the positive
// differences among the ranked absolute differences, with its normal approximation (tie
// correction, no continuity correction).
#pragma once

#include <utility>
#include <vector>

#include "stattests/NPARRank.h"

struct SignedRankResult {
    double positiveRankSum = 0.0;  // T+
    double standardError = 0.0;
    double z = 0.0;  // MCMV::Missing() when the standard error is 0 (no non-zero difference)
    double pOneTailed = 0.0;
    double pTwoTailed = 0.0;
};

// `differences` holds (difference, weight) pairs and is sorted by absolute value in place; n is
// the sum of their weights. Whole weights are summed directly (stattests/SignedRankSums.h);
// others are ranked by `ranker`, which is reset for it.
SignedRankResult SignedRankTest(std::vector<std::pair<double, double>>& differences, double n, NPARRank& ranker);

// The same for differences that each weigh one case, sorted in place by absolute value (of
// equal magnitudes, positive ones first; their order cannot change exact sums). Beyond the cases
// the sums take exactly, or with a NaN, they are ranked as (difference, 1) pairs in the order
// given, as SignedRankTest would.
SignedRankResult SignedRankTestOfUnits(std::vector<double>& differences, double n, NPARRank& ranker);

// The statistic from a closed ranking of the absolute differences, the positive ones labelled
// 1.0; n is the sum of the weights of the differences.
SignedRankResult SignedRankOfRanking(const NPARRank& ranker, double n);

// The statistic from T+ and the tie correction sum (sum of t^3 - t over the tie groups of |d|).
SignedRankResult SignedRankOfSums(double positiveRankSum, double tieCorrectionSum, double n);
