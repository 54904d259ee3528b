// Moses test of extreme reactions: the span distribution against enumeration of all placements,
// spans with and without trimming, the number trimmed, box plots and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TwoGroupFixture.h"
#include "stattests/MosesSpan.h"

namespace {

using namespace two_group;

// P(S <= s) by enumerating every placement of m control cases among m + n positions.
double EnumeratedProbability(int m, int n, int h, int s)
{
    std::vector<bool> control(static_cast<std::size_t>(m + n), false);
    std::fill(control.begin(), control.begin() + m, true);
    double hits = 0.0;
    double total = 0.0;
    do {
        std::vector<int> positions;
        for (int i = 0; i < m + n; ++i) {
            if (control[static_cast<std::size_t>(i)]) positions.push_back(i);
        }
        const int span = positions[static_cast<std::size_t>(m - 1 - h)] - positions[static_cast<std::size_t>(h)] + 1;
        hits += span <= s ? 1.0 : 0.0;
        total += 1.0;
    } while (std::prev_permutation(control.begin(), control.end()));
    return hits / total;
}

TEST(MosesSpan, ClosedFormEqualsEnumerationOfPlacements)
{
    for (int m = 1; m <= 6; ++m) {
        for (int n = 1; n <= 6; ++n) {
            for (int h = 0; 2 * h < m; ++h) {
                for (int s = m - 2 * h - 1; s <= m + n; ++s) {
                    EXPECT_NEAR(moses::SpanAtMostProbability(m, n, h, s), EnumeratedProbability(m, n, h, s), 1e-12)
                        << "m " << m << " n " << n << " h " << h << " s " << s;
                }
            }
        }
    }
    // At the smallest span the probability is not 0: C(n + 2h + 1, n) / C(m + n, m).
    EXPECT_NEAR(moses::SpanAtMostProbability(5, 6, 0, 5), 7.0 / 462.0, 1e-15);
    EXPECT_NEAR(moses::SpanAtMostProbability(5, 6, 1, 3), 84.0 / 462.0, 1e-15);
    EXPECT_TRUE(std::isnan(moses::SpanAtMostProbability(2, 6, 1, 1)));
}

TEST(Moses, SpansTrimmingAndBoxPlots)
{
    // Control ranks 3..12 of 20 (values 3..12); experimental cases at both ends, one far out.
    std::vector<double> control, experimental;
    for (int v = 3; v <= 12; ++v) control.push_back(v);
    for (double v : {1.0, 2.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 60.0}) experimental.push_back(v);
    GroupRun run(Groups(control, experimental));
    run.settings.AddSetting("caseIDVariableName", "id");
    const XMLElement& r = run.RunOne("IMoses", Entry());
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "DefaultAllDistinctValuesUsed_I_Moses_2");
    EXPECT_EQ(Number(r, "StatisticsResult/TotalN"), 20.0);
    EXPECT_EQ(Number(r, "StatisticsResult/ObservedControlGroup/TestStatistic"), 10.0);
    EXPECT_NEAR(Number(r, "StatisticsResult/ObservedControlGroup/ExactSig1Tailed"),
                moses::SpanAtMostProbability(10, 10, 0, 10), 1e-15);
    // h = max(1, floor(0.05 x 10)) = 1: ranks 4..11.
    EXPECT_EQ(Number(r, "StatisticsResult/TrimmedControlGroup/TestStatistic"), 8.0);
    EXPECT_EQ(Number(r, "StatisticsResult/TrimmedControlGroup/OutliersTrimmedFromEachEnd"), 1.0);
    const double p = moses::SpanAtMostProbability(10, 10, 1, 8);
    EXPECT_NEAR(Number(r, "StatisticsResult/TrimmedControlGroup/ExactSig1Tailed"), p, 1e-15);
    EXPECT_EQ(*r.GetAttribute("decision"), p < 0.05 ? "reject" : "retain");
    EXPECT_EQ(Value(r, "BoxPlotInfo/GroupFieldIndex"), "2");
    EXPECT_EQ(Value(r, "BoxPlotInfo/GroupCount"), "2");
    const XMLElement* group1 = Table(*Table(r, "BoxPlotInfo"), "Group1");
    ASSERT_NE(group1, nullptr);
    EXPECT_EQ(Value(*group1, "GroupIndex"), "1");
    // Hinges 13 and 18 (depth 3): fences 5.5 and 25.5; 1, 2 and 60 are outliers (case ids 11, 12, 20).
    EXPECT_EQ(Rows(*Table(*group1, "Box")), std::vector<std::string>{"13;13;15.5;18;19"});
    EXPECT_EQ(Rows(*Table(*group1, "Outliers")), (std::vector<std::string>{"2;1;60", "12;11;20"}));
}

