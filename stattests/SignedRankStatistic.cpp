/*
 * Computes the Wilcoxon signed-rank statistic in two ways after sorting by magnitude: whole-case
 * weights are summed directly, and fractional weights, NaN or too many cases go to the general
 * NPARRank ranking. Both ways end in SignedRankOfSums, which turns T+ and the tie correction into
 * z and normal p-values.
 */
#include "stattests/SignedRankStatistic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "algcore/MCDistFun.h"
#include "algcore/MCMV.h"
#include "stattests/RadixSort.h"
#include "stattests/SignedRankSums.h"

namespace {

// The sums of differences sorted by magnitude, when they are exact: whole weights, at most 2^26
// cases, and no NaN (the general ranking would file NaN tie groups in no order).
bool ExactSums(const std::vector<std::pair<double, double>>& sorted, SignedRankSums& sums)
{
    // Stops at the first NaN or non-whole weight and leaves the sums half filled; the caller then
    // throws them away and ranks everything again.
    for (const auto& [d, w] : sorted) {
        uint64_t count = 0;
        if (std::isnan(d) || !SignedRankSums::WholeCases(w, count))
            return false;
        sums.Add(std::fabs(d), count, d > 0.0);
    }
    sums.Close();
    // Even when every weight is whole, the total can pass 2^26 cases, and only the closed sums
    // show that.
    return sums.Exact();
}

}  // namespace

SignedRankResult SignedRankTest(std::vector<std::pair<double, double>>& differences, double n, NPARRank& ranker)
{
    RadixSorter().SortByMagnitude(differences);
    SignedRankSums sums;
    if (ExactSums(differences, sums))
        return SignedRankOfSums(sums.PositiveRankSum(), sums.TieCorrectionSum(), n);
    ranker.Reset();
    for (const auto& [d, w] : differences)
        ranker.AddValue(std::fabs(d), w, d > 0.0 ? 1.0 : -1.0);
    ranker.CloseTieGroup();
    return SignedRankOfRanking(ranker, n);
}

SignedRankResult SignedRankTestOfUnits(std::vector<double>& differences, double n, NPARRank& ranker)
{
    // Each unit is one case, so the 2^26 limit is checked up front from the count. A NaN anywhere
    // also sends the list to the pair route.
    const bool exact = static_cast<double>(differences.size()) <= SignedRankSums::kExactCases &&
                       std::none_of(differences.begin(), differences.end(), [](double d) { return std::isnan(d); });
    if (!exact) {
        std::vector<std::pair<double, double>> pairs;
        pairs.reserve(differences.size());
        for (double d : differences)
            pairs.emplace_back(d, 1.0);
        // Frees the doubles before the pairs are ranked, so both copies are not held at once.
        std::vector<double>().swap(differences);
        return SignedRankTest(pairs, n, ranker);
    }
    RadixSorter().SortBySignedMagnitude(differences);
    SignedRankSums sums;
    for (double d : differences)
        sums.Add(std::fabs(d), 1, d > 0.0);
    sums.Close();
    return SignedRankOfSums(sums.PositiveRankSum(), sums.TieCorrectionSum(), n);
}

SignedRankResult SignedRankOfRanking(const NPARRank& ranker, double n)
{
    const auto& groups = ranker.GetAllGroupStats();
    const auto positive = groups.find(1.0);
    return SignedRankOfSums(positive != groups.end() ? positive->second.rankSum : 0.0, ranker.GetTieCorrectionSum(), n);
}

SignedRankResult SignedRankOfSums(double positiveRankSum, double tieCorrectionSum, double n)
{
    SignedRankResult result;
    result.positiveRankSum = positiveRankSum;
    // Null variance of T+, less the tie sum over 48; for example, n = 4 with no ties gives
    // 4*5*9/24 = 7.5.
    const double variance = n * (n + 1.0) * (2.0 * n + 1.0) / 24.0 - tieCorrectionSum / 48.0;
    result.standardError = std::sqrt(std::max(variance, 0.0));
    // Written as a negation so that a NaN error, which comes from a NaN n, also takes this branch.
    if (!(result.standardError > 0.0)) {
        // Without a non-zero difference there is no distribution to refer T+ to.
        result.z = result.pOneTailed = result.pTwoTailed = MCMV::Missing();
        return result;
    }
    // Centred on the null mean n(n+1)/4. The two-tailed p doubles the upper tail beyond |z|.
    result.z = (result.positiveRankSum - n * (n + 1.0) / 4.0) / result.standardError;
    result.pOneTailed = MCDistFun::UpperStdNorm(std::fabs(result.z));
    result.pTwoTailed = 2.0 * result.pOneTailed;
    return result;
}
