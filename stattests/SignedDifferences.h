// The non-zero differences a signed-rank test collects, each with its whole weight. While every
// weight is one they are kept as bare doubles: half the memory of (difference, weight) pairs and
// half the bytes to sort. The first other weight turns them into pairs, in the order they came,
// so the ranking sees exactly what it would have seen.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "stattests/NPARRank.h"
#include "stattests/SignedRankStatistic.h"

class SignedDifferences {
public:
    void Add(double difference, double weight);
    // Add(difference, 1) when `keep`, else nothing, with no branch on it; only while every
    // weight so far was 1.
    void AddUnit(double difference, bool keep)
    {
        units_.push_back(difference);
        units_.resize(units_.size() - (keep ? 0 : 1));
    }
    bool AllUnits() const { return allUnits_; }
    // Room for `count` differences of weight 1, the most a pass can bring, so that the list does
    // not grow (and copy itself) on the way.
    void Reserve(std::size_t count) { units_.reserve(count); }
    void Clear();
    // Ranks the differences by magnitude and lets them go.
    SignedRankResult Test(double n, NPARRank& ranker);

private:
    std::vector<double> units_;
    std::vector<std::pair<double, double>> weighted_;
    bool allUnits_ = true;
};
