// The sorted order of a key over both paths of the sort (a comparison sort for small stores, a
// radix sort for larger ones), and the sorted pass that reads the store through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>

#include "data/AscendingOrder.h"
#include "data/InitialDataReader.h"
#include "data/NPARSortedIterator.h"
#include "data/NParMemoIterator.h"
#include "data/SortCache.h"
#include "planner/EngineFixtures.h"

using fixtures::kSysmis;
using fixtures::VectorSource;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Values that a sort by bit pattern could get wrong: both zeros, both NaN signs, infinities,
// the missing code (the lowest double), subnormals, ties and plain numbers of both signs.
std::vector<double> OddValues(std::size_t n, unsigned seed) {
    const double odd[] = {0.0, -0.0, kNan, -kNan, kInf, -kInf, kSysmis, 5e-324, -5e-324, 1.0, -1.0, 2.5};
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(std::size(odd)));
    std::normal_distribution<double> normal;
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) {
        const int k = pick(generator);
        values.push_back(k < static_cast<int>(std::size(odd)) ? odd[k] : std::round(normal(generator) * 100) / 100);
    }
    return values;
}

// What the order must be: NaN after all numbers, numbers ascending by <, ties in store order.
std::vector<uint32_t> Expected(const std::vector<double>& values) {
    std::vector<uint32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&values](uint32_t a, uint32_t b) {
        const bool nanA = std::isnan(values[a]), nanB = std::isnan(values[b]);
        if (nanA || nanB) return !nanA && nanB;
        return values[a] < values[b];
    });
    return order;
}

struct Store {
    MCVarList list;
    std::vector<int32_t> fields{0, 1};
    VectorSource source;
    std::unique_ptr<InitialDataReader> reader;
    NParMemoIterator memo;

    // Field 0 holds the values, field 1 a weight that must travel with them.
    Store(const std::vector<double>& values, const std::vector<double>& weights, bool listwise) {
        list.AddNewVar(fixtures::Continuous("x"));
        list.AddNewVar(fixtures::Continuous("w"));
        for (std::size_t i = 0; i < values.size(); ++i) source.Add({values[i], weights[i]});
        reader = std::make_unique<InitialDataReader>(&source, listwise, &fields, &list);
        EXPECT_TRUE(reader->Read().IsOK());
        memo.SetStore(reader.get());
    }
};

// Value sets that take the key-only sort down its different paths: odd values (both zeros, NaN
// of both signs, infinities, the missing code, subnormals, ties), the same without the values
// that share keys, few distinct whole numbers (buckets of equal keys), all equal (nothing to
// sort), neighbouring doubles (keys differing in the lowest bits only, so the deepest digits
// decide), magnitudes over hundreds of binary exponents, a large normal sample whose first
// buckets hold far more keys than the cache, and runs of ties around the insertion limit.
std::vector<std::pair<const char*, std::vector<double>>> OneFieldValueSets() {
    std::vector<std::pair<const char*, std::vector<double>>> sets;
    const std::vector<double> odd = OddValues(5000, 11);
    sets.emplace_back("odd", odd);
    std::vector<double> plain;
    for (double v : odd) {
        if (!std::isnan(v) && !(v == 0.0 && std::signbit(v))) plain.push_back(v);
    }
    sets.emplace_back("plain", plain);
    std::vector<double> whole, equal(5000, 7.0), neighbours, spread, normal;
    for (int i = 0; i < 5000; ++i) whole.push_back(static_cast<double>((i * 7919) % 10));
    sets.emplace_back("whole", whole);
    sets.emplace_back("equal", equal);
    double next = 1.0;
    for (int i = 0; i < 4000; ++i, next = std::nextafter(next, 2.0)) neighbours.push_back(i % 2 == 0 ? next : -next);
    std::mt19937 generator(5);
    std::shuffle(neighbours.begin(), neighbours.end(), generator);
    sets.emplace_back("neighbours", neighbours);
    std::uniform_real_distribution<double> exponent(-300.0, 300.0);
    for (int i = 0; i < 20000; ++i) spread.push_back((i % 3 == 0 ? -1.0 : 1.0) * std::pow(10.0, exponent(generator)));
    sets.emplace_back("spread", spread);
    std::normal_distribution<double> gauss;
    for (int i = 0; i < 600000; ++i) normal.push_back(std::round(gauss(generator) * 1e6) / 1e6);
    for (int i = 0; i < 600000; i += 997) normal[static_cast<std::size_t>(i)] = i % 2 == 0 ? -0.0 : kSysmis;
    sets.emplace_back("normal", normal);
    // Positive values crowded into one binary exponent, with a few spread over fifteen: the top
    // bits below the shared ones leave one bucket of nearly all keys, so the first scatter
    // counts the keys again by a digit reaching lower.
    std::vector<double> crowded;
    std::uniform_real_distribution<double> near(1000.0, 1001.0), far(2.0, 60000.0);
    for (int i = 0; i < 50000; ++i) crowded.push_back(i % 20 == 0 ? far(generator) : std::round(near(generator) * 1e4) / 1e4);
    sets.emplace_back("crowded", crowded);
    // Runs of equal whole numbers whose lengths lie around the longest bucket that is sorted by
    // insertion together with its neighbours: the runs at or below it are sorted as part of a
    // stretch of small buckets, the longer ones on their own in between.
    std::vector<double> runs;
    const int lengths[] = {1, 2, 31, 32, 33, 3, 64};
    for (int k = 1; k <= 1500; ++k) runs.insert(runs.end(), static_cast<std::size_t>(lengths[k % 7]), k);
    std::shuffle(runs.begin(), runs.end(), generator);
    sets.emplace_back("runs", runs);
    return sets;
}

