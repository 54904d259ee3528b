#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "stattests/KSmirnowLillieforsWilcoxonFixture.h"
#include "algcore/MCMV.h"
#include "data/NPARSortedIterator.h"
#include "output/ResultTables.h"
#include "stattests/NPARRank.h"
#include "stattests/SortedSignedRanks.h"
#include "stattests/TieRule.h"
#include "stattests/SignedDifferences.h"
#include "stattests/SignedRankStatistic.h"

namespace {

using one_sample::Entry;
using one_sample::Messages;
using one_sample::Number;
using one_sample::PlannedRun;
using one_sample::Value;

MCSettings Against(double testValue)
{
    MCSettings entry = Entry("x");
    entry.AddSetting("userSpecifyTestValue", true);
    entry.AddSetting("testValue", testValue);
    return entry;
}

// The general ranking, one value at a time, of differences sorted by magnitude: the reference
// for the sums made without it. Also gives the tie correction it adds up.
SignedRankResult RankedOneByOne(std::vector<std::pair<double, double>> differences, double n, double* tieSum)
{
    std::stable_sort(differences.begin(), differences.end(),
                     [](const auto& a, const auto& b) { return std::fabs(a.first) < std::fabs(b.first); });
    NPARRank ranker(false);
    for (const auto& [d, w] : differences)
        ranker.AddValue(std::fabs(d), w, d > 0.0 ? 1.0 : -1.0);
    ranker.CloseTieGroup();
    *tieSum = ranker.GetTieCorrectionSum();
    return SignedRankOfRanking(ranker, n);
}

TEST(WilcoxonSRTest, SignedRankStatisticByHand)
{
    struct Case {
        std::vector<std::pair<double, double>> differences;
        double tPlus, variance;
    };
    const Case cases[] = {
        // 1..5 against 0: T+ = 15, variance 5 x 6 x 11 / 24.
        {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 15.0, 13.75},
        // -2 and +2 share ranks 1 and 2 (1.5 each); the tie adds 6 / 48 less variance.
        {{{2, 1}, {-2, 1}, {3, 1}}, 1.5 + 3.0, 3 * 4 * 7 / 24.0 - 6.0 / 48.0},
        // A weight of 2 is a tie of two records.
        {{{-1, 2}, {4, 1}}, 3.0, 3 * 4 * 7 / 24.0 - 6.0 / 48.0},
    };
    for (const Case& c : cases) {
        auto differences = c.differences;
        double n = 0.0;
        for (const auto& [d, w] : differences)
            n += w;
        NPARRank ranker(false);
        const SignedRankResult r = SignedRankTest(differences, n, ranker);
        EXPECT_DOUBLE_EQ(r.positiveRankSum, c.tPlus);
        EXPECT_DOUBLE_EQ(r.standardError, std::sqrt(c.variance));
        EXPECT_DOUBLE_EQ(r.z, (c.tPlus - n * (n + 1) / 4) / std::sqrt(c.variance));
        EXPECT_DOUBLE_EQ(r.pTwoTailed, 2 * r.pOneTailed);
    }
}

TEST(WilcoxonSRTest, MatchesR)
{
    // R: wilcox.test(x, mu = m, exact = FALSE, correct = FALSE): V and the p-value. Same formula,
    // so agreement to the document's 15 digits.
    struct Case {
        std::vector<double> x;
        double mu;
        double v, p;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 0.0, 15, 0.043114446783075362},
        // A zero difference and ties of |d|.
        {{-2, 2, 0, 3, 3, 5, -1, 4}, 0.0, 24.5, 0.07488031404005388},
        {{2.1, 3.4, 1.9, 5.6, 4.4, 3.3, 2.8, 6.1, 3.9, 4.0, 2.2, 3.4}, 3.0, 56.5, 0.16948199001218978},
    };
    for (const Case& c : cases) {
        PlannedRun run(c.x);
        const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", Against(c.mu));
        EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), c.v);
        EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), c.p, 1e-14 * c.p);
        EXPECT_EQ(Number(r, "StatisticsResult/TotalN"), static_cast<double>(c.x.size()));
        EXPECT_EQ(*r.GetAttribute("decision"), c.p < 0.05 ? "reject" : "retain");
    }
}

