// Two-sample Hodges-Lehmann: selection among the n1 x n2 differences without forming them, the
// estimate and interval against the definition on all differences, and the result element.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <cmath>
#include <random>
#include <vector>

#include "TwoGroupFixture.h"
#include "algcore/MCDistFun.h"
#include "output/ResultTables.h"
#include "stattests/ShiftDifferences.h"

namespace {

using namespace two_group;
using Values = ShiftDifferences::Values;

// A named case of two groups.
struct GroupPair {
    const char* name;
    Values a, b;
};

// Every difference repeated by its weight, sorted: the definition.
std::vector<double> AllDifferences(const Values& a, const Values& b)
{
    std::vector<double> all;
    for (const auto& [x, wx] : a)
        for (const auto& [y, wy] : b) all.insert(all.end(), static_cast<std::size_t>(wx * wy), x - y);
    std::sort(all.begin(), all.end());
    return all;
}

Values RandomValues(std::mt19937& rng, int count, bool weighted)
{
    // Few distinct values, so that differences tie; zeros and negative values included.
    std::uniform_int_distribution<int> value(-6, 6);
    std::uniform_int_distribution<int> weight(1, weighted ? 4 : 1);
    std::vector<double> xs;
    for (int i = 0; i < count; ++i) xs.push_back(value(rng) * 0.3);
    std::sort(xs.begin(), xs.end());
    Values out;
    for (double x : xs) {
        if (!out.empty() && out.back().first == x)
            out.back().second += weight(rng);
        else
            out.emplace_back(x, weight(rng));
    }
    return out;
}

TEST(ShiftDifferences, EveryOrderStatisticEqualsTheSortedDifferences)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 30; ++round) {
        const Values a = RandomValues(rng, 1 + round % 7, round % 2 == 1);
        const Values b = RandomValues(rng, 1 + round % 5, round % 3 == 0);
        const ShiftDifferences differences(a, b);
        const std::vector<double> all = AllDifferences(a, b);
        ASSERT_EQ(differences.TotalWeight(), static_cast<double>(all.size()));
        for (std::size_t k = 1; k <= all.size(); ++k) {
            ASSERT_EQ(differences.KthSmallest(static_cast<double>(k)), all[k - 1]) << "round " << round << " k " << k;
            // The bisection alone, with no bracket listed, finds the same member.
            const double bisected = SelectWithBracket(
                all.front(), all.back(), static_cast<double>(k), [&](double v) { return differences.CountAtMost(v); },
                [&](double l, double h, MemberList& out) { differences.MembersIn(l, h, out); }, 0.0);
            ASSERT_EQ(bisected, all[k - 1]) << "round " << round << " k " << k;
            const auto [kth, next] = differences.KthAndNext(static_cast<double>(k));
            ASSERT_EQ(kth, all[k - 1]);
            ASSERT_EQ(next, all[std::min(k, all.size() - 1)]) << "round " << round << " k " << k;
        }
    }
}

// Large enough for the sampled brackets to run; a zero budget makes the bisection finish alone.
TEST(ShiftDifferences, SampledBracketsFindTheSameOrderStatistics)
{
    std::mt19937 rng(3);
    for (const bool weighted : {false, true}) {
        Values a, b;
        std::uniform_int_distribution<int> value(-2000, 2000);
        std::uniform_int_distribution<int> weight(1, weighted ? 3 : 1);
        for (int i = 0; i < 700; ++i) a.emplace_back(value(rng) * 0.01, weight(rng));
        for (int i = 0; i < 600; ++i) b.emplace_back(value(rng) * 0.013, weight(rng));
        const auto merge = [](Values& v) {
            std::sort(v.begin(), v.end());
            Values out;
            for (const auto& e : v) {
                if (!out.empty() && out.back().first == e.first) out.back().second += e.second;
                else out.push_back(e);
            }
            v = out;
        };
        merge(a);
        merge(b);
        const ShiftDifferences differences(a, b);
        const std::vector<double> all = AllDifferences(a, b);
        std::vector<std::size_t> ks = {1, 2, all.size() / 2, all.size() / 2 + 1, all.size() - 1, all.size()};
        std::uniform_int_distribution<std::size_t> anyK(1, all.size());
        for (int i = 0; i < 40; ++i) ks.push_back(anyK(rng));
        for (std::size_t k : ks) {
            ASSERT_EQ(differences.KthSmallest(static_cast<double>(k), 0.0), all[k - 1]) << "k " << k;
            ASSERT_EQ(differences.KthSmallest(static_cast<double>(k)), all[k - 1]) << "k " << k;
        }
    }
}

