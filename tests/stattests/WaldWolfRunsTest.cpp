// Wald-Wolfowitz runs: the fewest and most runs over the orderings of tied cases against brute
// force, the exact lower tail against enumeration, and the result element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "TwoGroupFixture.h"
#include "stattests/RunBounds.h"
#include "stattests/RunsStatistics.h"

namespace {

using namespace two_group;

// Runs are 1 plus the count of neighbours that differ; 0, 0, 1, 0 gives 3, and an empty sequence
// gives 0.
int64_t CountRuns(const std::vector<int>& sequence)
{
    int64_t runs = sequence.empty() ? 0 : 1;
    for (std::size_t i = 1; i < sequence.size(); ++i) runs += sequence[i] != sequence[i - 1] ? 1 : 0;
    return runs;
}

// Every ordering inside every block: the fewest and the most runs.
std::pair<int64_t, int64_t> BruteForce(const std::vector<std::pair<int, int>>& blocks)
{
    // Each block starts sorted (zeros, then ones), so next_permutation walks all of its distinct
    // orderings.
    std::vector<std::vector<int>> orders(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        orders[b].insert(orders[b].end(), static_cast<std::size_t>(blocks[b].first), 0);
        orders[b].insert(orders[b].end(), static_cast<std::size_t>(blocks[b].second), 1);
    }
    // Starts above any reachable run count so the first sequence sets the minimum.
    int64_t fewest = 1 << 30;
    int64_t most = 0;
    // Odometer over the permutations of each block.
    while (true) {
        std::vector<int> sequence;
        for (const auto& order : orders) sequence.insert(sequence.end(), order.begin(), order.end());
        fewest = std::min(fewest, CountRuns(sequence));
        most = std::max(most, CountRuns(sequence));
        std::size_t b = 0;
        while (b < orders.size() && !std::next_permutation(orders[b].begin(), orders[b].end())) ++b;
        // Every block wrapped means every combination of orderings has been counted.
        if (b == orders.size()) break;
    }
    return {fewest, most};
}

TEST(RunBounds, FewestAndMostRunsEqualBruteForceOverTiedOrderings)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> count(0, 3);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::pair<int, int>> blocks;
        const int blockCount = 1 + round % 5;
        for (int b = 0; b < blockCount; ++b) {
            int c0 = count(rng), c1 = count(rng);
            // A block with no cases is replaced by one zero, so each block has at least one case.
            if (c0 + c1 == 0) c0 = 1;
            blocks.emplace_back(c0, c1);
        }
        RunBounds bounds;
        for (const auto& [c0, c1] : blocks) bounds.AddBlock(c0, c1);
        const auto [fewest, most] = BruteForce(blocks);
        ASSERT_EQ(bounds.Minimum(), fewest) << "round " << round;
        ASSERT_EQ(bounds.Maximum(), most) << "round " << round;
    }
}

TEST(RunsStatistics, ExactLowerTailEqualsEnumeration)
{
    // For each a, b in 1 to 7, all C(a + b, a) arrangements are tallied by run count; cumulative /
    // total is P(R <= r). For a = b = 1, both arrangements have 2 runs, so r = 1 gives 0 and r = 2
    // gives 1.
    for (int a = 1; a <= 7; ++a) {
        for (int b = 1; b <= 7; ++b) {
            std::vector<int> sequence(static_cast<std::size_t>(a), 0);
            sequence.insert(sequence.end(), static_cast<std::size_t>(b), 1);
            // Run counts reach a + b, hence a + b + 1 slots.
            std::vector<double> byRuns(static_cast<std::size_t>(a + b + 1), 0.0);
            double total = 0.0;
            do {
                byRuns[static_cast<std::size_t>(CountRuns(sequence))] += 1.0;
                total += 1.0;
            } while (std::next_permutation(sequence.begin(), sequence.end()));
            double cumulative = 0.0;
            for (int r = 1; r <= a + b; ++r) {
                cumulative += byRuns[static_cast<std::size_t>(r)];
                EXPECT_NEAR(runs::ExactRunsAtMost(a, b, r), cumulative / total, 1e-12) << a << " " << b << " r " << r;
            }
        }
    }
}

TEST(WaldWolfRuns, UntiedSamplesHaveOneRunCount)
{
    // A A B A B B B A: 5 runs, n1 = 4, n2 = 4.
    GroupRun run(Groups({1, 2, 4, 8}, {3, 5, 6, 7}));
    const XMLElement& r = run.RunOne("IWaldWolfowitzRuns", Entry());
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "DefaultAllDistinctValuesUsed_I_WaldWolfowitzRuns_2");
    EXPECT_EQ(Number(r, "StatisticsResult/TotalN"), 8.0);
    EXPECT_EQ(Number(r, "StatisticsResult/MinimumPossible/TestStatistic"), 5.0);
    // Without ties the fewest and most runs coincide.
    EXPECT_EQ(Number(r, "StatisticsResult/MaximumPossible/TestStatistic"), 5.0);
    // mu = 5, sigma^2 = 32 x 24 / (64 x 7); below 50 cases, |r - mu| < 0.5 gives z = 0.
    EXPECT_NEAR(Number(r, "StatisticsResult/MinimumPossible/StandardError"), std::sqrt(768.0 / 448.0), 1e-14);
    EXPECT_EQ(Number(r, "StatisticsResult/MinimumPossible/StandardTestStatistic"), 0.0);
    // Significance is the normal lower tail, and at z = 0 it is 0.5.
    EXPECT_EQ(Number(r, "StatisticsResult/MinimumPossible/AsymptoticSig2Tailed"), 0.5);
    // The exact value is P(R <= 5) for 4 and 4 cases.
    EXPECT_NEAR(Number(r, "StatisticsResult/MinimumPossible/ExactSig2Tailed"), runs::ExactRunsAtMost(4, 4, 5), 1e-15);
    EXPECT_EQ(Value(r, "Group1/GroupIndex"), "1");
    EXPECT_TRUE(Messages(r).empty());
}