TEST(WilcoxonSRTest, SmallAndLargeUnitsGiveTheSameResult)
{
    // 30 values of N(0.4, 1) with one true tie (2.227). SciPy: wilcoxon(x, correction=False,
    // method="approx") gives min(T+, T-) = 82, so T+ = 465 - 82 = 383, p = 0.00196403919775219.
    // Ties are judged relative to the values' magnitude, so the same data in units 1e-15 or
    // 2^60 times as large must rank, and test, exactly alike.
    const std::vector<double> x = {2.227, -2.678, 1.358, 0.47,  1.718, 0.786, 2.227, 0.432,  -0.116, 0.98,
                                   0.832, 0.043,  0.153, 1.119, 1.104, -0.094, 0.032, -1.407, 2.079,  0.176,
                                   1.737, 0.817,  2.344, 1.937, 0.718, 1.881, -0.55, 1.659,  -1.08,  0.743};
    for (double unit : {1.0, 1e-15, std::ldexp(1.0, -60), std::ldexp(1.0, 60)}) {
        std::vector<double> scaled;
        for (double v : x)
            scaled.push_back(v * unit);
        PlannedRun run(scaled);
        const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", Against(0.0));
        EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), 383.0) << "unit " << unit;
        EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), 0.00196403919775219, 1e-15) << "unit " << unit;
    }
    // A value tied with the test value (here within 4e-15 of it, relatively) is a zero
    // difference in any unit: n = 3 of the 4 records, |d| = 2, 1, 2 with one tie.
    for (double unit : {1.0, 1e-15}) {
        PlannedRun run({1.0 * unit, 2.0 * unit, 3.0 * (1.0 + 4e-15) * unit, 5.0 * unit});
        const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", Against(3.0 * unit));
        EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(3 * 4 * 7 / 24.0 - 6 / 48.0), 1e-14) << "unit " << unit;
    }
}

TEST(WilcoxonSRTest, ObservedMedianIsTheDefaultHypothesis)
{
    // R: wilcox.test(x, mu = median(x)) gives V = 29.5, p = 0.83836023383890312.
    PlannedRun run({2.1, 3.4, 1.9, 5.6, 4.4, 3.3, 2.8, 6.1, 3.9, 4.0, 2.2, 3.4});
    MCSettings entry = Entry("x");
    entry.AddSetting("userSpecifyTestValue", false);
    const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", entry);
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "O_WilcoxonSignedRanks_2");
    EXPECT_EQ(Value(r, "Condition/%0"), "0");
    EXPECT_EQ(Value(r, "Condition/%1"), "3.4");
    EXPECT_EQ(Value(r, "ContinuousDistribution/HypotheticalMedian"), "3.4");
    EXPECT_EQ(Value(r, "ContinuousDistribution/ObservedMedian"), "3.4");
    EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), 29.5);
    EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), 0.83836023383890312, 1e-14);
}

TEST(WilcoxonSRTest, RecordsAtTheMedianLeadTheIntervalTable)
{
    // Two records (weight 3 in all) equal the hypothesised 2: counted in TotalN, not in n, and
    // listed first in the interval table at difference 0.
    PlannedRun run({2, 1, 2, 5}, {1, 1, 2, 1});
    const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", Against(2.0));
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "5");
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(2 * 3 * 5 / 24.0), 1e-14);  // n = 2
    const XMLElement* interval = one_sample::Table(*one_sample::Table(r, "ContinuousDistribution"), "Interval");
    ASSERT_NE(interval, nullptr);
    const std::vector<std::string> rows = one_sample::Rows(*interval);
    // Then the field's binned distribution: 1, 2 (weight 3) and 5 in intervals of their own.
    EXPECT_EQ(rows, (std::vector<std::string>{"3;1;3;1", "0;1;2;5"}));
}

TEST(WilcoxonSRTest, AllRecordsAtTheTestValueHaveNoStatistic)
{
    PlannedRun run({4, 4, 4});
    const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", Against(4.0));
    EXPECT_TRUE(Messages(r).empty());
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "3");
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/StandardError"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/StandardTestStatistic"), "__MISSING__");
    EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), "__MISSING__");
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

