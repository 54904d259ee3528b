#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include "algcore/Record.h"
#include "data/DescriptiveTypes.h"
#include "data/MCContUnivariateVariable.h"
#include "stattests/GroupIntervals.h"

namespace {

// Rows of (value, weight).
using Rows = std::vector<std::vector<double>>;

// Both passes over the rows, as a two-sample test feeds one group.
template <class Accumulator>
IntervalList TwoPasses(Accumulator& accumulator, const Rows& rows) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::vector<double>& row : rows) {
            const Record record(row.data(), row.size());
            if constexpr (std::is_same_v<Accumulator, GroupIntervals>) {
                accumulator.Add(record);
            } else {
                accumulator.AddRecord(&record);
            }
        }
        accumulator.EndPass();
    }
    if constexpr (std::is_same_v<Accumulator, GroupIntervals>) {
        return accumulator.Intervals();
    } else {
        return accumulator.GetIntervals();
    }
}

}  // namespace

// A group's intervals are those the descriptive accumulator of a continuous field gives when
// asked for its intervals alone, to the bit: range rule, bins, the zero entry, weights.
TEST(GroupIntervals, EqualTheDescriptiveIntervalsOfTheSameRecords) {
    const double huge = std::numeric_limits<double>::max() / 2.0;
    const Rows cases[] = {
        {{1.5, 1}, {-0.0, 1}, {0.0, 2}, {2.25, 1}, {2.25, 3}, {-3.0, 1}, {7.0, 1}},
        {{0.0, 1}, {-0.0, 1}},  // a range of zeros only
        {{4.0, 1}},
        {{-huge, 1}, {huge, 1}, {1.0, 1}, {0.0, 1}},  // a range wider than the largest double
        {{0.1, 2.7}, {0.2, 0.4}, {0.3, 1.0}, {0.3, 5.9}},  // weights truncated, one to 0
        {},
    };
    for (int weighted = 0; weighted < 2; ++weighted) {
        for (const Rows& rows : cases) {
            const int32_t weightIndex = weighted ? 1 : -1;
            GroupIntervals group(0, weightIndex);
            MCContUnivariateVariable descriptive(0, weightIndex);
            descriptive.RequestStatistic(kStatIntervals);
            const IntervalList expected = TwoPasses(descriptive, rows);
            const IntervalList actual = TwoPasses(group, rows);
            if (!rows.empty()) {
                EXPECT_FALSE(expected.empty());
            }
            ASSERT_EQ(actual.size(), expected.size()) << weighted << " " << rows.size();
            for (std::size_t i = 0; i < actual.size(); ++i) {
                EXPECT_EQ(actual[i].first, expected[i].first) << i;
                // Bit for bit, so that -0 and 0 differ.
                EXPECT_EQ(std::signbit(actual[i].second), std::signbit(expected[i].second)) << i;
                EXPECT_EQ(actual[i].second, expected[i].second) << i;
            }
        }
    }
}