// Ascending (value, weight) list of the given values, equal values merged.
Values Merged(std::vector<std::pair<double, double>> v)
{
    std::sort(v.begin(), v.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    Values out;
    for (const auto& e : v) {
        if (!out.empty() && out.back().first == e.first) out.back().second += e.second;
        else out.push_back(e);
    }
    return out;
}

Values GridValues(std::mt19937& rng, int count, double step, bool weighted)
{
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_int_distribution<int> weight(1, weighted ? 3 : 1);
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < count; ++i) v.emplace_back(std::round(normal(rng) / step) * step, weight(rng));
    return Merged(v);
}

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

Values Scaled(Values v, double factor)
{
    for (auto& entry : v) entry.second *= factor;
    return v;
}

// The count at v by its definition, with the largest difference at or below v and the smallest
// above it.
CountNearValue NearByDefinition(const Values& a, const Values& b, double v)
{
    CountNearValue near;
    for (const auto& [x, wx] : a) {
        for (const auto& [y, wy] : b) {
            const double d = x - y;
            if (d <= v) {
                near.count += wx * wy;
                if (!near.hasBelow || d > near.below) near.below = d;
                near.hasBelow = true;
            } else {
                if (!near.hasAbove || d < near.above) near.above = d;
                near.hasAbove = true;
            }
        }
    }
    return near;
}

// The count at a value and the differences nearest it, against their definition, at every
// difference, between neighbouring ones and beyond both ends: rows fewer than the walks, a few
// more (every walk short, the last one longer), many, whole weights (counted in interleaved walks)
// and weights that are not whole (counted row after row), -0 beside 0.
TEST(ShiftDifferences, CountsNameTheNearestDifferencesAsDefined)
{
    std::mt19937 rng(29);
    const std::vector<GroupPair> cases = {
        {"one row", Values{{0.5, 2.0}}, GridValues(rng, 40, 0.1, true)},
        {"three rows", Merged({{-1.0, 1.0}, {0.25, 3.0}, {2.0, 1.0}}), GridValues(rng, 30, 0.25, false)},
        {"a few rows", GridValues(rng, 14, 0.5, true), GridValues(rng, 25, 0.5, true)},
        {"many rows, whole weights", GridValues(rng, 300, 1e-2, true), GridValues(rng, 200, 1e-2, false)},
        {"many rows, halves", Scaled(GridValues(rng, 300, 1e-2, false), 0.5), GridValues(rng, 200, 1e-2, true)},
        {"-0 beside 0", Merged({{-0.0, 2.0}, {1.0, 1.0}, {-3.0, 1.0}, {2.5, 1.0}, {4.0, 2.0}}),
         Merged({{0.0, 1.0}, {-1.0, 3.0}, {1.0, 2.0}})},
    };
    for (const GroupPair& c : cases) {
        const ShiftDifferences differences(c.a, c.b);
        std::vector<double> at = AllDifferences(c.a, c.b);
        at.erase(std::unique(at.begin(), at.end()), at.end());
        const std::size_t distinct = at.size();
        for (std::size_t i = 0; i + 1 < distinct; ++i) at.push_back((at[i] + at[i + 1]) / 2.0);
        at.push_back(at.front() - 1.0);
        at.push_back(at[distinct - 1] + 1.0);
        at.push_back(0.0);
        at.push_back(-0.0);
        for (const double v : at) {
            const CountNearValue want = NearByDefinition(c.a, c.b, v);
            const CountNearValue got = differences.CountNear(v);
            ASSERT_EQ(got.count, want.count) << c.name << " at " << v;
            ASSERT_EQ(differences.CountAtMost(v), want.count) << c.name << " at " << v;
            ASSERT_EQ(got.hasBelow, want.hasBelow) << c.name << " at " << v;
            ASSERT_EQ(got.hasAbove, want.hasAbove) << c.name << " at " << v;
            if (want.hasBelow) {
                ASSERT_EQ(got.below, want.below) << c.name << " at " << v;
            }
            if (want.hasAbove) {
                ASSERT_EQ(got.above, want.above) << c.name << " at " << v;
            }
        }
    }
}