TEST(WilcoxonSRTest, WeightsCountAsRepeatedRecords)
{
    PlannedRun weighted({1.5, -0.5, 2.5, -4.0, 3.0}, {3, 1, 2, 2, 1});
    PlannedRun expanded({1.5, 1.5, 1.5, -0.5, 2.5, 2.5, -4.0, -4.0, 3.0});
    const XMLElement& a = weighted.RunOne("OWilcoxonSignedRanks", Against(0.0));
    const XMLElement& b = expanded.RunOne("OWilcoxonSignedRanks", Against(0.0));
    for (const char* path : {"StatisticsResult/TotalN", "StatisticsResult/TestStatistic", "StatisticsResult/StandardError",
                             "StatisticsResult/StandardTestStatistic", "StatisticsResult/AsymptoticSig2Tailed"})
        EXPECT_EQ(Value(a, path), Value(b, path)) << path;
}

// In a run the test ranks the distances from the field's sorted view (whole weights) or, when
// that cannot give the same sums (fractional weights), collects and sorts the differences after
// all. Either way the figures must be those of sorting the differences, to the last bit: over
// ties on both sides of the test value, values within the tie tolerance of it, -0, infinities,
// missing values and weights.
TEST(WilcoxonSRTest, RankingFromTheSortedFieldEqualsSortingTheDifferences)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937 generator(3);
    std::uniform_int_distribution<int> pick(0, 30);
    std::vector<double> x;
    for (int i = 0; i < 3000; ++i) {
        const int k = pick(generator);
        const double odd[] = {-0.0, 0.0, inf, -inf, fixtures::kSysmis, 0.25 + 1e-17, 0.25, -0.25};
        x.push_back(k < 8 ? odd[k] : (k - 19) * 0.25);
    }
    struct Case {
        const char* name;
        std::vector<double> weights;
    };
    std::vector<double> whole, fractional;
    for (std::size_t i = 0; i < x.size(); ++i) {
        whole.push_back(static_cast<double>(1 + i % 3));
        fractional.push_back(1.0 + static_cast<double>(i % 3) * 0.3);
    }
    const Case cases[] = {{"unweighted", {}}, {"whole weights", whole}, {"fractional weights", fractional}};
    for (const Case& c : cases) {
        for (double testValue : {0.25, 0.0, -1.0}) {
            std::vector<std::pair<double, double>> differences;
            double n = 0.0;
            double total = 0.0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                if (fixtures::kSysmis == x[i])
                    continue;
                const double w = c.weights.empty() ? 1.0 : c.weights[i];
                total += w;
                if (tie_rule::Ties(testValue, x[i]))
                    continue;
                differences.emplace_back(x[i] - testValue, w);
                n += w;
            }
            double tieSum = 0.0;
            const SignedRankResult expected = RankedOneByOne(differences, n, &tieSum);
            PlannedRun run(x, c.weights);
            const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", Against(testValue));
            EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), result_tables::FormatDouble(total)) << c.name;
            EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), result_tables::FormatDouble(expected.positiveRankSum))
                << c.name << " against " << testValue;
            EXPECT_EQ(Value(r, "StatisticsResult/StandardError"), result_tables::FormatDouble(expected.standardError))
                << c.name << " against " << testValue;
            EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), result_tables::FormatDouble(expected.pTwoTailed))
                << c.name << " against " << testValue;
        }
    }
}

