/*
 * Checks that ValueGroups closes the same groups of equal values, whichever way the values go in.
 * The Groups helper feeds a sorted column either one Add at a time or in runs through
 * AddUnitWeights, optionally strided. It records each onClose call (value, cumulative count, group
 * size) and calls Finish to close the last group. The test requires the run-wise and strided feeds
 * to match the one-at-a-time feed exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "stattests/ValueGroups.h"

namespace {

// One closed group as the callback reports it; equality lets every NaN match and keeps -0 apart
// from 0.
struct Closed {
    double value;
    int64_t cumulative;
    int64_t size;

    bool operator==(const Closed& other) const {
        // NaN groups compare by their bits' kind, -0 and 0 apart.
        const bool sameValue = (std::isnan(value) && std::isnan(other.value)) ||
                               (value == other.value && std::signbit(value) == std::signbit(other.value));
        return sameValue && cumulative == other.cumulative && size == other.size;
    }
};

std::ostream& operator<<(std::ostream& out, const Closed& c) {
    return out << "(" << c.value << ", " << c.cumulative << ", " << c.size << ")";
}

// Every group closed, the last by Finish, after the values went in as `runs` (sizes) of a
// column `stride` wide, or one Add each when `runs` is empty.
std::vector<Closed> Groups(const std::vector<double>& values, int64_t total, const std::vector<std::size_t>& runs,
                           std::size_t stride = 1) {
    // Filler -7.0 fills the slots between strided values, so a reader that ignored the stride
    // would see wrong values; stride 1 leaves just the values.
    std::vector<double> column(values.size() * stride, -7.0);
    for (std::size_t i = 0; i < values.size(); ++i) column[i * stride] = values[i];
    ValueGroups groups(total);
    std::vector<Closed> closed;
    const auto onClose = [&closed](double v, int64_t c, int64_t g) { closed.push_back({v, c, g}); };
    if (runs.empty()) {
        for (double x : values) groups.Add(x, 1, onClose);
    } else {
        std::size_t at = 0;
        for (std::size_t size : runs) {
            // at advances by each run size, so the run sizes must add up to the value count, as
            // every case does, for example 3 + 1 + 4 = 8.
            groups.AddUnitWeights(column.data() + at * stride, stride, size, onClose);
            at += size;
        }
    }
    groups.Finish(onClose);
    return closed;
}

}  // namespace

// Values handed over a run at a time close the groups that Add closes value by value.
TEST(ValueGroups, RunsOfUnitWeightsCloseTheGroupsOfOneValueAtATime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> many;
    // Integer division gives values 0 to 42, each many times, so the sorted list is long runs of
    // ties.
    for (int i = 0; i < 1000; ++i) many.push_back(static_cast<double>((i * 37) % 300 / 7));
    std::sort(many.begin(), many.end());
    struct Case {
        std::string name;
        std::vector<double> values;
        int64_t total;
        std::vector<std::size_t> runs;
    };
    const std::vector<Case> cases = {
        {"ties across runs", {1, 1, 2, 2, 2, 3, 4, 4}, 8, {3, 1, 4}},
        {"-0 beside 0", {-1, -0.0, 0, 0, -0.0, 5}, 6, {2, 4}},
        {"NaN first and last", {nan, nan, 1, 1, nan}, 5, {5}},
        {"one run of one group", {2, 2, 2}, 3, {3}},
        {"more values than the sample size", {1, 1, 1, 1, 2}, 3, {2, 3}},
        {"blocks of the run", many, 1000, {1000}},
        {"runs across blocks", many, 1000, {255, 2, 600, 143}},
    };
    for (const Case& c : cases) {
        const std::vector<Closed> expected = Groups(c.values, c.total, {});
        // The reference must close at least one group, so the comparison is never empty against
        // empty.
        ASSERT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(Groups(c.values, c.total, c.runs), expected) << c.name;
        EXPECT_EQ(Groups(c.values, c.total, c.runs, 3), expected) << c.name << ", stride 3";
    }
}