// Counts that name the nearest differences narrow the bracket to the members themselves; the
// selected member must be the one plain bisection selects, to the bit (no -0 for a zero), on
// values given to a few decimals (each nominal difference split over adjacent doubles), with
// weights, -0 beside 0, and infinite or overflowing differences (which take plain bisection;
// a smallest difference of -inf, as finite values near the largest double give, is a member too).
TEST(ShiftDifferences, NeighbourCountsSelectWhatBisectionSelects)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::mt19937 rng(5);
    std::vector<GroupPair> cases = {
        {"three decimals", GridValues(rng, 700, 1e-3, false), GridValues(rng, 650, 1e-3, false)},
        {"two decimals, weighted", GridValues(rng, 800, 1e-2, true), GridValues(rng, 500, 1e-2, true)},
        {"one decimal, heavy ties", GridValues(rng, 900, 0.1, true), GridValues(rng, 700, 0.1, false)},
        {"-0 beside 0", Merged({{-0.0, 2.0}, {0.0, 1.0}, {1e-300, 1.0}, {-2.5, 1.0}}),
         Merged({{0.0, 1.0}, {-0.0, 3.0}, {2.5, 2.0}})},
        {"one value each", Values{{0.3, 5.0}}, Values{{0.1, 2.0}}},
        {"infinity above", Merged({{0.5, 2.0}, {kInf, 1.0}}), Merged({{0.0, 1.0}, {1.5, 2.0}})},
        {"overflowing differences", Merged({{-1.7e308, 1.0}, {0.0, 1.0}, {1.7e308, 2.0}}),
         Merged({{-1.5e308, 2.0}, {1.0, 1.0}})},
        {"overflowing both ways", Merged({{-1e308, 1.0}, {1.0, 2.0}, {1e308, 1.0}}),
         Merged({{-1.7e308, 1.0}, {2.5, 1.0}, {1.5e308, 3.0}})},
        {"infinity below", Merged({{-kInf, 2.0}, {0.5, 1.0}}), Merged({{0.0, 1.0}, {1.5, 2.0}})},
        // Weights that are not whole numbers are counted row after row, not in interleaved walks.
        {"halves against doubles", Scaled(GridValues(rng, 600, 1e-2, false), 0.5),
         Scaled(GridValues(rng, 500, 1e-2, false), 2.0)},
    };
    for (const GroupPair& c : cases) {
        const ShiftDifferences differences(c.a, c.b);
        const std::vector<double> all = AllDifferences(c.a, c.b);
        std::vector<std::size_t> ks = {1, 2, all.size() / 2, all.size() / 2 + 1, all.size() - 1, all.size()};
        std::uniform_int_distribution<std::size_t> anyK(1, all.size());
        for (int i = 0; i < 30; ++i) ks.push_back(anyK(rng));
        for (std::size_t k : ks) {
            k = std::clamp<std::size_t>(k, 1, all.size());
            const auto kd = static_cast<double>(k);
            const double bisected = SelectWithBracket(
                std::nextafter(all.front(), -kInf), all.back(), kd, [&](double v) { return differences.CountAtMost(v); },
                [&](double l, double h, MemberList& out) { differences.MembersIn(l, h, out); }, 0.0);
            for (const double budget : {0.0, -1.0})
                ASSERT_EQ(Bits(differences.KthSmallest(kd, budget)), Bits(bisected)) << c.name << " k " << k;
            ASSERT_EQ(bisected, all[k - 1]) << c.name << " k " << k;
            const auto [kth, next] = differences.KthAndNext(kd);
            ASSERT_EQ(Bits(kth), Bits(bisected)) << c.name << " k " << k;
            ASSERT_EQ(next, all[std::min(k, all.size() - 1)]) << c.name << " k " << k;
        }
    }
}