TEST(Moses, WeightedControlPartlyTrimmedAndAReducedCount)
{
    // A control value of weight 3 at the bottom with h = 2 is only partly trimmed: it stays the
    // first kept rank (2, the mid-rank of 1..3).
    std::vector<Case> cases = {{1, 0, 3.0}, {2, 1}, {3, 0}, {4, 0}, {5, 1}, {6, 0}, {7, 0}, {8, 1}, {9, 0}};
    GroupRun run(cases, true);
    MCSettings entry = Entry();
    entry.AddSetting("userSpecifyNumberOfOutliers", true);
    entry.AddSetting("NumberOfOutliers", 2.0);
    const XMLElement& r = run.RunOne("IMoses", entry);
    // Control: ranks 2 (x3), 5, 6, 8, 9, 11; trimming 2 from the top leaves 8 as the last kept rank.
    EXPECT_EQ(Number(r, "StatisticsResult/ObservedControlGroup/TestStatistic"), 10.0);
    EXPECT_EQ(Number(r, "StatisticsResult/TrimmedControlGroup/TestStatistic"), 7.0);
    EXPECT_TRUE(Messages(r).empty());

    // h = 5 with 8 control cases: warning, and h = 3.
    GroupRun reduced(cases, true);
    entry = Entry();
    entry.AddSetting("userSpecifyNumberOfOutliers", true);
    entry.AddSetting("NumberOfOutliers", 5.0);
    const XMLElement& s = reduced.RunOne("IMoses", entry);
    EXPECT_EQ(Messages(s), std::vector<std::string>{"221117 warning 5 8"});
    EXPECT_EQ(Number(s, "StatisticsResult/TrimmedControlGroup/OutliersTrimmedFromEachEnd"), 3.0);
}

TEST(Moses, GivenControlGroupAndErrors)
{
    std::vector<Case> cases = {{1, 1}, {2, 0}, {3, 0}, {4, 2}, {5, 1}, {6, 2}};
    GroupRun run(cases, false, {"A", "B", "C"});
    const XMLElement& r = run.RunOne("IMoses", Entry({"C"}, {"A", "B"}));
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "CategoryListsAreSpecified_I_Moses_2");
    EXPECT_EQ(Number(r, "StatisticsResult/ObservedControlGroup/TestStatistic"), 3.0);  // ranks 4 and 6
    EXPECT_EQ(Value(r, "BoxPlotInfo/Group1/GroupIndex"), "0;1");

    MCSettings noCount = Entry();
    noCount.AddSetting("userSpecifyNumberOfOutliers", true);
    GroupRun missing(Groups({1, 2}, {3, 4}));
    EXPECT_EQ(Messages(missing.RunOne("IMoses", noCount)), std::vector<std::string>{"221101 error NumberOfOutliers"});
    MCSettings zero = Entry();
    zero.AddSetting("userSpecifyNumberOfOutliers", true);
    zero.AddSetting("NumberOfOutliers", 0.0);
    GroupRun none(Groups({1, 2}, {3, 4}));
    EXPECT_EQ(Messages(none.RunOne("IMoses", zero)), std::vector<std::string>{"221116 error"});
    GroupRun unknown(cases, false, {"A", "B", "C"});
    EXPECT_EQ(Messages(unknown.RunOne("IMoses", Entry({"X"}, {"A"}))), std::vector<std::string>{"221101 error X"});
}

}  // namespace
