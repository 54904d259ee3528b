#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "data/InitialDataReader.h"
#include "data/IntervalBins.h"
#include "data/MCCateUnivariateVariable.h"
#include "data/MCContUnivariateVariable.h"
#include "data/NParMemoIterator.h"
#include "data/SortCache.h"
#include "data/UnivariateResults.h"
#include "data/UnivariateStore.h"
#include "planner/EngineFixtures.h"

using fixtures::kSysmis;
using fixtures::VectorSource;

namespace {

// The descriptive pass over a small table: field 0 continuous "x", field 1 categorical "g"
// (3 categories), field 2 the weight when `weighted`.
class Described {
public:
    Described(std::vector<std::vector<double>> rows, bool weighted = false) : source_(std::move(rows)) {
        list_.AddNewVar(fixtures::Continuous("x"));
        list_.AddNewVar(fixtures::Numeric("g", 3));
        list_.AddNewVar(fixtures::Continuous("w"));
        if (weighted) list_.SetFreqWeightVariable(2);
        for (int32_t i = 0; i < 3; ++i) fields_.push_back(i);
        reader_ = std::make_unique<InitialDataReader>(&source_, false, &fields_, &list_);
        EXPECT_TRUE(reader_->Read().IsOK());
        memo_.SetStore(reader_.get());
        cache_ = std::make_unique<SortCache>(&memo_, 3);
        store_ = std::make_unique<UnivariateStore>(&memo_, &list_);
        store_->SetSortCache(cache_.get());
        if (weighted) store_->SetWeightIndex(2);
    }

    Described& Ask(int32_t field, std::initializer_list<int32_t> codes) {
        for (int32_t code : codes) store_->Request(field, code);
        return *this;
    }
    Described& Sort(int32_t field) {
        cache_->AddKey(field);
        EXPECT_TRUE(cache_->Build().IsOK());
        return *this;
    }
    // A sort cache that holds no field, so no sorted view can be built.
    Described& WithoutSortedViews() {
        cache_ = std::make_unique<SortCache>(&memo_, 0);
        store_->SetSortCache(cache_.get());
        return *this;
    }
    MCStatus Run() { return store_->Run(); }
    UnivariateResults Results() const { return UnivariateResults(store_.get()); }

private:
    VectorSource source_;
    MCVarList list_;
    std::vector<int32_t> fields_;
    std::unique_ptr<InitialDataReader> reader_;
    NParMemoIterator memo_;
    std::unique_ptr<SortCache> cache_;
    std::unique_ptr<UnivariateStore> store_;
};

}  // namespace

TEST(ContinuousDescriptives, OneRecordKeepsStandardDeviationZero) {
    Described d({{4.5, 0.0, 1.0}});
    ASSERT_TRUE(d.Ask(0, {6, 2, 3, 0, 1}).Run().IsOK());
    UnivariateResults r = d.Results();
    EXPECT_EQ(r.GetTotalN(0), 1);
    EXPECT_EQ(r.GetMean(0), 4.5);
    EXPECT_EQ(r.GetStdDev(0), 0.0);
    EXPECT_EQ(r.GetMinimum(0), 4.5);
    EXPECT_EQ(r.GetMaximum(0), 4.5);
}

TEST(ContinuousDescriptives, WeightedMomentsMatchTheDirectFormulaWithTruncatedWeights) {
    // Weights 1, 2.7 (counts 2), 3 and 0.4 (counts 0: the record adds nothing, and no NaN).
    Described d({{1.0, 0.0, 1.0}, {2.0, 0.0, 2.7}, {4.0, 0.0, 3.0}, {100.0, 0.0, 0.4}}, true);
    ASSERT_TRUE(d.Ask(0, {1, 2, 3}).Run().IsOK());
    UnivariateResults r = d.Results();
    const double mean = (1.0 + 2.0 * 2.0 + 4.0 * 3.0) / 6.0;
    const double squares = std::pow(1.0 - mean, 2) + 2.0 * std::pow(2.0 - mean, 2) + 3.0 * std::pow(4.0 - mean, 2);
    EXPECT_EQ(r.GetTotalN(0), 6);
    EXPECT_NEAR(r.GetMean(0), mean, 1e-14);
    EXPECT_NEAR(r.GetStdDev(0), std::sqrt(squares / 5.0), 1e-14);
    // The range is of the values seen, whatever their weight.
    EXPECT_EQ(r.GetMaximum(0), 100.0);
}

