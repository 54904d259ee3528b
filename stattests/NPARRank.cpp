#include "stattests/NPARRank.h"

#include <cmath>

#include "data/FieldMissing.h"
#include "stattests/TieRule.h"

void NPARRank::Reset()
{
    first = true;
    tieCount = 0;
    cumulativeCount = 0;
    groupStats.clear();
    tieSizes.clear();
    pendingLabels.clear();
    pendingWeights.clear();
}

void NPARRank::OpenTieGroup(double value, int64_t count)
{
    currentValue = value;
    tieCount = count;
    pendingLabels.clear();
    pendingWeights.clear();
}

MCStatus NPARRank::AddValue(double value, double weight, double groupLabel)
{
    const int64_t count = TruncatedWeight(weight);
    if (first) {
        first = false;
        cumulativeCount = 0;
        OpenTieGroup(value, count);
    } else if (tie_rule::Ties(currentValue, value)) {
        tieCount += count;
    } else {
        CloseTieGroup();
        cumulativeCount += tieCount;
        OpenTieGroup(value, count);
    }
    pendingLabels.push_back(groupLabel);
    pendingWeights.push_back(weight);
    return status;
}

void NPARRank::CloseTieGroup()
{
    const double rank =
        (static_cast<double>(tieCount) + 1.0) * 0.5 + static_cast<double>(cumulativeCount);
    for (std::size_t i = 0; i < pendingLabels.size(); ++i) {
        RankGroupStats& stats = GetGroupStats(pendingLabels[i]);
        if (rank > stats.maxRank)
            stats.maxRank = rank;
        if (rank < stats.minRank || stats.minRank < 0.0)
            stats.minRank = rank;
        stats.rankSum += rank * pendingWeights[i];
        if (keepRankLists_)
            stats.ranks.emplace_back(rank, pendingWeights[i]);
    }
    if (tieCount > 1)
        tieSizes[currentValue] = tieCount;
}

double NPARRank::GetTieCorrectionSum() const
{
    double sum = 0.0;
    for (const auto& [value, size] : tieSizes) {
        const auto t = static_cast<double>(size);
        sum += t * t * t - t;
    }
    return sum;
}