// The distances walked out of a sorted sequence come in the order of a sort by magnitude: T+ and
// the tie correction are those of the distances listed in that order.
TEST(WilcoxonSRTest, DistancesFromSortedValuesAscend)
{
    struct Case {
        std::vector<double> sorted;
        double centre;
        std::vector<double> distances;
        std::vector<double> labels;
        int64_t tied;
    };
    const Case cases[] = {
        {{-3, -1, 0, 0, 2, 5}, 0.0, {1, 2, 3, 5}, {-1, 1, -1, 1}, 2},
        {{fixtures::kSysmis, -2, 1, 4}, 1.0, {3, 3}, {-1, 1}, 1},
        {{1, 2, 3}, 10.0, {7, 8, 9}, {-1, -1, -1}, 0},
        {{1, 2, 3}, -10.0, {11, 12, 13}, {1, 1, 1}, 0},
        {{-4, -2, -2, 2, 2, 2, 4}, 0.0, {2, 2, 2, 2, 2, 4, 4}, {-1, -1, 1, 1, 1, -1, 1}, 0},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<double[]>(c.sorted.size());
        std::copy(c.sorted.begin(), c.sorted.end(), owned.get());
        const NPARSortedIterator view(std::move(owned), static_cast<int64_t>(c.sorted.size()), 1);
        const SortedSignedRanks ranks = RankDistancesOfSorted(view, 0, -1, c.centre);
        ASSERT_TRUE(ranks.usable);
        EXPECT_EQ(ranks.tied, c.tied);
        EXPECT_EQ(ranks.ranked, static_cast<int64_t>(c.distances.size()));
        EXPECT_EQ(ranks.rankedWeight, static_cast<double>(c.distances.size()));
        double tPlus = 0.0;
        double tieSum = 0.0;
        double rank = 0.0;
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            std::size_t j = i;
            while (j + 1 < c.distances.size() && c.distances[j + 1] == c.distances[i])
                ++j;
            const auto t = static_cast<double>(j - i + 1);
            for (std::size_t k = i; k <= j; ++k)
                tPlus += c.labels[k] > 0 ? rank + (t + 1.0) / 2.0 : 0.0;
            tieSum += t * t * t - t;
            rank += t;
            i = j;
        }
        EXPECT_EQ(ranks.positiveRankSum, tPlus) << "centre " << c.centre;
        EXPECT_EQ(ranks.tieCorrectionSum, tieSum) << "centre " << c.centre;
    }
}

// The walk's sums against the general ranking of the collected differences (sorted by
// magnitude, ranked one value at a time), bit for bit, over a table of awkward inputs.
struct WalkCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> w;  // empty: unweighted
    double centre;
};

// Rows (x) or (x, w) in ascending order of x, equal values in input order, as a sorted view.
NPARSortedIterator SortedView(const WalkCase& c)
{
    std::vector<std::size_t> order(c.x.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&c](std::size_t a, std::size_t b) { return c.x[a] < c.x[b]; });
    const std::size_t width = c.w.empty() ? 1 : 2;
    auto rows = std::make_unique<double[]>(order.size() * width);
    for (std::size_t i = 0; i < order.size(); ++i) {
        rows[i * width] = c.x[order[i]];
        if (width == 2)
            rows[i * width + 1] = c.w[order[i]];
    }
    return NPARSortedIterator(std::move(rows), static_cast<int64_t>(order.size()), width);
}

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