TEST(ContinuousDescriptives, ValuesNearTheLargestDoubleKeepFiniteMomentsAndIntervals) {
    // The squares of these values overflow; the moments are those of the same values scaled
    // down by 2^-900, scaled back up: exactly, since only powers of two separate them.
    const std::vector<std::vector<double>> cases = {
        {1.0, 2.0, 3.0, 4.0, 1.5e308},
        {1e308, 1.2e308, 1.7e308},
        {-1.7e308, 1.7e308 / 4.0, 1.0},
        {1e-300, 2e-300, 5e-300},  // squares that would underflow to 0
    };
    for (const auto& values : cases) {
        std::vector<std::vector<double>> rows, scaled;
        for (double v : values) {
            rows.push_back({v, 0.0, 1.0});
            scaled.push_back({std::ldexp(v, values[0] > 1e-200 || values[0] < 0 ? -900 : 900), 0.0, 1.0});
        }
        Described d(rows), s(scaled);
        ASSERT_TRUE(d.Ask(0, {1, 6}).Run().IsOK());
        ASSERT_TRUE(s.Ask(0, {1}).Run().IsOK());
        const int back = values[0] > 1e-200 || values[0] < 0 ? 900 : -900;
        UnivariateResults r = d.Results();
        EXPECT_TRUE(std::isfinite(r.GetStdDev(0)) && r.GetStdDev(0) > 0.0) << values.back();
        EXPECT_EQ(r.GetMean(0), std::ldexp(s.Results().GetMean(0), back)) << values.back();
        EXPECT_EQ(r.GetStdDev(0), std::ldexp(s.Results().GetStdDev(0), back)) << values.back();
        for (const auto& [count, mean] : r.GetIntervals(0)) EXPECT_TRUE(std::isfinite(mean)) << values.back();
    }
    // A spread beyond the largest double cannot be represented: it is not passed off as finite.
    Described wide({{-1.7e308, 0.0, 1.0}, {1.7e308, 0.0, 1.0}});
    ASSERT_TRUE(wide.Ask(0, {1, 6}).Run().IsOK());
    EXPECT_EQ(wide.Results().GetMean(0), 0.0);
    EXPECT_FALSE(std::isfinite(wide.Results().GetStdDev(0)));
    int64_t counted = 0;
    for (const auto& [count, mean] : wide.Results().GetIntervals(0)) counted += count;
    EXPECT_EQ(counted, 2);
}

TEST(ContinuousDescriptives, EqualValuesFallIntoTheFirstInterval) {
    Described d({{5.0, 0.0, 1.0}, {5.0, 1.0, 1.0}, {5.0, 2.0, 1.0}});
    ASSERT_TRUE(d.Ask(0, {6}).Run().IsOK());
    const IntervalList& intervals = d.Results().GetIntervals(0);
    ASSERT_EQ(intervals.size(), 400u);
    EXPECT_EQ(intervals[0], (std::pair<int64_t, double>{3, 5.0}));
    for (std::size_t i = 1; i < intervals.size(); ++i) EXPECT_EQ(intervals[i].first, 0) << i;
}

TEST(ContinuousDescriptives, ZerosAreCountedApartAndZeroIsABoundary) {
    Described d({{-2.0, 0.0, 1.0}, {0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}, {2.0, 0.0, 1.0}, {-1.0, 0.0, 1.0}});
    ASSERT_TRUE(d.Ask(0, {6}).Run().IsOK());
    const IntervalList& intervals = d.Results().GetIntervals(0);
    // 400 intervals, one more for the inserted 0 bound, and the trailing zero pair.
    ASSERT_EQ(intervals.size(), 402u);
    EXPECT_EQ(intervals.back(), (std::pair<int64_t, double>{2, 0.0}));
    int64_t counted = 0;
    for (std::size_t i = 0; i + 1 < intervals.size(); ++i) counted += intervals[i].first;
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(intervals[0], (std::pair<int64_t, double>{1, -2.0}));
}