// A focused bracket must not change any selection: ranks inside the focus start from it, ranks
// outside from the whole range, on the small tied and weighted cases checked above.
TEST(ShiftDifferences, FocusedSelectionsEqualTheSortedDifferences)
{
    std::mt19937 rng(17);
    for (int round = 0; round < 12; ++round) {
        Values a = round % 4 == 3 ? Values{{0.7, 3.0}} : GridValues(rng, 40 + 30 * round, 1e-2, round % 2 == 1);
        Values b = GridValues(rng, 30 + 20 * round, round % 3 == 0 ? 0.25 : 1e-2, round % 3 == 1);
        ShiftDifferences differences(a, b);
        const std::vector<double> all = AllDifferences(a, b);
        const double m = static_cast<double>(all.size());
        std::uniform_real_distribution<double> place(0.0, 1.0);
        const double kLow = std::floor(place(rng) * m) + 1.0;
        const double kHigh = std::min(m, kLow + std::floor(place(rng) * m / 8.0));
        differences.Focus(kLow, kHigh);
        for (const double k : {1.0, kLow - 1.0, kLow, std::floor((kLow + kHigh) / 2.0), kHigh, kHigh + 1.0, m}) {
            const auto at = static_cast<std::size_t>(std::clamp(k, 1.0, m));
            ASSERT_EQ(differences.KthSmallest(k), all[at - 1]) << "round " << round << " k " << k;
            ASSERT_EQ(differences.KthSmallest(k, 0.0), all[at - 1]) << "round " << round << " k " << k;
            const auto [kth, next] = differences.KthAndNext(k);
            ASSERT_EQ(kth, all[at - 1]) << "round " << round << " k " << k;
            ASSERT_EQ(next, all[std::min(at, all.size() - 1)]) << "round " << round << " k " << k;
        }
    }
}

// Large cases, where the sampled rounds and the rows' ranges do the work: every selection must be
// the member plain bisection on the full counts finds, to the bit, for the ranks a Hodges-Lehmann
// interval asks for (focused as the test focuses them) and for ranks near both ends.
TEST(ShiftDifferences, LargeSelectionsEqualPlainBisection)
{
    std::mt19937 rng(23);
    const std::vector<GroupPair> cases = {
        {"six decimals, unit weights", GridValues(rng, 200000, 1e-6, false), GridValues(rng, 200000, 1e-6, false)},
        {"three decimals, weighted", GridValues(rng, 200000, 1e-3, true), GridValues(rng, 150000, 1e-3, true)},
        {"one decimal, weighted, unequal sizes", GridValues(rng, 5000, 0.1, true), GridValues(rng, 200000, 0.1, true)},
        {"one value against many", Values{{0.25, 4.0}}, GridValues(rng, 200000, 1e-4, true)},
    };
    for (const GroupPair& c : cases) {
        ShiftDifferences differences(c.a, c.b);
        const double m = differences.TotalWeight();
        const double half = std::floor(m / 2.0);
        const double spread = 1.96 * std::sqrt(m * (m / std::sqrt(m) + 1.0) / 12.0);
        const double lowRank = std::floor(half - spread) + 1.0;
        const double highRank = std::ceil(half + spread);
        const auto bisected = [&](double k) {
            return SelectWithBracket(
                std::nextafter(c.a.front().first - c.b.back().first, -std::numeric_limits<double>::infinity()),
                c.a.back().first - c.b.front().first, k, [&](double v) { return differences.CountAtMost(v); },
                [&](double l, double h, MemberList& out) { differences.MembersIn(l, h, out); }, 0.0);
        };
        differences.Focus(lowRank, highRank);
        // Both edges of the focused bracket: its top is the last rank it holds, the rank past it
        // and the one at its bottom start from the whole range.
        const auto [below, top] = differences.FocusCounts();
        ASSERT_GT(top - below, 0.0) << c.name;
        ASSERT_LT(top - below, m / 4.0) << c.name << ": the focus narrowed nothing";
        for (const double k : {lowRank, half, half + 1.0, highRank, below, below + 1.0, top, top + 1.0, 1.0, 2.0, 1000.0,
                               m - 1000.0, m}) {
            ASSERT_EQ(Bits(differences.KthSmallest(k)), Bits(bisected(k))) << c.name << " k " << k;
        }
        const auto [kth, next] = differences.KthAndNext(half);
        ASSERT_EQ(Bits(kth), Bits(bisected(half))) << c.name;
        ASSERT_EQ(Bits(next), Bits(bisected(half + 1.0))) << c.name;
    }
}