// A store of `width` fields: `values` in field `keyField`, and in every other field k the
// record's number plus k, so that a row that came apart shows.
struct WideStore {
    MCVarList list;
    std::vector<int32_t> fields;
    VectorSource source;
    std::unique_ptr<InitialDataReader> reader;

    WideStore(const std::vector<double>& values, std::size_t width, std::size_t keyField) {
        for (std::size_t k = 0; k < width; ++k) {
            list.AddNewVar(fixtures::Continuous("f" + std::to_string(k)));
            fields.push_back(static_cast<int32_t>(k));
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::vector<double> row(width);
            for (std::size_t k = 0; k < width; ++k) row[k] = k == keyField ? values[i] : static_cast<double>(i + k);
            source.Add(std::move(row));
        }
        reader = std::make_unique<InitialDataReader>(&source, false, &fields, &list);
        EXPECT_TRUE(reader->Read().IsOK());
    }
};

}  // namespace

// Sizes below and above the switch to the radix sort, and across a block boundary of the store.
TEST(AscendingOrder, MatchesAStableComparisonSortOnOddValuesAtEverySize) {
    for (std::size_t n : {1u, 7u, 255u, 256u, 2049u, 20000u}) {
        const std::vector<double> values = OddValues(n, static_cast<unsigned>(n));
        Store store(values, std::vector<double>(n, 1.0), false);
        EXPECT_EQ(AscendingOrder(*store.reader, 0), Expected(values)) << n << " records";
    }
}

// Large stores: buckets far beyond the cache, sorted level by level, with long runs of ties
// (-0 and 0 among them, NaN of both signs) that must keep store order.
TEST(AscendingOrder, KeepsStoreOrderAmongManyTiesInALargeStore) {
    std::mt19937 generator(17);
    std::normal_distribution<double> normal;
    for (double scale : {10.0, 1e6}) {
        std::vector<double> values;
        for (int i = 0; i < 300000; ++i) {
            const double v = std::round(normal(generator) * scale) / scale;
            values.push_back(i % 101 == 0 ? (i % 2 == 0 ? kNan : -kNan) : i % 103 == 0 ? -0.0 : v);
        }
        Store store(values, std::vector<double>(values.size(), 1.0), false);
        EXPECT_EQ(AscendingOrder(*store.reader, 0), Expected(values)) << "values with " << scale << " steps per unit";
    }
}

TEST(AscendingOrder, OrdersFieldsBeyondTheFirstAndValuesDifferingOnlyInTheLowBits) {
    // Neighbouring doubles differ in the lowest digit only; a pass that skipped it would tie them.
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i) values.push_back(std::nextafter(1.0, 2.0 + (i % 2)) + (2999 - i) * 1e-15);
    Store store(std::vector<double>(values.size(), 0.0), values, false);
    EXPECT_EQ(AscendingOrder(*store.reader, 1), Expected(values));
}