TEST(ContinuousDescriptives, HingesAreTukeysAndFollowTheWeights) {
    std::vector<std::vector<double>> rows;
    for (int i = 10; i >= 1; --i) rows.push_back({static_cast<double>(i), 0.0, 1.0});
    Described plain(rows);
    ASSERT_TRUE(plain.Sort(0).Ask(0, {5}).Run().IsOK());
    UnivariateResults r = plain.Results();
    EXPECT_EQ(r.GetLowerHinge(0), 3.0);
    EXPECT_EQ(r.GetMedian(0), 5.5);
    EXPECT_EQ(r.GetUpperHinge(0), 8.0);

    Described weighted({{2.0, 0.0, 5.0}, {1.0, 0.0, 5.0}}, true);
    ASSERT_TRUE(weighted.Sort(0).Ask(0, {4}).Run().IsOK());
    UnivariateResults w = weighted.Results();
    EXPECT_EQ(w.GetLowerHinge(0), 1.0);
    EXPECT_EQ(w.GetMedian(0), 1.5);
    EXPECT_EQ(w.GetUpperHinge(0), 2.0);
}

// With the range known (asked with everything else) the hinges are reached by skipping the
// records between them; asked alone they come from the record-by-record walk, which is the
// reference: both must give the same doubles, bit for bit, over a table of awkward cases.
TEST(ContinuousDescriptives, HingesByJumpingMatchTheWalkThroughTheTracker) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::vector<std::vector<double>> rows;  // x, g, w
        bool weighted;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= 13; ++n) {
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < n; ++i) rows.push_back({static_cast<double>((i * 7) % n) - 3.0, 0.0, 1.0});
        cases.push_back({"distinct, N=" + std::to_string(n), rows, false});
        rows.push_back({kSysmis, 0.0, 1.0});
        rows.insert(rows.begin(), {kSysmis, 0.0, 1.0});
        cases.push_back({"distinct with missing, N=" + std::to_string(n), rows, false});
    }
    cases.push_back({"ties at the hinges", {{1, 0, 1}, {2, 0, 1}, {2, 0, 1}, {2, 0, 1}, {2, 0, 1}, {3, 0, 1}, {3, 0, 1}, {3, 0, 1}, {4, 0, 1}, {4, 0, 1}}, false});
    cases.push_back({"zeros, infinities, NaN", {{-0.0, 0, 1}, {0.0, 0, 1}, {-inf, 0, 1}, {kSysmis, 0, 1}, {inf, 0, 1}, {nan, 0, 1}, {-0.0, 0, 1}, {2.5, 0, 1}, {kSysmis, 0, 1}, {-inf, 0, 1}}, false});
    cases.push_back({"all missing", {{kSysmis, 0, 1}, {kSysmis, 0, 1}}, false});
    cases.push_back({"one weight covers every hinge", {{5, 0, 9}, {1, 0, 1}, {7, 0, 1}}, true});
    cases.push_back({"zero, fractional, missing and negative weights", {{1, 0, 2.7}, {2, 0, 0}, {3, 0, kSysmis}, {4, 0, 0.5}, {5, 0, 3}, {6, 0, -1}, {7, 0, 2}, {8, 0, 4}, {kSysmis, 0, 3}, {9, 0, 1}}, true});
    std::mt19937 generator(3);
    std::uniform_int_distribution<int> pick(0, 99);
    for (int n : {200, 1001}) {
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < n; ++i) {
            const int k = pick(generator);
            const double x = k < 5 ? kSysmis : k < 8 ? -0.0 : static_cast<double>(pick(generator) % 40);
            const double w = k % 17 == 0 ? kSysmis : static_cast<double>(pick(generator) % 4) + (k % 3) * 0.25;
            rows.push_back({x, 0.0, w});
        }
        cases.push_back({"random with ties, weighted, N=" + std::to_string(n), rows, true});
        cases.push_back({"random with ties, N=" + std::to_string(n), rows, false});
    }
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    for (const Case& c : cases) {
        Described walk(c.rows, c.weighted);
        ASSERT_TRUE(walk.Sort(0).Ask(0, {kStatHinges}).Run().IsOK()) << c.name;
        Described jump(c.rows, c.weighted);
        ASSERT_TRUE(jump.Sort(0).Ask(0, {kStatAll}).Run().IsOK()) << c.name;
        const UnivariateResults w = walk.Results(), j = jump.Results();
        EXPECT_EQ(bits(j.GetLowerHinge(0)), bits(w.GetLowerHinge(0))) << c.name << ": " << j.GetLowerHinge(0) << " " << w.GetLowerHinge(0);
        EXPECT_EQ(bits(j.GetMedian(0)), bits(w.GetMedian(0))) << c.name << ": " << j.GetMedian(0) << " " << w.GetMedian(0);
        EXPECT_EQ(bits(j.GetUpperHinge(0)), bits(w.GetUpperHinge(0))) << c.name << ": " << j.GetUpperHinge(0) << " " << w.GetUpperHinge(0);
    }
}

