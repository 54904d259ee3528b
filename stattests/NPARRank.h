// Mid-ranks with ties for values that arrive in ascending order, with frequency weights, kept per
// group (for example per sample). One pass: a tie group is ranked when a different value arrives.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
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
    // Closed tie groups of weighted size >= 2 by the value that opened them.
    const std::map<double, int64_t>& GetTieSizes() const;

private:
    void OpenTieGroup(double value, int64_t count);
    RankGroupStats& CachedGroupStats(double label);
    void RecordTie(double value, int64_t size);

    MCStatus status;
    std::map<double, RankGroupStats> groupStats;
    // The statistics of the first labels met, so that closing a tie group does not search the
    // map for every value; map nodes stay where they are while the map grows. A copy starts
    // empty, as its pointers would lead into the other object's map.
    // Small whole labels (group codes, sample numbers) index a table, so that labels in a
    // random order cost no search whose outcome the processor would have to guess.
    struct LabelCache {
        static constexpr std::size_t kSize = 4;
        static constexpr std::size_t kDirect = 16;
        std::pair<double, RankGroupStats*> entries[kSize] = {};
        std::size_t count = 0;
        RankGroupStats* direct[kDirect] = {};
        LabelCache() = default;
        LabelCache(const LabelCache&) {}
        LabelCache& operator=(const LabelCache&) {
            Clear();
            return *this;
        }
        void Clear() {
            count = 0;
            std::fill(std::begin(direct), std::end(direct), nullptr);
        }
    };
    LabelCache labelCache;
    // Tie groups as they close: values ascend with the input, so the list is already in the
    // map's order and needs no node per group. The map is made from it only when asked for, or
    // when the values did not ascend (only then can it differ from the list).
    std::vector<std::pair<double, int64_t>> tieList;
    bool tiesAscending = true;
    mutable std::map<double, int64_t> tieSizes;
    mutable bool tieMapMade = false;
    int64_t tieCount = 0;  // weighted size of the open tie group
    int64_t cumulativeCount = 0;  // weighted count before the open tie group
    double currentValue = 0.0;
    std::vector<double> pendingLabels;
    std::vector<double> pendingWeights;
    bool first = true;
    bool keepRankLists_ = true;
};
