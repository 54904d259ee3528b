/*
 * Turns ascending values into mid-ranks, tie group by tie group, and accumulates each group
 * label's rank sum, extremes and optional rank list. AddValue gathers the labels and weights of
 * equal values; the arrival of a different value closes the group, giving every gathered entry the
 * same mid-rank. The caller must call CloseTieGroup after the last value, and Reset before reuse.
 */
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
    labelCache.Clear();
    tieList.clear();
    tiesAscending = true;
    tieSizes.clear();
    tieMapMade = false;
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
    // The weight of nearly every value: its count needs no call.
    const int64_t count = weight == 1.0 ? 1 : TruncatedWeight(weight);
    if (first) {
        first = false;
        cumulativeCount = 0;
        OpenTieGroup(value, count);
    } else if (tie_rule::Ties(currentValue, value)) {
        tieCount += count;
    } else {
        CloseTieGroup();
        // The closed group's size is added before the new group opens, so cumulativeCount always
        // counts the cases below the open group.
        cumulativeCount += tieCount;
        OpenTieGroup(value, count);
    }
    pendingLabels.push_back(groupLabel);
    pendingWeights.push_back(weight);
    return status;
}

RankGroupStats& NPARRank::CachedGroupStats(double label)
{
    // Whole labels 0 to 15 index a table directly: label 3.0 uses slot 3, while 2.5 or 20 fall
    // through to the short list.
    if (label >= 0.0 && label < static_cast<double>(LabelCache::kDirect)) {
        const auto code = static_cast<std::size_t>(label);
        if (static_cast<double>(code) == label) {
            RankGroupStats*& stats = labelCache.direct[code];
            if (stats == nullptr)
                stats = &GetGroupStats(label);
            return *stats;
        }
    }
    for (std::size_t i = 0; i < labelCache.count; ++i) {
        if (labelCache.entries[i].first == label)
            return *labelCache.entries[i].second;
    }
    RankGroupStats& stats = GetGroupStats(label);
    // Once four labels are listed, further new labels search the map on each call.
    if (labelCache.count < LabelCache::kSize)
        labelCache.entries[labelCache.count++] = {label, &stats};
    return stats;
}

void NPARRank::RecordTie(double value, int64_t size)
{
    // A value not above the previous one means the input did not ascend, and the tie correction
    // must then go through the map.
    if (!tieList.empty() && !(value > tieList.back().first))
        tiesAscending = false;
    tieList.emplace_back(value, size);
    tieMapMade = false;
}

const std::map<double, int64_t>& NPARRank::GetTieSizes() const
{
    // Built on demand; if a value repeats, its later size overwrites the earlier one.
    if (!tieMapMade) {
        tieSizes.clear();
        for (const auto& [value, size] : tieList)
            tieSizes[value] = size;
        tieMapMade = true;
    }
    return tieSizes;
}

void NPARRank::CloseTieGroup()
{
    // Mid-rank of the group. Example: three cases below and a tie of weight 2 take ranks 4 and 5,
    // so (2 + 1) * 0.5 + 3 = 4.5.
    const double rank =
        (static_cast<double>(tieCount) + 1.0) * 0.5 + static_cast<double>(cumulativeCount);
    for (std::size_t i = 0; i < pendingLabels.size(); ++i) {
        RankGroupStats& stats = CachedGroupStats(pendingLabels[i]);
        if (rank > stats.maxRank)
            stats.maxRank = rank;
        // A minRank of -1 marks a group with no rank yet, so its first rank is always taken.
        if (rank < stats.minRank || stats.minRank < 0.0)
            stats.minRank = rank;
        // Positions use the truncated count while the rank sum carries the full weight.
        stats.rankSum += rank * pendingWeights[i];
        if (keepRankLists_)
            stats.ranks.emplace_back(rank, pendingWeights[i]);
    }
    if (tieCount > 1)
        RecordTie(currentValue, tieCount);
}

double NPARRank::GetTieCorrectionSum() const
{
    double sum = 0.0;
    const auto add = [&sum](int64_t size) {
        const auto t = static_cast<double>(size);
        // Example: a tie of size 2 adds 8 - 2 = 6.
        sum += t * t * t - t;
    };
    // An ascending list sums directly. Otherwise the map is used, where a repeated value counts
    // only its last size.
    if (tiesAscending) {
        for (const auto& tie : tieList)
            add(tie.second);
    } else {
        for (const auto& tie : GetTieSizes())
            add(tie.second);
    }
    return sum;
}