// The Hodges-Lehmann interval by its definition on the sorted differences.
struct Definition {
    double estimate, lower, upper;
};

Definition ByDefinition(const Values& a, const Values& b, double n1, double n2, double ties, double level)
{
    const std::vector<double> all = AllDifferences(a, b);
    const std::size_t m = all.size();
    Definition d{};
    d.estimate = m % 2 == 1 ? all[m / 2] : (all[m / 2 - 1] + all[m / 2]) / 2.0;
    const double n = n1 + n2;
    const double se = std::sqrt((1.0 - ties / ((n * n - 1.0) * n)) * (n + 1.0) * n1 * n2 / 12.0);
    const double z = MCDistFun::IdfStdNorm(1.0 - (1.0 - level) / 2.0);
    const auto at = [&](double p) { return all[static_cast<std::size_t>(std::clamp(p, 1.0, double(m))) - 1]; };
    d.lower = at(std::floor(n1 * n2 / 2.0 - z * se) + 1.0);
    d.upper = at(std::ceil(n1 * n2 / 2.0 + z * se));
    return d;
}

TEST(HodgesLehmannTwoIndep, EstimateAndIntervalFollowTheDefinitionWithTiesAndWeights)
{
    // Weighted, with a fractional weight; pooled, 1 and 4 each tie four cases.
    const std::vector<Case> cases = {{1.0, 0, 2.0}, {2.5, 0}, {4.0, 0, 3.0}, {0.5, 1}, {1.0, 1, 2.9}, {3.0, 1},
                                     {4.0, 1}, {-2.0, 1}};
    GroupRun run(cases, true);
    MCSettings entry = Entry();
    const XMLElement& r = run.RunOne("IHodgesLehmannEstimateGroups", entry);
    const Values a = {{1.0, 2.0}, {2.5, 1.0}, {4.0, 3.0}};
    const Values b = {{-2.0, 1.0}, {0.5, 1.0}, {1.0, 2.0}, {3.0, 1.0}, {4.0, 1.0}};
    // Pooled ties: 1 (4 cases), 4 (4 cases): 2 (4^3 - 4).
    const Definition d = ByDefinition(a, b, 6.0, 6.0, 120.0, 0.95);
    EXPECT_EQ(*r.GetAttribute("type"), "confidence_interval");
    EXPECT_EQ(r.GetAttribute("decision"), nullptr);
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "AllDistinctValuesUsed_I_HodgesLehman_2");
    EXPECT_EQ(Number(r, "StatisticsResult/Estimate"), d.estimate);
    EXPECT_EQ(Number(r, "StatisticsResult/Asymptotic/Lower"), d.lower);
    EXPECT_EQ(Number(r, "StatisticsResult/Asymptotic/Upper"), d.upper);
}

