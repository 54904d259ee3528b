// Mid-rank sums per group of values that arrive in ascending order, each weighing one case and
// labelled with a small group slot (0 .. slots - 1), and the tie correction sum (t^3 - t over
// the tie groups; Kruskal & Wallis 1952). Ties are judged by the shared rule against the value
// that opened the group, as NPARRank judges them, and the sums are those NPARRank gives to the
// bit while there are at most 2^26 cases (kExactCases): every mid-rank is a multiple of 1/2 and
// every rank sum stays below 2^52, so the order of the terms cannot matter, and the tie terms
// are added group by group in ascending order, as NPARRank adds them.
//
// Where a value closes a group follows no pattern in data with ties, so a block of values is
// read twice without a branch on it: forward for where each value's group starts, backward for
// where it ends; twice a mid-rank is start + end + 1 (cases before the group, cases up to its
// end). Rank sums are kept doubled in whole numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stattests/TieRule.h"

class UnitRankSums {
public:
    static constexpr double kExactCases = 67108864.0;  // 2^26

    void Reset(std::size_t slots);
    // Values ascending, with their slots.
    void Add(const double* values, const int32_t* slots, std::size_t count);
    // Closes the last tie group; call once after the last Add.
    void Finish();

    std::size_t Cases() const { return static_cast<std::size_t>(cases_); }
    double RankSum(std::size_t slot) const { return 0.5 * static_cast<double>(static_cast<int64_t>(twiceSums_[slot])); }
    double TieCorrectionSum() const { return tieSum_; }

private:
    static constexpr std::size_t kBlock = 256;

    void AddBlock(const double* values, const int32_t* slots, std::size_t count);
    // Gives the members of the open group that arrived in earlier blocks the end of their group.
    void CloseCarried(uint64_t end);
    void AddTieTerm(uint64_t size, bool closes);

    std::vector<uint64_t> twiceSums_;
    std::vector<uint64_t> carried_;  // members of the open group from earlier blocks, per slot
    bool anyCarried_ = false;
    tie_rule::GroupOpener opener_;
    uint64_t cases_ = 0;  // values added
    uint64_t groupStart_ = 0;  // cases before the open group
    double tieSum_ = 0.0;
};