TEST(WaldWolfRuns, TiesAcrossGroupsGiveBothBoundsAndAWarning)
{
    // 1(A) then a block of 3 A and 2 B at 5, then 9(B): fewest 2 (A A A A B B B), most 6
    // (A A B A B A B).
    std::vector<Case> cases = {{1, 0}, {5, 0, 3.0}, {5, 1, 2.0}, {9, 1}};
    // Weights 3 and 2 make a tied block of three A and two B at value 5.
    GroupRun run(cases, true);
    const XMLElement& r = run.RunOne("IWaldWolfowitzRuns", Entry());
    EXPECT_EQ(Number(r, "StatisticsResult/MinimumPossible/TestStatistic"), 2.0);
    EXPECT_EQ(Number(r, "StatisticsResult/MaximumPossible/TestStatistic"), 6.0);
    EXPECT_EQ(Messages(r), std::vector<std::string>{"221413 warning 1 5"});
    // Decided on the most runs' lower tail.
    const double p = Number(r, "StatisticsResult/MaximumPossible/AsymptoticSig2Tailed");
    // The decision compares the most-runs significance with 0.05.
    EXPECT_EQ(*r.GetAttribute("decision"), p < 0.05 ? "reject" : "retain");
}

TEST(WaldWolfRuns, ExactOnlyUpToThirtyCasesAndCorrectionBelowFifty)
{
    // a holds evens 0 to 28 and b odds 1 to 29, giving 30 cases; c holds 16 odds, giving 31 cases.
    std::vector<double> a(15), b(15), c(16);
    for (int i = 0; i < 15; ++i) a[i] = 2 * i, b[i] = 2 * i + 1;
    for (int i = 0; i < 16; ++i) c[i] = 2 * i + 1;
    GroupRun thirty(Groups(a, b));
    EXPECT_NE(Value(thirty.RunOne("IWaldWolfowitzRuns", Entry()), "StatisticsResult/MaximumPossible/ExactSig2Tailed"),
              "<absent>");
    GroupRun more(Groups(a, c));
    EXPECT_EQ(Value(more.RunOne("IWaldWolfowitzRuns", Entry()), "StatisticsResult/MaximumPossible/ExactSig2Tailed"),
              "<absent>");
    // 25 + 25 cases, separated: 2 runs, no correction.
    std::vector<double> low(25), high(25);
    for (int i = 0; i < 25; ++i) low[i] = i, high[i] = 100 + i;
    GroupRun fifty(Groups(low, high));
    const XMLElement& r = fifty.RunOne("IWaldWolfowitzRuns", Entry());
    // mu = 2 x 25 x 25 / 50 + 1 = 26.
    const double mean = 26.0;
    // With 2AB = 1250 and N = 50, sigma is about 3.50, so z is about -6.86 with no half-unit
    // correction.
    const double se = std::sqrt(1250.0 * (1250.0 - 50.0) / (2500.0 * 49.0));
    EXPECT_NEAR(Number(r, "StatisticsResult/MinimumPossible/StandardTestStatistic"), (2.0 - mean) / se, 1e-12);
}

TEST(WaldWolfRuns, GivenGroupsAndErrors)
{
    // The pairs are {value, category}: 1 C, 2 A, 3 C, 4 B.
    std::vector<Case> cases = {{1, 2}, {2, 0}, {3, 2}, {4, 1}};
    GroupRun run(cases, false, {"A", "B", "C"});
    // With C against A and B pooled, 1 C, 2 A, 3 C, 4 B alternate, giving 4 runs.
    const XMLElement& r = run.RunOne("IWaldWolfowitzRuns", Entry({"C"}, {"A", "B"}));
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "CategoryListsAreSpecified_I_WaldWolfowitzRuns_2");
    EXPECT_EQ(Number(r, "StatisticsResult/MinimumPossible/TestStatistic"), 4.0);
    GroupRun three(cases, false, {"A", "B", "C"});
    // Three categories without group lists give an error.
    EXPECT_EQ(Messages(three.RunOne("IWaldWolfowitzRuns", Entry())), std::vector<std::string>{"221409 error"});
    GroupRun unknown(cases, false, {"A", "B", "C"});
    // A listed category that is absent from the field is named in the error.
    EXPECT_EQ(Messages(unknown.RunOne("IWaldWolfowitzRuns", Entry({"A"}, {"Z"}))),
              std::vector<std::string>{"221401 error Z"});
    // One case a group: no variance of the run count.
    GroupRun tiny(Groups({1}, {2}));
    EXPECT_EQ(Messages(tiny.RunOne("IWaldWolfowitzRuns", Entry())), std::vector<std::string>{"220007 error"});
}

}  // namespace
