// Mid-ranks with ties for values that arrive in ascending order, with frequency weights, kept per
// group (for example per sample). One pass: a tie group is ranked when a different value arrives.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "algcore/MCStatus.h"

struct RankGroupStats {
    double rankSum = 0.0;  // sum of rank x weight
    double minRank = -1.0;  // -1: no rank yet
    double maxRank = 0.0;
    std::vector<std::pair<double, double>> ranks;  // (rank, weight) in the order given
};

class NPARRank {
public:
    // Tests that read only the rank sums can skip the per-value rank list, which for millions
    // of records is the largest memory cost of ranking.
    explicit NPARRank(bool keepRankLists = true) : keepRankLists_(keepRankLists) {}
    virtual ~NPARRank() = default;

    void Reset();
    // Values must arrive in ascending order; the rank arithmetic uses the truncated weight while
    // the rank sums carry the full weight.
    MCStatus AddValue(double value, double weight, double groupLabel);
    // Ranks the open tie group; call once after the last AddValue.
    void CloseTieGroup();

    // Sum over the tie groups of t^3 - t.
    double GetTieCorrectionSum() const;
    RankGroupStats& GetGroupStats(double label) { return groupStats[label]; }
    const std::map<double, RankGroupStats>& GetAllGroupStats() const { return groupStats; }
    const std::map<double, int64_t>& GetTieSizes() const { return tieSizes; }

private:
    void OpenTieGroup(double value, int64_t count);

    MCStatus status;
    std::map<double, RankGroupStats> groupStats;
    std::map<double, int64_t> tieSizes;  // closed tie groups of weighted size >= 2
    int64_t tieCount = 0;  // weighted size of the open tie group
    int64_t cumulativeCount = 0;  // weighted count before the open tie group
    double currentValue = 0.0;
    std::vector<double> pendingLabels;
    std::vector<double> pendingWeights;
    bool first = true;
    bool keepRankLists_ = true;
};