// A keyed pass hands out the stored rows in key order, weights travelling with their values, and
// reads only the records that listwise deletion kept: from a copy of the rows (the first key
// sorted) or through the permutation (a key sorted after another).
TEST(NPARSortedIterator, HandsOutStoredRowsInKeyOrderWithTheirWeights) {
    const std::size_t n = 3000;
    std::vector<double> values = OddValues(n, 7);
    std::vector<double> weights(n);
    for (std::size_t i = 0; i < n; ++i) weights[i] = std::isnan(values[i]) ? 1.0 : static_cast<double>(i);
    for (int variant = 0; variant < 4; ++variant) {
        const bool listwise = variant % 2 == 1;
        const bool secondKey = variant >= 2;
        Store store(values, weights, listwise);
        std::vector<double> kept, keptWeights;
        for (std::size_t i = 0; i < n; ++i) {
            if (listwise && values[i] == kSysmis) continue;
            kept.push_back(values[i]);
            keptWeights.push_back(weights[i]);
        }
        ASSERT_EQ(store.reader->GetCount(), static_cast<int64_t>(kept.size()));
        SortCache cache(&store.memo, 2);
        if (secondKey) {
            cache.AddKey(1);
            ASSERT_NE(cache.Lookup(1), nullptr);
        }
        cache.AddKey(0);
        ASSERT_TRUE(cache.Build().IsOK());
        NPARSortedIterator* sorted = cache.Lookup(0);
        ASSERT_NE(sorted, nullptr);
        const std::vector<uint32_t> expected = Expected(kept);
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(sorted->Reset(), 0);
            std::size_t i = 0;
            for (; sorted->HasMore(); ++i) {
                const Record* record = sorted->Next();
                ASSERT_NE(record, nullptr);
                ASSERT_LT(i, expected.size());
                const uint32_t position = expected[i];
                EXPECT_EQ(record->Size(), 2u);
                EXPECT_EQ(std::bit_cast<uint64_t>((*record)[0]), std::bit_cast<uint64_t>(kept[position]));
                EXPECT_EQ((*record)[1], keptWeights[position]);
            }
            EXPECT_EQ(i, expected.size()) << (listwise ? "listwise" : "analysis by analysis") << (secondKey ? ", second key" : "");
            EXPECT_EQ(sorted->Next(), nullptr);
        }
    }
}

// A store of one field sorts its keys alone, and puts back the values that share a key (-0 and
// NaN) from a list; it must hand out the stored values, bit for bit, in the order of a stable
// comparison sort, for small stores and large ones.
TEST(SortedRows, OneFieldGivesTheStoredValuesInKeyOrderBitForBit) {
    for (const auto& [name, values] : OneFieldValueSets()) {
        for (std::size_t n : {std::size_t{1}, std::size_t{33}, std::size_t{100}, values.size()}) {
            const std::vector<double> part(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
            MCVarList list;
            list.AddNewVar(fixtures::Continuous("x"));
            std::vector<int32_t> fields{0};
            VectorSource source;
            for (double v : part) source.Add({v});
            InitialDataReader reader(&source, false, &fields, &list);
            ASSERT_TRUE(reader.Read().IsOK());
            const std::unique_ptr<double[]> rows = SortedRows(reader, 0);
            const std::vector<uint32_t> expected = Expected(part);
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(std::bit_cast<uint64_t>(rows[i]), std::bit_cast<uint64_t>(part[expected[i]]))
                    << i << " of " << n << " values, " << name;
            }
        }
    }
}

// A store of a few fields sorts its rows whole, a wider one gathers them through the sorted
// positions: either way every row comes out bit for bit, in the order of a stable comparison sort
// of its key field, wherever that field lies in the row.
TEST(SortedRows, SeveralFieldsGiveTheStoredRowsInKeyOrderBitForBit) {
    for (const auto& [name, values] : OneFieldValueSets()) {
        const std::vector<uint32_t> expected = Expected(values);
        for (std::size_t width = 2; width <= 7; ++width) {
            // The large sets at the narrowest and widest rows only, to keep the test quick.
            if (values.size() > 50000 && width != 2 && width != 7) continue;
            const std::size_t keyField = width % 2 == 0 ? 0 : width - 1;
            WideStore store(values, width, keyField);
            const std::unique_ptr<double[]> rows = SortedRows(*store.reader, static_cast<int32_t>(keyField));
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < values.size() && wrong < 3; ++i) {
                const std::size_t position = expected[i];
                for (std::size_t k = 0; k < width; ++k) {
                    const double want = k == keyField ? values[position] : static_cast<double>(position + k);
                    if (std::bit_cast<uint64_t>(rows[i * width + k]) == std::bit_cast<uint64_t>(want)) continue;
                    ADD_FAILURE() << name << ", " << width << " fields: row " << i << " field " << k << " is "
                                  << rows[i * width + k] << ", not " << want;
                    ++wrong;
                }
            }
        }
    }
}