// With hinges asked as well, or with the field sorted for a test that reads it in order, the
// range is read from the sorted view and one pass fills moments and intervals together; without,
// two passes over the store find them. All must give the same doubles, bit for bit: a NaN met first or later, -0 and 0 in both orders at either end,
// infinities, missing values first, ties at the maximum, weights of every kind, huge values.
TEST(ContinuousDescriptives, RangeFromTheSortedViewGivesTheTwoPassResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    struct Case {
        std::string name;
        std::vector<double> x;
        std::vector<double> w;  // empty: unweighted
    };
    std::vector<Case> cases = {
        {"plain", {3, 1, 2, 5, 4}, {}},
        {"NaN first", {nan, 1, 2}, {}},
        {"NaN later", {1, nan, -2, 7}, {}},
        {"-0 then 0 at the minimum", {-0.0, 0.0, 3.0}, {}},
        {"0 then -0 at the minimum", {0.0, -0.0, 3.0}, {}},
        {"-0 then 0 at the maximum", {-2.0, -0.0, 0.0}, {}},
        {"0 then -0 at the maximum", {-2.0, 0.0, -0.0}, {}},
        {"infinities", {1, inf, -inf, 2, -inf}, {}},
        {"missing first and between", {kSysmis, kSysmis, 4, kSysmis, -1, 4, 4}, {}},
        {"only -inf besides NaN and missing", {-inf, kSysmis, nan, -inf}, {}},
        {"one value", {2.5}, {}},
        {"near the largest double", {big, -big / 2, big / 3, -0.0}, {}},
        {"weights", {1, 2, 3, 4, 5, 6}, {2, 0, kSysmis, -1, 2.5, 1}},
        {"weighted, missing first", {kSysmis, 9, -9, 0.0, 9}, {1, 1, 3, 2, 1}},
    };
    std::mt19937 generator(9);
    std::normal_distribution<double> normal;
    Case large{"random with ties and zeros", {}, {}};
    for (int i = 0; i < 3000; ++i) large.x.push_back(i % 50 == 0 ? (i % 100 == 0 ? -0.0 : kSysmis) : std::round(normal(generator) * 20) / 4);
    cases.push_back(large);
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    for (const Case& c : cases) {
        std::vector<std::vector<double>> rows;
        for (std::size_t i = 0; i < c.x.size(); ++i) rows.push_back({c.x[i], 0.0, c.w.empty() ? 1.0 : c.w[i]});
        Described twoPasses(rows, !c.w.empty());
        ASSERT_TRUE(twoPasses.Ask(0, {kStatMeanStdDev, kStatIntervals}).Run().IsOK()) << c.name;
        Described withHinges(rows, !c.w.empty());
        ASSERT_TRUE(withHinges.Sort(0).Ask(0, {kStatAll}).Run().IsOK()) << c.name;
        Described keyed(rows, !c.w.empty());
        ASSERT_TRUE(keyed.Sort(0).Ask(0, {kStatMeanStdDev, kStatIntervals}).Run().IsOK()) << c.name;
        const UnivariateResults a = twoPasses.Results();
        for (const auto& [route, b] : {std::pair{"hinges", withHinges.Results()}, std::pair{"sort key", keyed.Results()}}) {
            const std::string where = c.name + " (" + route + ")";
            EXPECT_EQ(b.GetTotalN(0), a.GetTotalN(0)) << where;
            EXPECT_EQ(bits(b.GetMinimum(0)), bits(a.GetMinimum(0))) << where << ": " << b.GetMinimum(0) << " " << a.GetMinimum(0);
            EXPECT_EQ(bits(b.GetMaximum(0)), bits(a.GetMaximum(0))) << where << ": " << b.GetMaximum(0) << " " << a.GetMaximum(0);
            EXPECT_EQ(bits(b.GetMean(0)), bits(a.GetMean(0))) << where;
            EXPECT_EQ(bits(b.GetStdDev(0)), bits(a.GetStdDev(0))) << where;
            const IntervalList& x = a.GetIntervals(0);
            const IntervalList& y = b.GetIntervals(0);
            ASSERT_EQ(y.size(), x.size()) << where;
            for (std::size_t i = 0; i < x.size(); ++i) {
                EXPECT_EQ(y[i].first, x[i].first) << where << ", interval " << i;
                EXPECT_EQ(bits(y[i].second), bits(x[i].second)) << where << ", interval " << i;
            }
        }
    }
}

