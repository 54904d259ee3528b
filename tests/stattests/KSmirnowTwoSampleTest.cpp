// Two-sample Kolmogorov-Smirnov: the extreme differences of the two distribution functions with
// the sign convention of the larger group, Z and its significance, tables and group choice.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "TwoGroupFixture.h"
#include "stattests/KolmogorovSignificance.h"

namespace {

using namespace two_group;

// Reference significance from the same asymptotic routine the test uses, so the checks below test
// how Z is formed and passed on, not the series itself; a z the routine cannot evaluate fails the
// test and returns -1.
double ExpectedP(double z)
{
    double p = -1.0;
    EXPECT_TRUE(KolmogorovAsymptoticSig(z, p));
    return p;
}

TEST(KSmirnowTwoSample, SeparatedGroupsDifferByOneWithTheSignOfTheLargerGroup)
{
    // Group 1 (3 cases) below group 2 (4 cases): F2 - F1 reaches -1.
    GroupRun run(Groups({1, 2, 3}, {4, 5, 6, 7}));
    const XMLElement& r = run.RunOne("IKolmogorovSmirnov", Entry());
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "DefaultAllDistinctValuesUsed_I_KolmogorovSmirnov_2");
    EXPECT_EQ(Number(r, "StatisticsResult/TotalN"), 7.0);
    EXPECT_EQ(Number(r, "StatisticsResult/MostExtremeDifferences/Absolute"), 1.0);
    EXPECT_EQ(Number(r, "StatisticsResult/MostExtremeDifferences/Positive"), 0.0);
    EXPECT_EQ(Number(r, "StatisticsResult/MostExtremeDifferences/Negative"), -1.0);
    // Z is D sqrt(n1 n2 / (n1 + n2)): with D = 1, 3 x 4 / 7 = 12/7 gives Z = sqrt(12/7) ≈ 1.309.
    const double z = std::sqrt(12.0 / 7.0);
    EXPECT_NEAR(Number(r, "StatisticsResult/TestStatistic"), z, 1e-14);
    EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), ExpectedP(z), 1e-15);
    EXPECT_EQ(Value(r, "Group0/GroupIndex"), "0");
    EXPECT_EQ(Number(r, "Group1/N"), 4.0);
    EXPECT_EQ(Rows(*Table(*Table(r, "Group0"), "Interval")), (std::vector<std::string>{"1;1;1", "1;2;3"}));

    // With the larger group first the signs turn.
    GroupRun reversed(Groups({4, 5, 6, 7}, {1, 2, 3}));
    // Group 1 now holds the 4 cases and the higher values, yet the expected signs are unchanged,
    // so the difference is taken from the larger group's side, not from the first group's.
    const XMLElement& s = reversed.RunOne("IKolmogorovSmirnov", Entry());
    EXPECT_EQ(Number(s, "StatisticsResult/MostExtremeDifferences/Positive"), 0.0);
    EXPECT_EQ(Number(s, "StatisticsResult/MostExtremeDifferences/Negative"), -1.0);
    // Here the larger group lies below: its distribution function rises first, so the extreme
    // difference becomes +1 and the negative side is 0.
    GroupRun larger(Groups({1, 2, 3, 3.5}, {4, 5, 6}));
    const XMLElement& t = larger.RunOne("IKolmogorovSmirnov", Entry());
    EXPECT_EQ(Number(t, "StatisticsResult/MostExtremeDifferences/Positive"), 1.0);
    EXPECT_EQ(Number(t, "StatisticsResult/MostExtremeDifferences/Negative"), 0.0);
}

