#include "stattests/DistinctValueCounts.h"

#include "data/DescriptiveTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

struct Entry {
    double value;
    int64_t weight;
};

// An independent tally: a map under the usual order, where -0 and 0 are one key; that entry is
// written -0 whenever a -0 was among its values. NaN equals nothing: each is an entry of its own,
// after the largest value, in the order given.
IntervalList Tally(const std::vector<Entry>& entries)
{
    std::map<double, int64_t> counts;
    bool negativeZero = false;
    IntervalList nans;
    for (const Entry& e : entries) {
        if (std::isnan(e.value)) {
            nans.emplace_back(e.weight, e.value);
            continue;
        }
        counts[e.value] += e.weight;
        negativeZero = negativeZero || (e.value == 0.0 && std::signbit(e.value));
    }
    IntervalList list;
    for (const auto& [value, weight] : counts)
        list.emplace_back(weight, value == 0.0 && negativeZero ? -0.0 : value);
    list.insert(list.end(), nans.begin(), nans.end());
    return list;
}

// Every entry the counts give after Finish, with room that fields before left.
IntervalList Read(DistinctValueCounts& counts, DistinctValueCounts::SortRoom& room)
{
    counts.Finish(room);
    IntervalList list;
    int64_t count = 0;
    double value = 0.0;
    while (counts.Next(count, value))
        list.emplace_back(count, value);
    return list;
}

IntervalList Read(DistinctValueCounts& counts)
{
    DistinctValueCounts::SortRoom room;
    return Read(counts, room);
}

std::vector<Entry> Sample(std::size_t n, bool weighted, uint64_t seed)
{
    const double specials[] = {0.0, -0.0, DBL_MIN / 8, -DBL_MAX, DBL_MAX, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1.0, -1.0,
                               std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(0.0, 100.0);
    std::uniform_int_distribution<int64_t> weight(1, 2147483647);
    std::vector<Entry> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        double v = i % 5 == 0 ? specials[(i / 5) % std::size(specials)] : normal(random);
        if (weighted && std::isnan(v))
            v = 2.0;  // the weighted sort orders by comparison below 512 entries, where NaN has no place
        if (i % 3 == 0 && !std::isnan(v))
            v = std::round(v / 10.0);  // long runs of equal values
        entries[i] = {v, weighted ? weight(random) : 1};
    }
    return entries;
}

void ExpectSame(const IntervalList& expected, const IntervalList& got)
{
    ASSERT_EQ(expected.size(), got.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, got[i].first) << "entry " << i;
        EXPECT_EQ(std::signbit(expected[i].second), std::signbit(got[i].second)) << "entry " << i;
        if (std::isnan(expected[i].second))
            EXPECT_TRUE(std::isnan(got[i].second)) << "entry " << i;
        else
            EXPECT_EQ(expected[i].second, got[i].second) << "entry " << i;
    }
}

// Sizes on both sides of the sorts' switch to a comparison sort, with and without weights (up
// to the largest weight a record may carry), over infinities, subnormals, NaN, -0 beside 0 and ties;
// with the count told first, large collections take the sort's first reading as values come.
TEST(DistinctValueCountsTest, SameAsAnIndependentTally)
{
    for (bool told : {false, true}) {
        for (bool weighted : {false, true}) {
            for (std::size_t n : {0, 1, 2, 7, 511, 512, 5000, 65535, 65536, 200000}) {
                const std::vector<Entry> entries = Sample(n, weighted, n + (weighted ? 1 : 0));
                DistinctValueCounts counts(weighted);
                if (told)
                    counts.Reserve(n);
                for (const Entry& e : entries)
                    counts.Add(e.value, e.weight);
                SCOPED_TRACE(::testing::Message() << "n " << n << (weighted ? " weighted" : "") << (told ? " told" : ""));
                ExpectSame(Tally(entries), Read(counts));
            }
        }
    }
}

// Fields of the given sizes counted one after another, each sorting into the room the one before
// left: `collection(n)` gives the collection for a field of n values.
template <class Collection>
void ExpectFieldsInTurnCountAsAlone(std::initializer_list<std::size_t> sizes, uint64_t seed, Collection collection)
{
    DistinctValueCounts::SortRoom room;
    for (std::size_t n : sizes) {
        const std::vector<Entry> entries = Sample(n, false, ++seed);
        DistinctValueCounts& counts = collection(n);
        for (const Entry& e : entries)
            counts.Add(e.value, e.weight);
        SCOPED_TRACE(::testing::Message() << "n " << n);
        ExpectSame(Tally(entries), Read(counts, room));
        counts.ReleaseInto(room);
    }
}

// Fields finished one after another sort into the room the one before left, larger or smaller
// than they need; what the room held before must not show.
TEST(DistinctValueCountsTest, FieldsSharingSortRoomCountAsAlone)
{
    std::optional<DistinctValueCounts> counts;
    ExpectFieldsInTurnCountAsAlone({200000, 5000, 8000, 70000, 600, 300000, 1, 300000}, 40,
                                   [&counts](std::size_t) -> DistinctValueCounts& { return counts.emplace(); });
}

// One collection used for field after field: what it counted before it was finished must not
// show in what it counts next.
TEST(DistinctValueCountsTest, CollectionUsedAgainCountsOnlyTheNewValues)
{
    DistinctValueCounts counts;
    ExpectFieldsInTurnCountAsAlone({200000, 5000, 300000, 600, 70000}, 90, [&counts](std::size_t n) -> DistinctValueCounts& {
        if (n != 300000)
            counts.Reserve(n);  // the first reading as values come, or at the end when not told
        return counts;
    });
}

// Zeros alone: one entry, -0 if any zero was negative, whichever came first.
TEST(DistinctValueCountsTest, ZerosOfBothSignsAreOneValue)
{
    struct Case {
        std::vector<double> values;
        bool negative;
    };
    const Case cases[] = {{{0.0, 0.0}, false}, {{-0.0, -0.0}, true}, {{0.0, -0.0}, true}, {{-0.0, 0.0, 0.0}, true}};
    for (const Case& c : cases) {
        DistinctValueCounts counts;
        for (double v : c.values)
            counts.Add(v, 1);
        const IntervalList list = Read(counts);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].first, static_cast<int64_t>(c.values.size()));
        EXPECT_EQ(std::signbit(list[0].second), c.negative);
    }
}

}  // namespace
