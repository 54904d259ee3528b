// Codes of the per-field descriptive statistics and the shapes their results come in.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Statistics are requested by code. Continuous fields: 0/1 mean and standard deviation,
// 2 minimum, 3 maximum, 4/5 hinges and median (needs the field's sorted view), 6 interval
// distribution. Categorical fields: 4 median category, 7 largest count, 8 category counts.
// 9 asks for everything the field's kind supports.
enum StatisticCode : int32_t {
    kStatMoments = 0,
    kStatMeanStdDev = 1,
    kStatMinimum = 2,
    kStatMaximum = 3,
    kStatMedian = 4,
    kStatHinges = 5,
    kStatIntervals = 6,
    kStatMaxCount = 7,
    kStatCategoryCounts = 8,
    kStatAll = 9,
};

// Counts are sums of truncated frequency weights; they are held in 64 bits because a few large
// weights already overflow 32.
using CategoryCounts = std::map<int32_t, int64_t>;

// (count, mean value of the records in the interval), in ascending interval order; a trailing
// (count, 0.0) pair holds the records whose value is exactly zero.
using IntervalList = std::vector<std::pair<int64_t, double>>;