TEST(KSmirnowTwoSample, TiesAreComparedAfterTheWholeTieAndWeightsRepeatCases)
{
    // R: ks.test(c(1, 2, 2, 3, 5), c(2, 2, 4, 4, 6, 7)) gives D = 4/5 - 2/6, at 3; comparing inside
    // the tie at 2 would report 0.6 - 0 instead.
    GroupRun run(Groups({1, 2, 2, 3, 5}, {2, 2, 4, 4, 6, 7}));
    const XMLElement& a = run.RunOne("IKolmogorovSmirnov", Entry());
    // At 3, group 1 has 4 of its 5 cases and group 2 has 2 of its 6, giving 0.8 - 0.333 ≈ 0.467.
    EXPECT_NEAR(Number(a, "StatisticsResult/MostExtremeDifferences/Absolute"), 0.8 - 1.0 / 3.0, 1e-15);
    // The same samples written once per distinct value with a weight; the results must equal the
    // unweighted run, so the fractional 2.7 on the value 2 in group 1 has to count as the two tied
    // cases there.
    std::vector<Case> cases = {{1, 0}, {2, 0, 2.0}, {3, 0}, {5, 0}, {2, 1, 2.7}, {4, 1, 2.0}, {6, 1}, {7, 1}};
    GroupRun weighted(cases, true);
    const XMLElement& b = weighted.RunOne("IKolmogorovSmirnov", Entry());
    for (const char* path : {"StatisticsResult/MostExtremeDifferences/Absolute", "StatisticsResult/MostExtremeDifferences/Positive",
                             "StatisticsResult/MostExtremeDifferences/Negative", "StatisticsResult/TestStatistic",
                             "StatisticsResult/AsymptoticSig2Tailed", "StatisticsResult/TotalN"})
        EXPECT_EQ(Value(a, path), Value(b, path)) << path;
}

TEST(KSmirnowTwoSample, IdenticalSamplesDoNotDiffer)
{
    GroupRun run(Groups({1, 2, 3}, {1, 2, 3}));
    const XMLElement& r = run.RunOne("IKolmogorovSmirnov", Entry());
    EXPECT_EQ(Number(r, "StatisticsResult/MostExtremeDifferences/Absolute"), 0.0);
    EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), 0.0);
    // No difference gives Z = 0, and the significance is exactly 1, as the asymptotic routine
    // reports for any z below 0.27.
    EXPECT_EQ(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), 1.0);
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

// 70,000 cases a group: n1 n2 lies beyond 32 bits and Z must not lose it.
TEST(KSmirnowTwoSample, LargeGroupsKeepZ)
{
    // Groups 0..69999 and 35000..104999 share half their range, so D = 0.5; n1 n2 = 4.9e9 exceeds
    // 2^32 ≈ 4.29e9, and Z = 0.5 sqrt(70000 x 70000 / 140000) = 0.5 sqrt(35000) ≈ 93.5.
    std::vector<double> low(70000), high(70000);
    std::iota(low.begin(), low.end(), 0.0);
    std::iota(high.begin(), high.end(), 35000.0);
    GroupRun run(Groups(low, high));
    const XMLElement& r = run.RunOne("IKolmogorovSmirnov", Entry());
    EXPECT_NEAR(Number(r, "StatisticsResult/MostExtremeDifferences/Absolute"), 0.5, 1e-12);
    EXPECT_NEAR(Number(r, "StatisticsResult/TestStatistic"), 0.5 * std::sqrt(35000.0), 1e-9);
    EXPECT_EQ(*r.GetAttribute("decision"), "reject");
}

TEST(KSmirnowTwoSample, GroupsGivenByValueAndTheirErrors)
{
    // Labels A, B, C are category indices 0, 1, 2: C holds 1 and 2, A and B hold 3 to 6, so group
    // 1 (C, 2 cases) lies wholly below group 2 and D = 1.
    std::vector<Case> cases = {{1, 2}, {2, 2}, {3, 0}, {4, 1}, {5, 1}, {6, 0}};
    GroupRun run(cases, false, {"A", "B", "C"});
    const XMLElement& r = run.RunOne("IKolmogorovSmirnov", Entry({"C"}, {"A", "B"}));
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "CategoryListsAreSpecified_I_KolmogorovSmirnov_2");
    EXPECT_EQ(Number(r, "Group0/N"), 2.0);
    EXPECT_EQ(Number(r, "StatisticsResult/MostExtremeDifferences/Absolute"), 1.0);

    GroupRun unknown(cases, false, {"A", "B", "C"});
    // An unknown label is named in the error text, a missing second list is named by its setting,
    // and an empty group gives its own code with no text.
    EXPECT_EQ(Messages(unknown.RunOne("IKolmogorovSmirnov", Entry({"C"}, {"D"}))),
              std::vector<std::string>{"222001 error D"});
    MCSettings oneList = Entry();
    oneList.AddSetting("group1List", std::vector<std::string>{"A"});
    GroupRun half(cases, false, {"A", "B", "C"});
    EXPECT_EQ(Messages(half.RunOne("IKolmogorovSmirnov", oneList)), std::vector<std::string>{"222001 error group2List"});
    GroupRun empty(Groups({1, 2}, {}));
    EXPECT_EQ(Messages(empty.RunOne("IKolmogorovSmirnov", Entry())), std::vector<std::string>{"222010 error"});
}

}  // namespace
