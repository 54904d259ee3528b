/*
 * Reads the per-slot rank sums and the tie sum from a ranking once. KruskalWallisH, MeanRank and
 * DunnPair all take their rank data from that result.
 */
#include "stattests/KruskalWallisStatistic.h"

#include <cmath>

#include "algcore/MCDistFun.h"

SlotRankSums RankSumsOf(const NPARRank& ranking, std::size_t slotCount)
{
    SlotRankSums ranks{std::vector<double>(slotCount, 0.0), ranking.GetTieCorrectionSum()};
    const auto& groups = ranking.GetAllGroupStats();
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        // The ranking keys its groups by the slot as a double. A slot with no entry keeps a rank
        // sum of 0.
        const auto found = groups.find(static_cast<double>(slot));
        if (found != groups.end())
            ranks.sums[slot] = found->second.rankSum;
    }
    return ranks;
}

ComparisonOutcome KruskalWallisH(const SlotRankSums& ranks, const std::vector<int64_t>& slots,
                                 const std::vector<int64_t>& counts)
{
    double n = 0.0;
    double a = 0.0;
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        const auto count = static_cast<double>(counts[static_cast<std::size_t>(*it)]);
        n += count;
        // Empty groups add nothing to n and are skipped in A, which avoids 0/0.
        if (count > 0.0) {
            const double r = ranks.sums[static_cast<std::size_t>(*it)];
            a += r * r / count;
        }
    }
    // C = 1 - T / (N^3 - N). A single tie block of all N records gives T = N^3 - N, so C = 0. With
    // N <= 1 the denominator is 0 and C is not finite; either case yields H = 0 below.
    const double c = 1.0 - ranks.tieSum / (n * n * n - n);
    ComparisonOutcome outcome;
    // For example, two groups of 2 with rank sums 3 and 7 and no ties: A = 9/2 + 49/2 = 29, so H =
    // 12 * 29 / 20 - 15 = 2.4.
    outcome.statistic = c != 0.0 && std::isfinite(c) ? (12.0 * a / ((n + 1.0) * n) - 3.0 * (n + 1.0)) / c : 0.0;
    // Degrees of freedom count every slot passed in, including any whose count is 0.
    outcome.degreesOfFreedom = static_cast<double>(slots.size()) - 1.0;
    outcome.significance = MCDistFun::UpperChi(outcome.statistic, outcome.degreesOfFreedom);
    return outcome;
}

double MeanRank(const SlotRankSums& ranks, int64_t slot, int64_t count)
{
    return count > 0 ? ranks.sums[static_cast<std::size_t>(slot)] / static_cast<double>(count) : MCMV::Missing();
}

ComparisonOutcome DunnPair(double meanRankDifference, int64_t countFirst, int64_t countSecond, int64_t totalN,
                           double tieSum)
{
    const auto n = static_cast<double>(totalN);
    // N (N + 1) / 12 is the rank variance without ties, minus the tie correction T / (12 (N - 1)).
    // A negative product is clamped to 0 before the square root.
    const double spread = n * (n + 1.0) / 12.0 - tieSum / (12.0 * (n - 1.0));
    const double inverseSizes = 1.0 / static_cast<double>(countFirst) + 1.0 / static_cast<double>(countSecond);
    return NormalPairOutcome(meanRankDifference, std::sqrt(std::max(0.0, inverseSizes * spread)));
}
