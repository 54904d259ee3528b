/*
 * Checks the Jonckheere-Terpstra trend test through the k-sample fixture. Each case builds grouped
 * values with GroupedRun::Groups and a category count, runs the entry with RunOne and reads the
 * returned result element with Value, Number, TableRows and Cells. The checks cover the statistic,
 * standard error and significances worked by hand, how two groups reduce to Mann-Whitney U, and
 * the tail chosen by the hypothesis order. They also cover pairwise and stepwise comparisons, and
 * the warnings and errors when there are too few groups or a group is empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "algcore/MCDistFun.h"
#include "stattests/KSampleFixture.h"
#include "stattests/NPARJonckTer.h"

namespace {

using k_sample::Cells;
using k_sample::Entry;
using k_sample::GroupedRun;
using k_sample::TableRows;
using one_sample::Messages;
using one_sample::Number;
using one_sample::Table;
using one_sample::Value;

// Entry settings with a hypothesis order and a multiple-comparison type, which defaults to no
// comparisons.
MCSettings Ordered(const char* order, const char* comparison = "none")
{
    return Entry({{"orderOfHypotheses", order}, {"typeOfMultipleComparison", comparison}});
}

TEST(JonckTerTest, JByHandWithTies)
{
    // Pairs (0,1): 1.5 + 2; (0,2): 2 + 2; (1,2): 1.5 + 2. J = 11, mean (36 - 12) / 4 = 6.
    GroupedRun run(GroupedRun::Groups({{1, 2}, {2, 3}, {3, 4}}), 3);
    const XMLElement& r = run.RunOne("IJonckheereTerpstra", Entry());
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "11");
    // z is checked as (J - mean) / SE with J = 11 and mean 6, taking the standard error from the
    // output, so the statistic, mean and SE must agree with each other.
    const double z = Number(r, "StatisticsResult/StandardTestStatistic");
    EXPECT_NEAR((11.0 - 6.0) / Number(r, "StatisticsResult/StandardError"), z, 1e-14);
    // The two-sided significance is twice the upper tail at z; z is positive here since J = 11
    // lies above the mean of 6.
    EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), 2.0 * MCDistFun::UpperStdNorm(z), 1e-15);
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "6");
}

TEST(JonckTerTest, TwoGroupsReduceToMannWhitney)
{
    // U of group 2 over group 1 = 1 + 1.5 + 3 + 3 = 8.5 (the 3s tie); its variance with ties
    // n1 n2 / 12 (N + 1 - sum(t^3 - t) / (N (N - 1))) = 12 / 12 (8 - 6 / 42).
    GroupedRun run(GroupedRun::Groups({{1, 3, 5}, {2, 3, 6, 7}}), 2);
    const XMLElement& r = run.RunOne("IJonckheereTerpstra", Entry());
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "8.5");
    // Here n1 n2 = 12 and N = 7, so N + 1 = 8; the one tie of two 3s gives t^3 - t = 6, divided by
    // N (N - 1) = 42.
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(8.0 - 6.0 / 42.0), 1e-14);
}

TEST(JonckTerTest, AllValuesTiedSitAtTheMean)
{
    GroupedRun run(GroupedRun::Groups({{2, 2}, {2, 2, 2}, {2}}), 3);
    // Every between-group pair is a tie counting 1/2: 2·3/2 + 2·1/2 + 3·1/2 = 5.5, exactly the
    // mean, so z is 0 and the two-sided significance is 1.
    const XMLElement& r = run.RunOne("IJonckheereTerpstra", Entry());
    // J = mean = (36 - 4 - 9 - 1) / 4 = 5.5.
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "5.5");
    EXPECT_EQ(Value(r, "StatisticsResult/StandardTestStatistic"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), "1");
}

TEST(JonckTerTest, DirectionalSignificanceFollowsTheOrder)
{
    // Default order: the tail on the side of z. Reverse order: the lower tail, where a
    // descending trend lies (not pnorm(|z|), which is at least 0.5 whatever the data).
    EXPECT_DOUBLE_EQ(NPARJonckTer::DirectionalSignificance(2.0, true), MCDistFun::UpperStdNorm(2.0));
    EXPECT_DOUBLE_EQ(NPARJonckTer::DirectionalSignificance(-2.0, true), MCDistFun::CdfStdNorm(-2.0));
    EXPECT_DOUBLE_EQ(NPARJonckTer::DirectionalSignificance(-2.0, false), MCDistFun::CdfStdNorm(-2.0));
    EXPECT_DOUBLE_EQ(NPARJonckTer::DirectionalSignificance(2.0, false), MCDistFun::CdfStdNorm(2.0));
}

TEST(JonckTerTest, ADescendingTrendIsFoundInTheReverseOrder)
{
    // Four groups falling from group to group: z < 0 overall and for every pair.
    const auto rows = GroupedRun::Groups({{30, 31, 32, 33, 34}, {20, 21, 22, 23, 24}, {10, 11, 12, 13, 14}, {0, 1, 2, 3, 4}});
    // Both orders run on the same falling data, and in both every pair's significance is the
    // lower-tail value at its negative z.
    for (const char* order : {"orderLargestToSmallest", "orderSmallestToLargest"}) {
        GroupedRun run(rows, 4);
        const XMLElement& r = run.RunOne("IJonckheereTerpstra", Ordered(order, "pairWise"));
        EXPECT_LT(Number(r, "StatisticsResult/StandardTestStatistic"), 0.0);
        const auto pairs = TableRows(r, "PairwiseResult", "Content");
        // Four groups give 4·3/2 = 6 pairs.
        ASSERT_EQ(pairs.size(), 6u) << order;
        for (const auto& pair : pairs) {
            const auto cells = Cells(pair);
            // Column 4 holds the pair's z, column 5 its significance and column 6 that
            // significance times the six comparisons, capped at 1.
            EXPECT_LT(cells[4], 0.0) << pair;
            EXPECT_NEAR(cells[5], MCDistFun::CdfStdNorm(cells[4]), 1e-15) << order << " " << pair;
            EXPECT_LT(cells[5], 0.01) << order << " " << pair;
            EXPECT_NEAR(cells[6], std::min(1.0, 6.0 * cells[5]), 1e-15) << pair;
        }
    }
}

TEST(JonckTerTest, StepwiseKeepsCodeOrderAndComparisonsNeedThreeGroups)
{
    // Groups 0 and 1 alike, group 2 far above: subsets [0,1] homogeneous, [1,2] rejected.
    GroupedRun run(GroupedRun::Groups({{1, 2, 3, 4, 5, 6}, {1.5, 2.5, 3.5, 4.5, 5.5, 6.5}, {20, 21, 22, 23, 24, 25}}), 3);
    const XMLElement& r = run.RunOne("IJonckheereTerpstra", Ordered("orderSmallestToLargest", "stepWise"));
    // The first StepwiseInfo row lists the groups by code, 0;1;2.
    EXPECT_EQ(TableRows(r, "StepwiseResult", "StepwiseInfo").front(), "0;1;2");
    const auto subsets = TableRows(r, "StepwiseResult", "Content");
    ASSERT_EQ(subsets.size(), 2u);
    EXPECT_EQ(subsets[0].substr(0, 4), "0;1;");
    // A subset of group 2 alone leaves its statistic and significance cells missing.
    EXPECT_EQ(subsets[1], "2;2;__MISSING__;;;__MISSING__;__MISSING__");

    // With only two groups each comparison type yields its own warning code and no PairwiseResult
    // table is written.
    for (const auto& [type, code] : {std::pair{"pairWise", "222223 warning"}, {"stepWise", "222221 warning"}}) {
        GroupedRun two(GroupedRun::Groups({{1, 2, 3}, {4, 5, 6}}), 2);
        const XMLElement& t = two.RunOne("IJonckheereTerpstra", Ordered("orderSmallestToLargest", type));
        const auto messages = Messages(t);
        EXPECT_NE(std::find(messages.begin(), messages.end(), code), messages.end()) << type;
        EXPECT_EQ(Table(t, "PairwiseResult"), nullptr);
    }
}

TEST(JonckTerTest, AnEmptyGroupOfTwoFailsTheTest)
{
    // The empty second group leaves one group with data: the decision is unknown and 222210 is the
    // only message.
    GroupedRun run(GroupedRun::Groups({{1, 2, 3}, {}}), 2);
    const XMLElement& r = run.RunOne("IJonckheereTerpstra", Entry());
    EXPECT_EQ(*r.GetAttribute("decision"), "unknown");
    EXPECT_EQ(Messages(r), std::vector<std::string>{"222210 error"});
}

}  // namespace
