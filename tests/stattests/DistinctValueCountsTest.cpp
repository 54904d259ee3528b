#include "stattests/DistinctValueCounts.h"

#include "data/DescriptiveTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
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
                    counts.Expect(n);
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
            counts.Expect(n);  // the first reading as values come, or at the end when not told
        return counts;
    });
}

// Values handed over as a field of runs of rows, the rest of each row other data: runs whose rows
// stay (kept by the host, or in the planner's store) are read where they lie, the others copied,
// and some values come one at a time. One collection serves field after field, told of its count
// or not, so views left from a field before would show.
TEST(DistinctValueCountsTest, FieldsOfRunsCountAsTheirValues)
{
    constexpr std::size_t kWidth = 3;
    constexpr std::size_t kField = 1;
    DistinctValueCounts counts;
    DistinctValueCounts::SortRoom room;
    std::mt19937_64 random(5);
    uint64_t seed = 70;
    for (bool told : {false, true}) {
        for (std::size_t n : {0, 1, 7, 5000, 65536, 200000}) {
            const std::vector<Entry> entries = Sample(n, false, ++seed);
            std::vector<double> rows(n * kWidth, 12345.0);
            for (std::size_t i = 0; i < n; ++i)
                rows[i * kWidth + kField] = entries[i].value;
            if (told)
                counts.Expect(n);
            for (std::size_t at = 0, turn = 0; at < n; ++turn) {
                const std::size_t length = std::min<std::size_t>(n - at, 1 + random() % 5000);
                if (turn % 4 == 3) {
                    for (std::size_t i = at; i < at + length; ++i)
                        counts.Add(entries[i].value, 1);
                } else {
                    RecordRun run{rows.data() + at * kWidth, kWidth, length};
                    run.kept = turn % 4 == 1;
                    run.stored = turn % 4 == 2;
                    counts.AddField(run, kField);
                }
                at += length;
            }
            SCOPED_TRACE(::testing::Message() << "n " << n << (told ? " told" : ""));
            ExpectSame(Tally(entries), Read(counts, room));
            counts.ReleaseInto(room);
        }
    }
}

// Rows that neither the host keeps nor the store holds may change after the call: their values
// are copied, those of rows that stay are read when the values are sorted.
TEST(DistinctValueCountsTest, RowsThatMayChangeAreCopied)
{
    for (bool stays : {false, true}) {
        std::vector<double> rows = {1.0, 0.0, 2.0, 0.0, 2.0, 0.0};
        RecordRun run{rows.data(), 2, 3};
        run.stored = stays;
        DistinctValueCounts counts;
        counts.AddField(run, 0);
        if (!stays)
            rows = {7.0, 0.0, 7.0, 0.0, 7.0, 0.0};
        SCOPED_TRACE(stays ? "stays" : "may change");
        ExpectSame({{1, 1.0}, {2, 2.0}}, Read(counts));
    }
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