TEST(WilcoxonSRTest, SortedWalkSumsEqualTheCollectedRanking)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double m = fixtures::kSysmis;
    const double e = 1e-14;
    std::vector<double> many, manyWeights;
    std::mt19937 generator(11);
    std::uniform_int_distribution<int> pick(-40, 40);
    for (int i = 0; i < 5000; ++i) {
        many.push_back(pick(generator) * 0.125);
        manyWeights.push_back(static_cast<double>(i % 4));
    }
    const WalkCase cases[] = {
        {"ties on both sides", {-3, -2, -2, -1, 1, 2, 2, 2, 3, 5}, {}, 0.0},
        {"whole weights, zero weights", {-3, -2, -1, 1, 2, 2, 3}, {2, 0, 1, 3, 0, 4, 1}, 0.0},
        {"-0 and 0 at a centre of 0", {-0.0, 0.0, -1, 1, -0.0, 2}, {}, 0.0},
        {"-0 and 0 at a centre of -0", {-0.0, 0.0, -1, 1, 2}, {}, -0.0},
        {"infinities", {-inf, -inf, inf, 1, -1, inf, 2}, {}, 0.5},
        {"infinite centre", {-inf, 1, inf, inf, 2}, {}, inf},
        {"missing values and infinities below them", {m, -inf, m, 1, 3, -2, m}, {}, 0.0},
        {"a missing centre", {m, -5, 1, m, 3}, {}, m},
        {"within the tolerance of the centre", {1 + e / 4, 1, 1 - e / 4, 2, 0}, {}, 1.0},
        // 1, 1 + 0.6e-14, 1 + 1.2e-14: the second ties the first; the third ties the second but
        // not the opener, so it opens a group of its own.
        {"a chain of tiny steps", {3, 3 + 3 * 0.6 * e, 3 + 3 * 1.2 * e, 3 + 3 * 1.8 * e, -1, 1 - 4 * 0.6 * e}, {}, 2.0},
        {"centre far out", {1, 2, 3, 3}, {}, -1e300},
        {"distances that overflow", {-1.7e308, 1.7e308, 1.7e308, 0}, {}, 0.0},
        // Tie groups of 14021813, 6539908, 7260628 and 10191120 cases: t^3 - t is not exact,
        // and adding the terms in another order than ascending distance changes the last bit.
        {"large tie groups round the tie sum", {-4, 2, -1, 1, 4, -3}, {5e6, 6539908, 7e6, 7021813, 5191120, 7260628}, 0.0},
        {"many values", many, manyWeights, 0.25},
        {"many values, unweighted", many, {}, -0.5},
    };
    for (const WalkCase& c : cases) {
        std::vector<std::pair<double, double>> differences;
        double n = 0.0;
        int64_t tied = 0;
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            if (MCMV::IsMissing(c.x[i]))
                continue;
            if (tie_rule::Ties(c.centre, c.x[i])) {
                ++tied;
                continue;
            }
            const double w = c.w.empty() ? 1.0 : c.w[i];
            differences.emplace_back(c.x[i] - c.centre, w);
            n += w;
        }
        const auto ranked = static_cast<int64_t>(differences.size());
        double tieSum = 0.0;
        const SignedRankResult expected = RankedOneByOne(differences, n, &tieSum);
        const SortedSignedRanks walk = RankDistancesOfSorted(SortedView(c), 0, c.w.empty() ? -1 : 1, c.centre);
        ASSERT_TRUE(walk.usable) << c.name;
        EXPECT_EQ(walk.ranked, ranked) << c.name;
        EXPECT_EQ(walk.tied, tied) << c.name;
        EXPECT_EQ(Bits(walk.rankedWeight), Bits(n)) << c.name;
        EXPECT_EQ(Bits(walk.positiveRankSum), Bits(expected.positiveRankSum)) << c.name;
        EXPECT_EQ(Bits(walk.tieCorrectionSum), Bits(tieSum)) << c.name;
        // The collected differences, summed without the general ranking (whole weights), and
        // the walk's sums give the figures of the general ranking.
        NPARRank unused(false);
        const SignedRankResult collected = SignedRankTest(differences, n, unused);
        const SignedRankResult fromWalk = SignedRankOfSums(walk.positiveRankSum, walk.tieCorrectionSum, n);
        for (const SignedRankResult* r : {&collected, &fromWalk}) {
            EXPECT_EQ(Bits(r->positiveRankSum), Bits(expected.positiveRankSum)) << c.name;
            EXPECT_EQ(Bits(r->standardError), Bits(expected.standardError)) << c.name;
            EXPECT_EQ(Bits(r->pTwoTailed), Bits(expected.pTwoTailed)) << c.name;
        }
    }
}

// Where the sums could not be exact, or there is no order by distance, the walk says so and the
// test collects the differences instead.
TEST(WilcoxonSRTest, SortedWalkRefusesWhatItCannotSumExactly)
{
    const WalkCase cases[] = {
        {"a fractional weight", {-1, 1, 2}, {1, 1.5, 1}, 0.0},
        {"a negative weight", {-1, 1, 2}, {1, -1, 1}, 0.0},
        {"more than 2^26 cases", {-1, 1, 2}, {3e7, 3e7, 1e7}, 0.0},
        {"one weight beyond 2^26", {-1, 1}, {1, 7e7}, 0.0},
        {"NaN values", {-1, 1, std::nan("")}, {}, 0.0},
        {"a NaN centre", {-1, 1, 2}, {}, std::nan("")},
    };
    for (const WalkCase& c : cases)
        EXPECT_FALSE(RankDistancesOfSorted(SortedView(c), 0, c.w.empty() ? -1 : 1, c.centre).usable) << c.name;
}

