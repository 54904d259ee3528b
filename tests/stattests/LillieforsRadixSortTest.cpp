#include "stattests/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

// The simulation's sort must give exactly the order of a comparison sort, for any finite or
// infinite value, with duplicates, across the size where it switches method.
TEST(LillieforsRadixSortTest, SameOrderAsAComparisonSort)
{
    std::mt19937_64 random(3);
    std::normal_distribution<double> normal(0.0, 1e3);
    const double specials[] = {0.0, -0.0, DBL_MIN, -DBL_MIN, DBL_MIN / 8, -DBL_MAX, DBL_MAX,
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               1.0, 1.0, -1.0};
    RadixSorter sorter;
    for (std::size_t n : {0, 1, 2, 511, 512, 513, 10000, 70000}) {
        std::vector<double> values(n);
        for (std::size_t i = 0; i < n; ++i) {
            values[i] = i % 7 == 0 ? specials[(i / 7) % std::size(specials)] : normal(random);
            if (i % 11 == 0)
                values[i] = std::round(values[i]);  // duplicates
        }
        std::vector<double> expected = values;
        std::sort(expected.begin(), expected.end());
        sorter.Sort(values);
        ASSERT_EQ(values.size(), expected.size());
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(values[i], expected[i]) << "n = " << n << " i = " << i;
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
}

TEST(LillieforsRadixSortTest, ValuesSharingHighDigitsStillSort)
{
    // Values within one binade share their top digits: those passes are skipped.
    std::vector<double> values;
    for (int i = 0; i < 5000; ++i)
        values.push_back(1.0 + (i * 7919 % 5000) * 1e-12);
    RadixSorter sorter;
    sorter.Sort(values);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.front(), 1.0);
}

TEST(LillieforsRadixSortTest, PairsByMagnitudeKeepTheirPayloadAndInputOrderOnTies)
{
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int> value(-300, 300);
    for (std::size_t n : {5, 600, 20000}) {
        std::vector<std::pair<double, double>> pairs(n);
        for (std::size_t i = 0; i < n; ++i)
            pairs[i] = {value(random) / 4.0, static_cast<double>(i)};
        std::vector<std::pair<double, double>> expected = pairs;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return std::fabs(a.first) < std::fabs(b.first); });
        RadixSorter().SortByMagnitude(pairs);
        EXPECT_EQ(pairs, expected) << "n = " << n;
    }
}

}  // namespace

// Differences by magnitude, positive before negative on equal magnitudes: bit for bit the order
// of a stable comparison sort, across the size where it switches method, for spread values,
// values crowded in one binade (one leading bucket), many ties with both signs, and one value.
TEST(LillieforsRadixSortTest, SignedMagnitudeOrderAsAComparisonSort)
{
    const auto key = [](double d) { return std::rotl(std::bit_cast<uint64_t>(d), 1); };
    std::mt19937_64 random(9);
    std::normal_distribution<double> normal(0.0, 3.0);
    std::uniform_int_distribution<int> small(-40, 40);
    const double inf = std::numeric_limits<double>::infinity();
    const auto spread = [&](std::size_t i) { return i % 13 == 0 ? (i % 2 ? inf : -inf) : normal(random); };
    const auto crowded = [&](std::size_t i) { return (i % 2 ? 1.0 : -1.0) * (1.5 + (i * 7919 % 4099) * 1e-13); };
    const auto tied = [&](std::size_t i) { return i % 17 == 0 ? (i % 2 ? 0.0 : -0.0) : small(random) / 4.0; };
    const auto same = [](std::size_t) { return -2.25; };
    RadixSorter sorter;
    for (std::size_t n : {511, 512, 3000, 200000}) {
        int kind = 0;
        for (const std::function<double(std::size_t)>& make :
             std::vector<std::function<double(std::size_t)>>{spread, crowded, tied, same}) {
            std::vector<double> values(n);
            for (std::size_t i = 0; i < n; ++i)
                values[i] = make(i);
            std::vector<double> expected = values;
            std::stable_sort(expected.begin(), expected.end(), [&key](double a, double b) { return key(a) < key(b); });
            sorter.SortBySignedMagnitude(values);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(std::bit_cast<uint64_t>(values[i]), std::bit_cast<uint64_t>(expected[i]))
                    << "kind " << kind << " n = " << n << " i = " << i;
            ++kind;
        }
    }
}
