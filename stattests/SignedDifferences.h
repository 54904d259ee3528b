// The non-zero differences a signed-rank test collects, each with its whole weight. While every
// weight is one they are kept as bare doubles: half the memory of (difference, weight) pairs and
// half the bytes to sort. The first other weight turns them into pairs, in the order they came,
// so the ranking sees exactly what it would have seen.
#pragma once

#include <utility>
#include <vector>

#include "stattests/NPARRank.h"
#include "stattests/SignedRankStatistic.h"

class SignedDifferences {
public:
    void Add(double difference, double weight);
    void Clear();
    // Ranks the differences by magnitude and lets them go.
    SignedRankResult Test(double n, NPARRank& ranker);

private:
    std::vector<double> units_;
    std::vector<std::pair<double, double>> weighted_;
    bool allUnits_ = true;
};