TEST(ContinuousDescriptives, HingesWithoutASortedViewEndThePassWith220005) {
    Described d({{1.0, 0.0, 1.0}, {2.0, 0.0, 1.0}});
    d.WithoutSortedViews().Ask(0, {5});
    EXPECT_EQ(d.Run().GetErrorCode(), 220005);
    EXPECT_TRUE(MCMV::IsMissing(d.Results().GetMedian(0)));
}

TEST(CategoricalDescriptives, CountsLargestCountAndMedianCategory) {
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 5; ++i) rows.push_back({0.0, 0.0, 1.0});
    for (int i = 0; i < 9; ++i) rows.push_back({0.0, 1.0, 1.0});
    for (int i = 0; i < 9; ++i) rows.push_back({0.0, 2.0, 1.0});
    rows.push_back({0.0, -1.0, 1.0});  // missing: not counted
    Described d(rows);
    ASSERT_TRUE(d.Ask(1, {9}).Run().IsOK());
    UnivariateResults r = d.Results();
    EXPECT_EQ(r.GetTotalN(1), 23);
    EXPECT_EQ(r.GetMaxCount(1), 9);
    EXPECT_EQ(r.GetMedianCategory(1), 1);
    CategoryCounts counts;
    ASSERT_TRUE(r.GetCategoryCounts(1, counts));
    EXPECT_EQ(counts, (CategoryCounts{{0, 5}, {1, 9}, {2, 9}}));
}

TEST(CategoricalDescriptives, WeightedCountsHoldSumsBeyond32Bits) {
    Described d({{0.0, 0.0, 2147483647.0}, {0.0, 0.0, 2147483647.0}, {0.0, 2.0, 2.7}}, true);
    ASSERT_TRUE(d.Ask(1, {8}).Run().IsOK());
    CategoryCounts counts;
    ASSERT_TRUE(d.Results().GetCategoryCounts(1, counts));
    EXPECT_EQ(counts[0], 2 * 2147483647LL);
    EXPECT_EQ(counts[2], 2);
    EXPECT_EQ(d.Results().GetTotalN(1), 2 * 2147483647LL + 2);
}

TEST(UnivariateResults, AnswersNoneForFieldsWithoutOrOfTheOtherKind) {
    Described d({{1.0, 0.0, 1.0}});
    d.Ask(0, {1}).Ask(1, {8});
    ASSERT_TRUE(d.Run().IsOK());
    UnivariateResults r = d.Results();
    EXPECT_EQ(r.GetTotalN(2), -1);
    EXPECT_EQ(r.GetCategoryCount(0), -1);
    EXPECT_EQ(r.GetMaxCount(0), -1);
    EXPECT_EQ(r.GetMedianCategory(0), -1);
    CategoryCounts counts{{7, 7}};
    EXPECT_FALSE(r.GetCategoryCounts(0, counts));
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_TRUE(MCMV::IsMissing(r.GetMean(1)));
    EXPECT_TRUE(MCMV::IsMissing(r.GetStdDev(2)));
    EXPECT_TRUE(r.GetIntervals(1).empty());
    EXPECT_EQ(r.GetCategoryCount(1), 3);
}