// Differences of one case each are kept bare and sorted by magnitude with positive before
// negative; the pairs are sorted stably by magnitude alone. The sums must not see the difference,
// bit for bit, whether there are few (a comparison sort) or many (the radix sort), with ties
// across signs, infinities and values within the tie tolerance; a later weight other than one
// turns the bare differences into pairs in their order.
TEST(WilcoxonSRTest, BareUnitDifferencesRankAsPairs)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937 generator(17);
    std::uniform_int_distribution<int> grid(-40, 40);
    std::vector<double> many;
    for (int i = 0; i < 5000; ++i) {
        const int k = grid(generator);
        many.push_back(k == 0 ? 1e-300 : k / 4.0 + (i % 7 == 0 ? k * 1e-16 : 0.0));
    }
    many.push_back(inf);
    many.push_back(-inf);
    const std::vector<std::vector<double>> cases = {
        {1, 2, 3, 4, 5},
        {2, -2, 3, -3, -3, 3, 1},
        {-inf, inf, 1, -1, inf},
        {1.0, -(1.0 + 1e-15), 1.0 + 2e-15, -1.0},
        many,
    };
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        for (const bool laterWeight : {false, true}) {
            std::vector<std::pair<double, double>> pairs;
            SignedDifferences bare;
            for (double d : cases[c]) {
                pairs.emplace_back(d, 1.0);
                bare.Add(d, 1.0);
            }
            if (laterWeight) {
                pairs.emplace_back(0.5, 3.0);
                bare.Add(0.5, 3.0);
            }
            double n = 0.0;
            for (const auto& [d, w] : pairs)
                n += w;
            NPARRank first(false), second(false);
            const SignedRankResult expected = SignedRankTest(pairs, n, first);
            const SignedRankResult got = bare.Test(n, second);
            const std::string where = "case " + std::to_string(c) + (laterWeight ? ", then a weight of 3" : "");
            EXPECT_EQ(bits(got.positiveRankSum), bits(expected.positiveRankSum)) << where;
            EXPECT_EQ(bits(got.standardError), bits(expected.standardError)) << where;
            EXPECT_EQ(bits(got.z), bits(expected.z)) << where;
            EXPECT_EQ(bits(got.pTwoTailed), bits(expected.pTwoTailed)) << where;
        }
    }
}

TEST(WilcoxonSRTest, SmallSignificanceKeepsItsDigits)
{
    // 60 positive differences: z = 6.74, p about 1.6e-11, computed from the upper tail.
    std::vector<double> x;
    for (int i = 1; i <= 60; ++i)
        x.push_back(i);
    PlannedRun run(x);
    const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", Against(0.0));
    const double z = Number(r, "StatisticsResult/StandardTestStatistic");
    EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), std::erfc(z / std::sqrt(2.0)), 1e-24);
}

TEST(WilcoxonSRTest, Errors)
{
    MCSettings noValue = Entry("x");
    noValue.AddSetting("userSpecifyTestValue", true);
    struct Case {
        const char* what;
        MCSettings entry;
        std::string message;
    };
    const Case cases[] = {
        {"no field name", Entry(nullptr), "220812 error"},
        {"unknown field", Entry("nope"), "220803 error nope"},
        {"categorical field", Entry("g"), "220815 error 2"},
        {"user value absent", noValue, "220801 error"},
    };
    for (const Case& c : cases) {
        PlannedRun run({1, 2, 3});
        const XMLElement& r = run.RunOne("OWilcoxonSignedRanks", c.entry);
        EXPECT_EQ(Messages(r), (std::vector<std::string>{c.message})) << c.what;
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown") << c.what;
        EXPECT_EQ(one_sample::Table(r, "StatisticsResult"), nullptr) << c.what;
    }
}

}  // namespace
