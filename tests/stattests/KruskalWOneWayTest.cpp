/*
 * Checks the Kruskal-Wallis procedure through the GroupedRun fixture: each test builds cases from
 * per-category value lists, runs IKruskalWallis with settings from Entry, and reads the XML result
 * by path. The statistic, degrees of freedom and significance are compared with hand values,
 * weighted cases with repeated records, and all-tied data with the no-evidence result. The
 * comparison type chooses pairwise or stepwise tables, whose rows Cells splits into numbers. Empty
 * categories, too few groups with data and bad settings are checked through message codes and
 * absent tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stattests/KSampleFixture.h"

namespace {

using k_sample::Cells;
using k_sample::Entry;
using k_sample::GroupedRun;
using k_sample::TableRows;
using one_sample::Messages;
using one_sample::Number;
using one_sample::Table;
using one_sample::Value;

// Default settings with only the multiple-comparison type set; the string is passed as given, so
// an unknown type reaches the builder's check.
MCSettings Comparisons(const char* type) { return Entry({{"typeOfMultipleComparison", type}}); }

TEST(KruskalWOneWayTest, UntiedGroupsByHand)
{
    // Sizes 2, 3, 4 of the ranks 1..9: R = 6, 14, 25; H = 12 A / (9 x 10) - 30 with
    // A = 36/2 + 196/3 + 625/4, and p = exp(-H/2) on 2 degrees of freedom.
    GroupedRun run(GroupedRun::Groups({{1, 5}, {2, 3, 9}, {4, 6, 7, 8}}), 3);
    const XMLElement& r = run.RunOne("IKruskalWallis", Entry());
    // A = 18 + 65.333 + 156.25 = 239.583, so H = 12 x 239.583 / 90 - 30 = 31.944 - 30 = 1.944 and
    // p = exp(-0.972) ≈ 0.378, hence "retain".
    const double h = 12.0 * (18.0 + 196.0 / 3.0 + 156.25) / 90.0 - 30.0;
    EXPECT_NEAR(Number(r, "StatisticsResult/TestStatistic"), h, 1e-13);
    EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), std::exp(-h / 2.0), 1e-14);
    EXPECT_EQ(Value(r, "StatisticsResult/DegreeOfFreedom"), "2");
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "9");
    // Group 1 holds ranks 2, 3 and 9: mean 14/3, written to 15 significant digits.
    EXPECT_EQ(Value(r, "BoxPlotInfo/Group1/MeanOfRank"), "4.66666666666667");
    EXPECT_EQ(Messages(r), std::vector<std::string>{"222111 helpMessage"});
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

TEST(KruskalWOneWayTest, WeightsCountAsRepeatedRecords)
{
    // Rows are value, group, weight; expanded they give 2 + 1 + 3 + 1 + 2 + 1 = 10 records, the
    // TotalN expected below.
    std::vector<k_sample::Row> weighted = {{1, 0, 2}, {3, 0, 1}, {2, 1, 3}, {5, 1, 1}, {4, 2, 2}, {6, 2, 1}};
    std::vector<k_sample::Row> repeated;
    for (const auto& row : weighted)
        for (int k = 0; k < static_cast<int>(row.w); ++k)
            repeated.push_back({row.x, row.group});
    GroupedRun byWeight(weighted, 3, true);
    GroupedRun byRows(repeated, 3);
    const XMLElement& a = byWeight.RunOne("IKruskalWallis", Comparisons("pairWise"));
    const XMLElement& b = byRows.RunOne("IKruskalWallis", Comparisons("pairWise"));
    EXPECT_EQ(Value(a, "StatisticsResult/TestStatistic"), Value(b, "StatisticsResult/TestStatistic"));
    EXPECT_EQ(Value(a, "StatisticsResult/TotalN"), "10");
    EXPECT_EQ(TableRows(a, "PairwiseResult", "Content"), TableRows(b, "PairwiseResult", "Content"));
}

TEST(KruskalWOneWayTest, AllValuesTiedGiveNoEvidence)
{
    // Every value equal forms one tie block; the expected output is a statistic of 0 and p of 1,
    // and each pairwise z of 0 and p of 1, rather than missing values.
    GroupedRun run(GroupedRun::Groups({{4, 4}, {4, 4, 4}, {4}}), 3);
    const XMLElement& r = run.RunOne("IKruskalWallis", Comparisons("pairWise"));
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), "1");
    for (const auto& row : TableRows(r, "PairwiseResult", "Content")) {
        const auto cells = Cells(row);
        EXPECT_EQ(cells[4], 0.0) << row;  // z
        EXPECT_EQ(cells[5], 1.0) << row;  // p
    }
}

TEST(KruskalWOneWayTest, EmptyCategoryCountsInTheStepwiseAdjustmentOnly)
{
    // Four categories, the third without records: three groups with data, so pairs are adjusted
    // over 3 samples (x 3) while a two-group stepwise subset counts n = 4: a = 1 - (1 - p)^2.
    const auto rows = GroupedRun::Groups({{1, 2, 3, 4}, {2.5, 5, 6, 7}, {}, {6.5, 8, 9, 10}});
    GroupedRun pairwise(rows, 4);
    const XMLElement& p = pairwise.RunOne("IKruskalWallis", Comparisons("pairWise"));
    EXPECT_EQ(Value(p, "BoxPlotInfo/GroupCount"), "4");
    EXPECT_EQ(Value(p, "BoxPlotInfo/Group2/GroupIndex"), "<absent>");
    // Only the three groups with data are paired, giving three rows; the second pairs categories 0
    // and 3, and its adjusted p (column 6) is its p (column 5) times 3, capped at 1.
    const auto pairs = TableRows(p, "PairwiseResult", "Content");
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1].substr(0, 4), "0;3;");
    const auto cells = Cells(pairs[1]);
    EXPECT_NEAR(cells[6], std::min(1.0, 3.0 * cells[5]), 1e-15);

    GroupedRun stepwise(rows, 4);
    const XMLElement& s = stepwise.RunOne("IKruskalWallis", Comparisons("stepWise"));
    const auto subsets = TableRows(s, "StepwiseResult", "Content");
    int twoGroupSubsets = 0;
    for (const auto& row : subsets) {
        const auto c = Cells(row);
        // Columns 0 and 1 bound a run in the mean-rank order, so a difference of 1 means two
        // adjacent groups; subsets with a missing p are skipped.
        if (c[1] - c[0] == 1 && !MCMV::IsMissing(c[5])) {
            ++twoGroupSubsets;
            EXPECT_NEAR(c[6], 1.0 - std::pow(1.0 - c[5], 2.0), 1e-15) << row;
        }
    }
    EXPECT_GT(twoGroupSubsets, 0);
    // The first info row is the mean-rank order of the groups with data; the empty category 2 is
    // left out.
    EXPECT_EQ(TableRows(s, "StepwiseResult", "StepwiseInfo").front(), "0;1;3");
}

TEST(KruskalWOneWayTest, SeparatedGroupsAreIsolatedByTheStepwiseSearch)
{
    // Three far-apart groups of 8: every subset is rejected, every group ends alone.
    std::vector<std::vector<double>> groups(3);
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 8; ++i)
            groups[static_cast<std::size_t>(2 - g)].push_back(100.0 * g + i);
    GroupedRun run(GroupedRun::Groups(groups), 3);
    const XMLElement& r = run.RunOne("IKruskalWallis", Comparisons("stepWise"));
    // Ordered by mean rank: category 2 (lowest values) first.
    EXPECT_EQ(TableRows(r, "StepwiseResult", "StepwiseInfo").front(), "2;1;0");
    // Each row is a one-group subset with nothing left to test, hence the missing markers; warning
    // 220013 is expected three times, once for each of the three groups.
    const std::vector<std::string> isolated = {"0;0;__MISSING__;;;__MISSING__;__MISSING__",
                                               "1;1;__MISSING__;;;__MISSING__;__MISSING__",
                                               "2;2;__MISSING__;;;__MISSING__;__MISSING__"};
    EXPECT_EQ(TableRows(r, "StepwiseResult", "Content"), isolated);
    const auto messages = Messages(r);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "220013 warning"), 3);
    EXPECT_EQ(Value(r, "StepwiseResult/fieldIndex"), "2");
}

TEST(KruskalWOneWayTest, ComparisonsNeedThreeGroupsWithData)
{
    const auto rows = GroupedRun::Groups({{1, 2, 3}, {}, {4, 5, 6}});
    // With the middle category empty only two groups carry data: the main test still decides, but
    // each comparison type warns with its own code and neither comparison table is written.
    for (const auto& [type, code] : {std::pair{"pairWise", "222118 warning"}, {"stepWise", "222116 warning"}}) {
        GroupedRun run(rows, 3);
        const XMLElement& r = run.RunOne("IKruskalWallis", Comparisons(type));
        EXPECT_NE(*r.GetAttribute("decision"), "unknown");
        const auto messages = Messages(r);
        EXPECT_NE(std::find(messages.begin(), messages.end(), code), messages.end()) << type;
        EXPECT_EQ(Table(r, "PairwiseResult"), nullptr);
        EXPECT_EQ(Table(r, "StepwiseResult"), nullptr);
    }
}

TEST(KruskalWOneWayTest, BuilderAndDataErrors)
{
    struct Case {
        const char* name;
        MCSettings entry;
        std::vector<std::vector<double>> groups;
        int categories;
        std::string firstMessage;
    };
    MCSettings continuousGroup = Entry();
    // The defaults are replaced by just the two variable names, with "w" as grouping field; this
    // case expects error 222110 for it.
    continuousGroup = MCSettings();
    continuousGroup.AddSetting("variableName", "x");
    continuousGroup.AddSetting("groupVariableName", "w");
    const Case cases[] = {
        {"grouping field not categorical", continuousGroup, {{1}, {2}}, 2, "222110 error 1"},
        {"unknown comparison option", Comparisons("allPairs"), {{1}, {2}}, 2, "222101 error allPairs"},
        {"one category", Entry(), {{1, 2}}, 1, "222115 error 2"},
        {"one group with data", Entry(), {{1, 2}, {}}, 2, "222112 error"},
    };
    // Each builder or data error must leave the decision "unknown", put the listed code first
    // among the messages and write no StatisticsResult table.
    for (const Case& c : cases) {
        GroupedRun run(GroupedRun::Groups(c.groups), c.categories);
        const XMLElement& r = run.RunOne("IKruskalWallis", c.entry);
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown") << c.name;
        const auto messages = Messages(r);
        ASSERT_FALSE(messages.empty()) << c.name;
        EXPECT_EQ(messages.front(), c.firstMessage) << c.name;
        EXPECT_EQ(Table(r, "StatisticsResult"), nullptr) << c.name;
    }
}

}  // namespace

namespace {

TEST(KruskalWOneWayTest, BoxPlotsAndTheMedianAsTieBreak)
{
    // Groups 0 and 1 have the same mean rank (4); group 1's median (3) is the lower, so it comes
    // first. Group 2 holds an outlier: hinges 2 and 4, fences -1 and 7, so 100 lies beyond.
    GroupedRun run(GroupedRun::Groups({{1, 5, 6}, {2, 3, 7}, {4, 8, 9}, {11, 12, 13, 14, 100}}), 4);
    const XMLElement& r = run.RunOne("IKruskalWallis", Comparisons("stepWise"));
    // Mean ranks: group 0 (ranks 1, 5, 6) and group 1 (2, 3, 7) both 4, groups 2 and 3 higher;
    // group 1 goes first on its lower median.
    EXPECT_EQ(TableRows(r, "StepwiseResult", "StepwiseInfo").front(), "1;0;2;3");
    const XMLElement* group = Table(*Table(r, "BoxPlotInfo"), "Group3");
    ASSERT_NE(group, nullptr);
    // Box row: lowest value, lower hinge, median, upper hinge, highest value short of the outlier;
    // 100 is left out of the box and listed among the outliers.
    EXPECT_EQ(one_sample::Rows(*Table(*group, "Box")), std::vector<std::string>{"11;12;13;14;14"});
    EXPECT_EQ(one_sample::Rows(*Table(*group, "Outliers")).front(), "100");
}

}  // namespace