// The interval of a value is found by arithmetic on the steps; it must be the one a binary
// search finds, on the bounds themselves, their neighbouring doubles and values in between,
// over ranges with and without an inserted 0 bound, tiny steps on large values and huge ranges.
TEST(IntervalBins, ArithmeticPlacementAgreesWithBinarySearch) {
    const std::pair<double, double> ranges[] = {
        {-2.0, 2.0}, {-5.0, -1.0}, {0.1, 0.3}, {1e15, 1e15 + 3.0}, {-1e308, 1e308},
        {5e-324, 1e-320}, {-3.0, 0.0}, {0.0, 7.0}, {4.0, 4.0}, {-1.7976931348623157e308, 0.5}};
    for (const auto& [lo, hi] : ranges) {
        IntervalBins bins;
        bins.Prepare(lo, hi);
        const std::vector<double>& bounds = bins.Bounds();
        std::vector<double> probes{lo, hi, std::nextafter(lo, -INFINITY), std::nextafter(hi, INFINITY)};
        for (double b : bounds) {
            probes.push_back(b);
            probes.push_back(std::nextafter(b, -INFINITY));
            probes.push_back(std::nextafter(b, INFINITY));
        }
        for (int k = 0; k <= 4000; ++k) probes.push_back(lo + (hi - lo) * (k / 4000.0));
        for (double x : probes) {
            const auto expected = static_cast<std::size_t>(std::lower_bound(bounds.begin(), bounds.end(), x) - bounds.begin());
            ASSERT_EQ(bins.Locate(x), expected) << "range [" << lo << ", " << hi << "], x = " << x;
        }
    }
}

namespace {

// Field 0 continuous, field 1 a category index, field 2 a weight; stored as the engine stores
// them, listwise deletion of missing values in fields 0 and 1 when asked.
struct ThreeFieldStore {
    MCVarList list;
    std::vector<int32_t> fields{0, 1, 2};
    VectorSource source;
    std::unique_ptr<InitialDataReader> reader;

    ThreeFieldStore(const std::vector<std::vector<double>>& rows, bool weighted, bool listwise) : source(rows) {
        list.AddNewVar(fixtures::Continuous("x"));
        list.AddNewVar(fixtures::Numeric("g", 3));
        list.AddNewVar(fixtures::Continuous("w"));
        if (weighted) list.SetFreqWeightVariable(2);
        std::vector<int32_t> deleting{0, 1};
        reader = std::make_unique<InitialDataReader>(&source, listwise, listwise ? &deleting : &fields, &list);
        EXPECT_TRUE(reader->Read().IsOK());
    }
};

// Both passes of an accumulator: by the kind's own store pass, or record by record through
// AddRecord (the interface's default store pass).
template <class Accumulator>
void Describe(Accumulator& accumulator, const InitialDataReader& store, bool recordByRecord) {
    while (accumulator.IsActive()) {
        const MCStatus added = recordByRecord ? accumulator.MCUnivariateVariable::AddStore(store) : accumulator.AddStore(store);
        ASSERT_TRUE(added.IsOK());
        ASSERT_TRUE(accumulator.EndPass().IsOK());
    }
}

// Rows of awkward values: NaN, -0 and 0, infinities, the missing code in either field, stray and
// negative category indices, and weights of 1 and above, fractions, 0, negative and missing.
std::vector<std::vector<double>> AwkwardRows(bool withNonFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double xs[] = {0.25, -0.0, 0.0, 3.5, kSysmis, -7.125, 1e6, 2.0, 2.0, withNonFinite ? nan : 5.0, withNonFinite ? inf : 6.0};
    const double gs[] = {0, 1, 2, -1, 5, 2, 1, -3, 0};
    const double ws[] = {1, 1, 2, 1, 2.7, 0, 1, -1, kSysmis, 3, 1, 0.4};
    std::vector<std::vector<double>> rows;
    for (std::size_t i = 0; i < 400; ++i)
        rows.push_back({xs[(i * 7) % std::size(xs)] + static_cast<double>(i % 13) / 8.0, gs[(i * 5) % std::size(gs)], ws[(i * 3) % std::size(ws)]});
    return rows;
}

}  // namespace

