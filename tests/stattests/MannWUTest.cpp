// Mann-Whitney U: statistics, exact and asymptotic significance, group tables, group choice and
// the errors of unusable groups.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "TwoGroupFixture.h"
#include "stattests/MannWhitneyExact.h"

namespace {

using namespace two_group;

TEST(MannWhitneyExact, ArrangementCountsAreTheGaussianBinomialCoefficients)
{
    // For groups of 3 and 4, U runs from 0 to 12, giving 13 counts that together number the C(7,
    // 3) = 35 arrangements.
    const std::vector<double> f = mann_whitney::ArrangementCounts(3, 4);
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(std::vector<double>(f.begin(), f.begin() + 8), (std::vector<double>{1, 1, 2, 3, 4, 4, 5, 4}));
    EXPECT_EQ(std::accumulate(f.begin(), f.end(), 0.0), 35.0);
    // C(40, 20) arrangements, symmetric about 200.
    const std::vector<double> g = mann_whitney::ArrangementCounts(20, 20);
    // The 401 counts for 20 x 20 add up to C(40, 20). The loop checks that each count equals its
    // mirror about index 200.
    EXPECT_EQ(std::accumulate(g.begin(), g.end(), 0.0), 137846528820.0);
    for (std::size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i], g[g.size() - 1 - i]) << i;
}

// Just above the centre, the two-sided p is twice the upper tail (R: wilcox.test(exact = TRUE)):
// a rule that switches tails at ceil((mn + 1) / 2) reports 1 there.
TEST(MannWhitneyExact, SmallerTailJustAboveTheCentre)
{
    struct Row {
        int64_t m, n;
        double u, p;
    };
    // Counts for 3 x 4 up to U = 5 are 1 + 1 + 2 + 3 + 4 + 4 = 15, so u = 7 gives 2 x 15/35 by
    // symmetry. U = 0 and U = 12 each give 2 x 1/35.
    const Row rows[] = {
        {3, 4, 7.0, 30.0 / 35.0},    // 0.857
        {4, 4, 9.0, 62.0 / 70.0},    // 0.886
        {5, 6, 16.0, 430.0 / 462.0}, // 0.931
        {3, 4, 6.0, 1.0},            // the centre
        {3, 4, 0.0, 2.0 / 35.0},
        {3, 4, 12.0, 2.0 / 35.0},
        {3, 4, 5.5, 30.0 / 35.0},    // ties: P(U <= 5) against P(U >= 6)
    };
    for (const Row& row : rows)
        EXPECT_NEAR(mann_whitney::ExactTwoSidedSig(row.m, row.n, row.u), row.p, 1e-15) << row.m << "x" << row.n << " u " << row.u;
}

TEST(MannWU, SeparatedGroupsGiveTheirStatisticsAndTables)
{
    // Every value of the second group exceeds every value of the first: ranks 1 to 7, so U = 3 x 4
    // = 12 and W = 4 + 5 + 6 + 7 = 22.
    GroupRun run(Groups({1, 2, 3}, {4, 5, 6, 7}));
    const XMLElement& r = run.RunOne("IMannWhitneyU", Entry());
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");  // exact p = 2/35 > 0.05
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "DefaultAllDistinctValuesUsed_I_MannWhitneyU_2");
    EXPECT_EQ(Value(r, "Group0/GroupIndex"), "0");
    EXPECT_EQ(Value(r, "Group1/GroupIndex"), "1");
    EXPECT_EQ(Number(r, "Group0/N"), 3.0);
    EXPECT_EQ(Number(r, "Group0/MeanOfRank"), 2.0);
    EXPECT_EQ(Number(r, "Group1/MeanOfRank"), 5.5);
    EXPECT_EQ(Rows(*Table(*Table(r, "Group1"), "Interval")), (std::vector<std::string>{"1;1;1;1", "4;5;6;7"}));
    EXPECT_EQ(Number(r, "StatisticsResult/TotalN"), 7.0);
    EXPECT_EQ(Number(r, "StatisticsResult/MannWhitneyU"), 12.0);
    EXPECT_EQ(Number(r, "StatisticsResult/WilcoxonW"), 22.0);
    EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), 12.0);
    // With no ties, SE = sqrt(m n (N + 1) / 12) = sqrt(8), and z = (12 - 6) / sqrt(8), where 6 is
    // mn / 2.
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(3.0 * 4.0 * 8.0 / 12.0), 1e-12);
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardTestStatistic"), 6.0 / std::sqrt(8.0), 1e-12);
    EXPECT_NEAR(Number(r, "StatisticsResult/ExactSig2Tailed"), 2.0 / 35.0, 1e-15);
}

TEST(MannWU, WeightsActAsRepeatedCasesAndZerosAreCountedApart)
{
    GroupRun expanded(Groups({0, 0, 1, 2, 2, 2}, {2, 3, 3, 5}));
    const XMLElement& a = expanded.RunOne("IMannWhitneyU", Entry());
    // Each case is value, group, weight. The weight 1.5 must count as a single case, since the
    // expanded run holds just one value 1.
    std::vector<Case> cases = {{0, 0, 2.0}, {1, 0, 1.5}, {2, 0, 3.0}, {2, 1, 1.0}, {3, 1, 2.0}, {5, 1, 1.0}};
    GroupRun weighted(cases, true);
    const XMLElement& b = weighted.RunOne("IMannWhitneyU", Entry());
    for (const char* path : {"StatisticsResult/MannWhitneyU", "StatisticsResult/WilcoxonW", "StatisticsResult/StandardError",
                             "StatisticsResult/AsymptoticSig2Tailed", "StatisticsResult/ExactSig2Tailed", "Group0/MeanOfRank"})
        EXPECT_NEAR(Number(a, path), Number(b, path), 1e-12) << path;
    // The two zeros of the first group come last in its interval table.
    EXPECT_EQ(Rows(*Table(*Table(b, "Group0"), "Interval")).front(), "1;3;2");
}