// Groups of thousands of records, more distinct values than the lists' first room: ties within a
// group (large blocks on a coarse grid) and across both, zeros of both signs, with and without
// weights, records of neither group among them. The pooled tie term by its definition: t^3 - t per value.
TEST(HodgesLehmannTwoIndep, LargeTiedGroupsFollowTheDefinition)
{
    std::mt19937 rng(31);
    for (const bool weighted : {false, true}) {
        std::normal_distribution<double> normal(0.0, 1.0);
        std::uniform_int_distribution<int> weight(1, weighted ? 2 : 1);
        std::vector<Case> cases;
        std::map<double, double> pooled;
        std::vector<std::pair<double, double>> first;
        std::vector<std::pair<double, double>> second;
        for (int i = 0; i < 9000; ++i) {
            const int group = i % 9 == 0 ? 1 : (i % 31 == 0 ? 2 : 0);
            // Half the first group on a coarse grid (large tie blocks), the rest mostly distinct.
            const bool coarse = group == 0 && i % 2 == 0;
            double x = coarse ? std::round(normal(rng) * 2.0) / 2.0 : std::round(normal(rng) * 4000.0) / 2000.0;
            if (x == 0.0 && i % 2 == 1) x = -0.0;
            const auto w = static_cast<double>(weight(rng));
            cases.push_back({x, group, w});
            if (group == 2) continue;
            (group == 0 ? first : second).emplace_back(x, w);
            pooled[x] += w;
        }
        double ties = 0.0;
        double n1 = 0.0;
        double n2 = 0.0;
        for (const auto& [x, t] : pooled) ties += t * t * t - t;
        for (const auto& entry : first) n1 += entry.second;
        for (const auto& entry : second) n2 += entry.second;
        GroupRun run(cases, weighted, {"A", "B", "C"});
        const XMLElement& r = run.RunOne("IHodgesLehmannEstimateGroups", Entry({"A"}, {"B"}));
        const Definition d = ByDefinition(Merged(first), Merged(second), n1, n2, ties, 0.95);
        // The document holds 15 significant digits.
        const auto printed = [](double v) { return std::stod(result_tables::FormatDouble(v)); };
        EXPECT_EQ(Number(r, "StatisticsResult/Estimate"), printed(d.estimate)) << "weighted " << weighted;
        EXPECT_EQ(Number(r, "StatisticsResult/Asymptotic/Lower"), printed(d.lower)) << "weighted " << weighted;
        EXPECT_EQ(Number(r, "StatisticsResult/Asymptotic/Upper"), printed(d.upper)) << "weighted " << weighted;
    }
}

TEST(HodgesLehmannTwoIndep, EvenCountAveragesTheMiddlePair)
{
    GroupRun run(Groups({1, 2}, {3}));
    const XMLElement& r = run.RunOne("IHodgesLehmannEstimateGroups", Entry());
    EXPECT_EQ(Number(r, "StatisticsResult/Estimate"), -1.5);
    // L + 1 < 1: the smallest difference; U beyond the count: the largest.
    EXPECT_EQ(Number(r, "StatisticsResult/Asymptotic/Lower"), -2.0);
    EXPECT_EQ(Number(r, "StatisticsResult/Asymptotic/Upper"), -1.0);
}

TEST(HodgesLehmannTwoIndep, GroupsByValueAndUnusableGroups)
{
    const std::vector<Case> cases = {{1, 0}, {5, 1}, {9, 2}, {10, 2}};
    GroupRun run(cases, false, {"A", "B", "C"});
    const XMLElement& r = run.RunOne("IHodgesLehmannEstimateGroups", Entry({"C"}, {"A"}));
    EXPECT_EQ(Number(r, "StatisticsResult/Estimate"), 8.5);
    GroupRun three(cases, false, {"A", "B", "C"});
    EXPECT_EQ(Messages(three.RunOne("IHodgesLehmannEstimateGroups", Entry())), std::vector<std::string>{"222509 error"});
    GroupRun unknown(cases, false, {"A", "B", "C"});
    const XMLElement& u = unknown.RunOne("IHodgesLehmannEstimateGroups", Entry({"C"}, {"Q"}));
    EXPECT_EQ(Messages(u), std::vector<std::string>{"222509 error Q"});
    EXPECT_EQ(Value(u, "Condition/%0"), "0");
    EXPECT_EQ(Value(u, "Condition/%1"), "2");
}

}  // namespace