// A categorical field's store pass reads its column in a tight loop; it must count what AddRecord
// counts on each record that is not missing, stray indices and every kind of weight included.
TEST(CategoricalDescriptives, TheStorePassCountsWhatRecordByRecordCounts) {
    for (const bool weighted : {false, true}) {
        for (const bool listwise : {false, true}) {
            ThreeFieldStore store(AwkwardRows(false), weighted, listwise);
            MCCateUnivariateVariable byStore(3, 1, weighted ? 2 : -1), byRecord(3, 1, weighted ? 2 : -1);
            for (auto* accumulator : {&byStore, &byRecord}) accumulator->RequestStatistic(kStatAll);
            Describe(byStore, *store.reader, false);
            Describe(byRecord, *store.reader, true);
            const std::string where = std::string(weighted ? "weighted" : "unweighted") + (listwise ? ", listwise" : "");
            EXPECT_EQ(byStore.GetCounts(), byRecord.GetCounts()) << where;
            EXPECT_EQ(byStore.GetTotalN(), byRecord.GetTotalN()) << where;
            EXPECT_EQ(byStore.GetMaxCount(), byRecord.GetMaxCount()) << where;
            EXPECT_EQ(byStore.GetMedianCategory(), byRecord.GetMedianCategory()) << where;
            EXPECT_GT(byStore.GetCounts().count(5), 0u) << where << ": a stray index is counted apart";
        }
    }
}

namespace {

// Two accumulators' passes in one loop, each finishing its passes as it goes (one may want
// the intervals' pass when the other is done).
void DescribeTogether(MCContUnivariateVariable& first, MCContUnivariateVariable& second, const InitialDataReader& store) {
    while (first.IsActive() || second.IsActive()) {
        if (first.IsActive() && second.IsActive()) {
            ASSERT_TRUE(MCContUnivariateVariable::AddStoreTogether(first, second, store).IsOK());
        } else {
            ASSERT_TRUE((first.IsActive() ? first : second).AddStore(store).IsOK());
        }
        for (auto* accumulator : {&first, &second}) {
            if (accumulator->IsActive()) {
                ASSERT_TRUE(accumulator->EndPass().IsOK());
            }
        }
    }
}

}  // namespace

// The continuous accumulator fed record by record (as the two-sample tests feed each group's
// distribution) must give the bits of its store pass, and so must its pass run in one loop with
// another field's: moments, range and intervals. The partner (the weight field described as a
// continuous field, with fewer statistics asked) must match its own lone pass too.
// A NaN result is told by being NaN: its sign follows the operand order that the compiler picks
// for an addition, and no document shows it (a non-finite number is written missing).
TEST(ContinuousDescriptives, RecordByRecordAndJointPassesGiveTheBitsOfTheStorePass) {
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(std::isnan(v) ? std::numeric_limits<double>::quiet_NaN() : v); };
    const auto expectSame = [&bits](const MCContUnivariateVariable& got, const MCContUnivariateVariable& want, const std::string& where) {
        EXPECT_EQ(got.GetTotalN(), want.GetTotalN()) << where;
        EXPECT_EQ(bits(got.GetMean()), bits(want.GetMean())) << where;
        EXPECT_EQ(bits(got.GetStdDev()), bits(want.GetStdDev())) << where;
        EXPECT_EQ(bits(got.GetMinimum()), bits(want.GetMinimum())) << where;
        EXPECT_EQ(bits(got.GetMaximum()), bits(want.GetMaximum())) << where;
        ASSERT_EQ(got.GetIntervals().size(), want.GetIntervals().size()) << where;
        for (std::size_t i = 0; i < want.GetIntervals().size(); ++i) {
            EXPECT_EQ(got.GetIntervals()[i].first, want.GetIntervals()[i].first) << where << ", interval " << i;
            EXPECT_EQ(bits(got.GetIntervals()[i].second), bits(want.GetIntervals()[i].second)) << where << ", interval " << i;
        }
    };
    for (const bool withNonFinite : {false, true}) {
        for (const bool weighted : {false, true}) {
            ThreeFieldStore store(AwkwardRows(withNonFinite), weighted, false);
            const int32_t weight = weighted ? 2 : -1;
            MCContUnivariateVariable byStore(0, weight), byRecord(0, weight), together(0, weight);
            for (auto* accumulator : {&byStore, &byRecord, &together}) {
                accumulator->RequestStatistic(kStatMeanStdDev);
                accumulator->RequestStatistic(kStatIntervals);
            }
            MCContUnivariateVariable partner(2, weight), partnerAlone(2, weight);
            for (auto* accumulator : {&partner, &partnerAlone}) accumulator->RequestStatistic(kStatMeanStdDev);
            Describe(byStore, *store.reader, false);
            Describe(byRecord, *store.reader, true);
            Describe(partnerAlone, *store.reader, false);
            DescribeTogether(together, partner, *store.reader);
            const std::string where = std::string(weighted ? "weighted" : "unweighted") + (withNonFinite ? ", NaN and inf" : "");
            expectSame(byRecord, byStore, where + ", record by record");
            expectSame(together, byStore, where + ", in one loop with another field");
            expectSame(partner, partnerAlone, where + ", the other field");
            EXPECT_FALSE(byStore.GetIntervals().empty()) << where;
        }
    }
}

