/*
 * Checks the k-sample median test and its two 2x2 helpers. FisherExactTwoSided and YatesChiSquare
 * are compared directly with reference values. The median test is then run through GroupedRun,
 * built from grouped values and a category count, and its result element is read with Value,
 * Number, TableRows and Cells. The cases cover the switch from Fisher's exact significance to the
 * Yates-corrected chi-square as the total grows, and how values equal to the median are counted.
 * They also cover pairwise comparisons at each pair's own pooled median with a Bonferroni
 * adjustment, the errors that stop the whole test, and a user-given group range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stattests/FisherExact.h"
#include "stattests/KSampleFixture.h"
#include "stattests/MedianChiSquare.h"

namespace {

using k_sample::Cells;
using k_sample::Entry;
using k_sample::GroupedRun;
using k_sample::TableRows;
using one_sample::Messages;
using one_sample::Number;
using one_sample::Table;
using one_sample::Value;

// Repeat and Join build groups of many tied values at two levels, giving the 2x2 tables the cases
// below need.
std::vector<double> Repeat(double value, int times) { return std::vector<double>(static_cast<std::size_t>(times), value); }

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An entry whose median is given by the user, used in place of the pooled median of the data.
MCSettings WithMedian(double median)
{
    MCSettings entry = Entry();
    entry.AddSetting("userSpecifyMedian", true);
    entry.AddSetting("median", median);
    return entry;
}

TEST(KSMedianTest, FisherTwoSidedAsFisherTest)
{
    // R: fisher.test(matrix(c(a, b, c, d), 2, byrow = TRUE))$p.value. The first table's smallest
    // cell lies above its expectation: taking its lower tail wholesale would give 1.
    struct Case {
        double a, b, c, d, p;
    };
    const Case cases[] = {
        {2, 2, 2, 20, 0.098662207357859563}, {3, 1, 1, 3, 0.48571428571428582}, {0, 5, 6, 1, 0.015151515151515155},
        {7, 8, 8, 7, 0.99999999999999989},   {1, 9, 11, 3, 0.0027594561852200836},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FisherExactTwoSided(c.a, c.b, c.c, c.d), c.p, 1e-12 * c.p) << c.a << " " << c.b << " " << c.c;
}

TEST(KSMedianTest, YatesCorrectionFlooredAtZero)
{
    // The balanced table has |ad - bc| = 0 < N/2: no evidence, not a statistic of 0.1.
    const ComparisonOutcome balanced = YatesChiSquare(10, 10, 10, 10);
    EXPECT_EQ(balanced.statistic, 0.0);
    EXPECT_EQ(balanced.significance, 1.0);
    // R: chisq.test(matrix(c(12, 5, 7, 9), 2, byrow = TRUE), correct = TRUE).
    const ComparisonOutcome other = YatesChiSquare(12, 5, 7, 9);
    EXPECT_NEAR(other.statistic, 1.4559963788146839, 1e-13);
    EXPECT_NEAR(other.significance, 0.22756821457580992, 1e-13);
}

TEST(KSMedianTest, TwoGroupsTakeFisherUpToThirtyCasesThenYates)
{
    // Through the test: the [[2, 2], [2, 20]] table at a given median of 3.
    GroupedRun fisher(GroupedRun::Groups({Join(Repeat(1, 2), Repeat(5, 2)), Join(Repeat(1, 2), Repeat(5, 20))}), 2);
    const XMLElement& f = fisher.RunOne("IMedian", WithMedian(3));
    EXPECT_NEAR(Number(f, "StatisticsResult/FisherExactSig"), 0.098662207357859563, 1e-12);
    EXPECT_EQ(Value(f, "StatisticsResult/YatesContinuityCorrection/ChiSquare"), "<absent>");
    EXPECT_EQ(Value(f, "Condition/ConditionKey"), "CategoryListsAreSpecified_I_Median_2");
    EXPECT_EQ(*f.GetAttribute("decision"), "retain");  // on Fisher's p, though the chi-square p is 0.035

    // 40 cases, balanced around the pooled median 3: Yates gives 0 and p = 1.
    GroupedRun yates(GroupedRun::Groups({Join(Repeat(1, 10), Repeat(5, 10)), Join(Repeat(1, 10), Repeat(5, 10))}), 2);
    const XMLElement& y = yates.RunOne("IMedian", Entry());
    EXPECT_EQ(Value(y, "StatisticsResult/Median"), "3");
    EXPECT_EQ(Value(y, "StatisticsResult/YatesContinuityCorrection/ChiSquare"), "0");
    EXPECT_EQ(Value(y, "StatisticsResult/YatesContinuityCorrection/AsymptoticSig2Tailed"), "1");
    EXPECT_EQ(Value(y, "StatisticsResult/FisherExactSig"), "<absent>");

    // Group 0 holds 15 values and group 1 either 15 or 16, so a total of 30 cases still gets
    // Fisher's significance and 31 does not.
    for (const auto& [size, fisherExpected] : {std::pair{15, true}, {16, false}}) {
        std::vector<double> second;
        for (int i = 0; i < size; ++i)
            second.push_back(i + 0.5);
        std::vector<double> first;
        for (int i = 0; i < 15; ++i)
            first.push_back(i);
        GroupedRun run(GroupedRun::Groups({first, second}), 2);
        const XMLElement& r = run.RunOne("IMedian", Entry());
        EXPECT_EQ(Value(r, "StatisticsResult/FisherExactSig") != "<absent>", fisherExpected) << 15 + size;
    }
}

TEST(KSMedianTest, ValuesAtTheMedianCountAtOrBelow)
{
    // Pooled values 1..5 and 3, 3, 3: median 3; group 0 {1, 2, 3, 3} all at or below.
    GroupedRun run(GroupedRun::Groups({{1, 2, 3, 3}, {3, 4, 5, 6}, {0, 7, 8}}), 3);
    const XMLElement& r = run.RunOne("IMedian", Entry());
    EXPECT_EQ(Value(r, "StatisticsResult/Median"), "3");
    // Group 0's four values are all at or below 3 and none above; group 1 has only its 3 at or
    // below. Sorted, the eleven pooled values put a 3 sixth.
    EXPECT_EQ(Value(r, "BoxPlotInfo/Group0/STMedian"), "4");
    EXPECT_EQ(Value(r, "BoxPlotInfo/Group0/GTMedian"), "0");
    EXPECT_EQ(Value(r, "BoxPlotInfo/Group1/STMedian"), "1");
    EXPECT_EQ(Value(r, "BoxPlotInfo/GrandMedian"), "3");
    // Three groups against the two median classes give a 2x3 table with two degrees of freedom.
    EXPECT_EQ(Value(r, "StatisticsResult/DegreeOfFreedom"), "2");
}

TEST(KSMedianTest, ErrorsOfTheWholeTest)
{
    struct Case {
        const char* name;
        MCSettings entry;
        std::vector<std::vector<double>> groups;
        int categories;
        std::string firstMessage;
    };
    // An entry that asks for a user-given median but sets no value.
    MCSettings noMedian = Entry();
    noMedian.AddSetting("userSpecifyMedian", true);
    const Case cases[] = {
        {"a given median above every value", WithMedian(100), {{1, 2}, {3, 4}}, 2, "222325 error"},
        {"a given median below every value", WithMedian(-1), {{1, 2}, {3, 4}}, 2, "222324 error"},
        {"one group with data", Entry(), {{1, 2}, {}}, 2, "222319 error"},
        {"one category", Entry(), {{1, 2}}, 1, "222320 error"},
        {"median asked for but not given", noMedian, {{1}, {2}}, 2, "222322 error"},
    };
    // Only the first message is compared, so a case may carry further messages after its own
    // error; each must still leave the decision unknown.
    for (const Case& c : cases) {
        GroupedRun run(GroupedRun::Groups(c.groups), c.categories);
        const XMLElement& r = run.RunOne("IMedian", c.entry);
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown") << c.name;
        const auto messages = Messages(r);
        ASSERT_FALSE(messages.empty()) << c.name;
        EXPECT_EQ(messages.front(), c.firstMessage) << c.name;
    }
}

TEST(KSMedianTest, PairsUseTheirOwnMedianAndBonferroni)
{
    // Group 2 lies far above groups 0 and 1; each pair is tested at its own pooled median.
    GroupedRun run(GroupedRun::Groups({{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {20, 21, 22, 23, 24, 25}}), 3);
    const XMLElement& r = run.RunOne("IMedian", Entry({{"typeOfMultipleComparison", "pairWise"}}));
    const auto rows = TableRows(r, "PairwiseResult", "Content");
    ASSERT_EQ(rows.size(), 3u);
    // Pair (0, 1): median 4, table [[4, 2], [3, 3]] (R: chisq.test(correct = FALSE)).
    const auto first = Cells(rows[0]);
    EXPECT_NEAR(first[2], 0.34285714285714286, 1e-14);
    EXPECT_NEAR(first[5], 0.55818464942265733, 1e-14);
    // The raw significance 0.558 times the three comparisons exceeds 1, so the adjusted value is
    // capped at 1.
    EXPECT_DOUBLE_EQ(first[6], 1.0);
    // Pair (0, 2): separated, table [[6, 0], [0, 6]]: chi-square 12.
    const auto second = Cells(rows[1]);
    EXPECT_NEAR(second[2], 12.0, 1e-13);
    // With a raw p far below 1/3 the product stays under the cap, so the adjusted value is exactly
    // three times the raw one; rows follow pair order, (0, 2) second.
    EXPECT_NEAR(second[6], 3.0 * second[5], 1e-15);
    EXPECT_EQ(rows[1].substr(0, 4), "0;2;");
}

TEST(KSMedianTest, AnUntestablePairWarnsWithItsGroups)
{
    // Groups 0 and 1 hold one tied value: the pair's own median is that value and nothing lies
    // above it (222328 naming "0;1"); the pairs with group 2 are tested.
    GroupedRun run(GroupedRun::Groups({{5, 5, 5}, {5, 5}, {1, 9, 10}}), 3);
    const XMLElement& r = run.RunOne("IMedian", Entry({{"typeOfMultipleComparison", "pairWise"}}));
    // An untestable pair does not fail the whole test: the decision is still made.
    EXPECT_NE(*r.GetAttribute("decision"), "unknown");
    const XMLElement* messages = Table(r, "WarningMessages");
    ASSERT_NE(messages, nullptr);
    bool found = false;
    for (const auto& message : messages->GetChildren())
        found = found || (Value(*message, "code") == "222328" && Value(*message, "group") == "0;1");
    EXPECT_TRUE(found);
    const auto rows = TableRows(r, "PairwiseResult", "Content");
    ASSERT_EQ(rows.size(), 3u);
    // The untestable pair keeps its row, first, with its statistic and significance missing.
    EXPECT_EQ(rows[0], "0;1;__MISSING__;;;__MISSING__;__MISSING__");
}

}  // namespace

namespace {

// The range bounds go in as strings, so a non-numeric or reversed range reaches the test and is
// reported there.
MCSettings WithRange(const char* lowest, const char* highest)
{
    MCSettings entry = Entry();
    entry.AddSetting("userSpecifyGroupRange", true);
    entry.AddSetting("groupRangeMinimum", lowest);
    entry.AddSetting("groupRangeMaximum", highest);
    return entry;
}

TEST(KSMedianTest, GroupRangeKeepsItsGroupsAndNamesAValueTheFieldLacks)
{
    // Categories 1, 2, 3 (indices 0..2); the range 2..3 leaves group index 0 out.
    const auto rows = GroupedRun::Groups({{100, 101, 102}, {1, 2, 3, 4}, {5, 6, 7, 8}});
    GroupedRun ranged(rows, 3);
    const XMLElement& r = ranged.RunOne("IMedian", WithRange("2", "3"));
    // Only groups 1 and 2 remain: eight values 1..8 with pooled median (4 + 5) / 2 = 4.5.
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "8");
    EXPECT_EQ(Value(r, "StatisticsResult/Median"), "4.5");
    EXPECT_EQ(Value(r, "BoxPlotInfo/GroupCount"), "2");
    // Kept groups keep their original indices, so BoxPlotInfo has Group1 but no Group0.
    EXPECT_EQ(Value(r, "BoxPlotInfo/Group1/GroupIndex"), "1");
    EXPECT_EQ(Table(*Table(r, "BoxPlotInfo"), "Group0"), nullptr);

    struct Bad {
        const char* lowest;
        const char* highest;
        std::string message;
    };
    // A maximum of 7 that the field lacks, a non-numeric minimum and a reversed range each yield
    // the single 222338 error naming the bad value or the range.
    for (const Bad& bad : {Bad{"2", "7", "222338 error 7"}, Bad{"x", "3", "222338 error x"}, Bad{"3", "1", "222338 error 3..1"}}) {
        GroupedRun run(rows, 3);
        const XMLElement& failed = run.RunOne("IMedian", WithRange(bad.lowest, bad.highest));
        EXPECT_EQ(*failed.GetAttribute("decision"), "unknown");
        EXPECT_EQ(Messages(failed), std::vector<std::string>{bad.message});
    }
}

}  // namespace
