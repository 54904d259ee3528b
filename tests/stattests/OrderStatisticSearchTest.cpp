#include "stattests/OrderStatisticSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Brute force: the smallest member whose count of members at or below it reaches k.
double BruteForce(std::vector<double> members, double k)
{
    std::sort(members.begin(), members.end());
    return members[static_cast<std::size_t>(k) - 1];
}

double CountAtMost(const std::vector<double>& members, double v)
{
    return static_cast<double>(std::count_if(members.begin(), members.end(), [v](double m) { return m <= v; }));
}

TEST(OrderStatisticSearchTest, FindsEveryOrderStatisticOfWalshAverages)
{
    // Ties, a zero, negative values and averages that are not exactly representable.
    const std::vector<double> d = {-3.1, -0.7, 0.0, 0.1, 0.1, 0.2, 2.5, 1e-9};
    std::vector<double> walsh;
    for (std::size_t i = 0; i < d.size(); ++i)
        for (std::size_t j = i; j < d.size(); ++j) walsh.push_back((d[i] + d[j]) / 2.0);
    for (double k = 1; k <= static_cast<double>(walsh.size()); ++k) {
        const double found = SmallestValueWithCountAtLeast(-3.1, 2.5, k, [&](double v) { return CountAtMost(walsh, v); });
        EXPECT_EQ(found, BruteForce(walsh, k)) << "k = " << k;
    }
}

TEST(OrderStatisticSearchTest, WeightedCountsAndWideRanges)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    std::vector<double> values(40);
    for (double& x : values) x = u(rng);
    values[3] = values[4] = values[5];  // a tie of three
    values[10] = -0.0;
    // Each member carries weight 2: the k-th weighted member is the ceil(k/2)-th member.
    for (double k = 1; k <= 80; k += 3) {
        const double found = SmallestValueWithCountAtLeast(-std::numeric_limits<double>::max(),
                                                           std::numeric_limits<double>::max(), k,
                                                           [&](double v) { return 2.0 * CountAtMost(values, v); });
        EXPECT_EQ(found, BruteForce(values, std::ceil(k / 2.0))) << "k = " << k;
    }
}

TEST(OrderStatisticSearchTest, SingleMemberAndSignedZero)
{
    EXPECT_EQ(SmallestValueWithCountAtLeast(5.0, 5.0, 1, [](double v) { return v >= 5.0 ? 1.0 : 0.0; }), 5.0);
    const double zero = SmallestValueWithCountAtLeast(-0.0, 0.0, 1, [](double v) { return v >= 0.0 ? 1.0 : 0.0; });
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero));
}

}  // namespace