// The running means follow m += (x - m) * w / W and S += (x - m)^2 * w * W0 / W in record
// order, each product and quotient rounded in that order; this is the reference, written out
// here, for the moments (values in [1, 2), where the scaling is by 2^0) and for each interval.
// Later records damp the rounding of early ones, so every short prefix is compared.
TEST(ContinuousDescriptives, RunningMeansRoundAsTheWrittenFormula) {
    std::mt19937 generator(23);
    std::uniform_real_distribution<double> value(1.0, 2.0);
    std::uniform_int_distribution<int> weight(0, 3);
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 60; ++i) rows.push_back({value(generator), 0.0, static_cast<double>(i % 3 == 0 ? weight(generator) : 1)});
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    for (std::size_t n = 2; n <= rows.size(); ++n) {
        const std::vector<std::vector<double>> prefix(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(n));
        ThreeFieldStore store(prefix, true, false);
        MCContUnivariateVariable moments(0, 2);
        moments.RequestStatistic(kStatMeanStdDev);
        moments.RequestStatistic(kStatIntervals);
        Describe(moments, *store.reader, false);

        double mean = 0.0, squares = 0.0;
        int64_t total = 0;
        IntervalBins reference;
        reference.Prepare(moments.GetMinimum(), moments.GetMaximum());
        const std::vector<double>& bounds = reference.Bounds();
        IntervalList intervals(bounds.size(), {0, 0.0});
        for (const std::vector<double>& row : prefix) {
            const double x = row[0];
            const auto w = static_cast<int64_t>(row[2]);
            if (w == 0) continue;
            const int64_t before = total;
            total += w;
            const double delta = x - mean;
            mean += delta * static_cast<double>(w) / static_cast<double>(total);
            squares += delta * delta * static_cast<double>(w) * static_cast<double>(before) / static_cast<double>(total);
            auto& [count, average] = intervals[static_cast<std::size_t>(std::lower_bound(bounds.begin(), bounds.end(), x) - bounds.begin())];
            count += w;
            average += (x - average) * static_cast<double>(w) / static_cast<double>(count);
        }
        EXPECT_EQ(moments.GetTotalN(), total) << n << " records";
        EXPECT_EQ(bits(moments.GetMean()), bits(mean)) << n << " records";
        EXPECT_EQ(bits(moments.GetStdDev()), bits(std::sqrt(squares / static_cast<double>(total - 1)))) << n << " records";
        ASSERT_EQ(moments.GetIntervals().size(), intervals.size()) << n << " records";
        for (std::size_t i = 0; i < intervals.size(); ++i) {
            EXPECT_EQ(moments.GetIntervals()[i].first, intervals[i].first) << n << " records, interval " << i;
            EXPECT_EQ(bits(moments.GetIntervals()[i].second), bits(intervals[i].second)) << n << " records, interval " << i;
        }
    }
}