TEST(MannWU, AllValuesTiedGiveZAndSignificanceOfTheNullCase)
{
    // Every value tied: the result must report z = 0 and a significance of 1 rather than fail.
    GroupRun run(Groups({4, 4, 4}, {4, 4}));
    const XMLElement& r = run.RunOne("IMannWhitneyU", Entry());
    EXPECT_EQ(Number(r, "StatisticsResult/StandardTestStatistic"), 0.0);
    EXPECT_EQ(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), 1.0);
}

// With 70,000 cases a group, n1 n2 = 4.9e9 lies beyond 32 bits.
TEST(MannWU, LargeGroupsKeepTheirProducts)
{
    // Groups 0..69999 and 100000..169999 are fully separated, so U equals 70000 x 70000 = 4.9e9.
    std::vector<double> low(70000), high(70000);
    std::iota(low.begin(), low.end(), 0.0);
    std::iota(high.begin(), high.end(), 100000.0);
    GroupRun run(Groups(low, high));
    const XMLElement& r = run.RunOne("IMannWhitneyU", Entry());
    EXPECT_EQ(Number(r, "StatisticsResult/MannWhitneyU"), 4.9e9);
    const double n = 140000.0;
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(4.9e9 * (n + 1.0) / 12.0), 1e-3);
    // At this size the exact significance is left out.
    EXPECT_EQ(Value(r, "StatisticsResult/ExactSig2Tailed"), "<absent>");
}

TEST(MannWU, ExactSignificanceOnlyWithinTheSizeLimits)
{
    // The half-offsets in b and c keep every value distinct. 20 x 20 still gets an exact
    // significance and 20 x 21 does not.
    std::vector<double> a(20), b(20), c(21);
    std::iota(a.begin(), a.end(), 0.0);
    std::iota(b.begin(), b.end(), 0.5);
    std::iota(c.begin(), c.end(), 0.5);
    GroupRun at(Groups(a, b));
    EXPECT_NE(Value(at.RunOne("IMannWhitneyU", Entry()), "StatisticsResult/ExactSig2Tailed"), "<absent>");
    GroupRun beyond(Groups(a, c));
    EXPECT_EQ(Value(beyond.RunOne("IMannWhitneyU", Entry()), "StatisticsResult/ExactSig2Tailed"), "<absent>");
}

TEST(MannWU, GivenGroupsPickCategoriesByValue)
{
    // Categories A, B and C are 0, 1 and 2. Group 0 (C) holds values 2, 10 and 11, and group 1 (A
    // and B) holds 1, 3, 9 and 12.
    std::vector<Case> cases = {{1, 0}, {2, 2}, {3, 0}, {9, 1}, {10, 2}, {11, 2}, {12, 1}};
    GroupRun run(cases, false, {"A", "B", "C"});
    const XMLElement& r = run.RunOne("IMannWhitneyU", Entry({"C"}, {"A", "B"}));
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "CategoryListsAreSpecified_I_MannWhitneyU_2");
    EXPECT_EQ(Value(r, "Group0/GroupIndex"), "2");
    EXPECT_EQ(Value(r, "Group1/GroupIndex"), "0;1");
    EXPECT_EQ(Number(r, "Group0/N"), 3.0);
    EXPECT_EQ(Number(r, "Group1/N"), 4.0);
}

TEST(MannWU, UnusableGroupsFailWithTheirCodes)
{
    struct Row {
        const char* name;
        std::vector<Case> cases;
        std::vector<std::string> group1, group2;
        std::string message;
    };
    // Three observed groups and one observed group, with no lists given, fail with the same code.
    const std::vector<Row> rows = {
        {"three observed groups", {{1, 0}, {2, 1}, {3, 2}}, {}, {}, "220709 error"},
        {"one observed group", {{1, 0}, {2, 0}}, {}, {}, "220709 error"},
        {"a value the field lacks", {{1, 0}, {2, 1}}, {"A"}, {"Z"}, "220701 error Z"},
        {"a category in both groups", {{1, 0}, {2, 1}}, {"A"}, {"A", "B"}, "220710 error"},
        {"a group never observed", {{1, 0}, {2, 1}}, {"A"}, {"C"}, "220711 error"},
    };
    for (const Row& row : rows) {
        // Every row uses the same three category names, so only the cases and lists differ.
        GroupRun run(row.cases, false, {"A", "B", "C"});
        const XMLElement& r = run.RunOne("IMannWhitneyU", Entry(row.group1, row.group2));
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown") << row.name;
        EXPECT_EQ(Messages(r), std::vector<std::string>{row.message}) << row.name;
        EXPECT_EQ(Table(r, "StatisticsResult"), nullptr) << row.name;
        // Even a test refused by its builder names its fields.
        EXPECT_EQ(Value(r, "Condition/%0"), "0") << row.name;
        EXPECT_EQ(Value(r, "Condition/%1"), "2") << row.name;
    }
}

}  // namespace
