/*
 * Runs the "RSign" entry through the related fixture on pairs of the fields "a" and "b", then
 * reads counts, statistics, messages and the decision off the one result element by path. Each
 * test builds a RelatedRun, adds pairs (a weight as third argument when the run is built with
 * true), calls RunOne and checks paths with Value, Number and Messages, where "<absent>" marks a
 * missing path. The cases cover ties judged relative to size, the exact significance reported with
 * 25 non-zero differences but not 26, the decision, all-tied data, weight truncation, entry errors
 * and a run without usable records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stattests/RelatedFixture.h"

namespace {

using related::Entry;
using related::Messages;
using related::Number;
using related::RelatedRun;
using related::Value;

// The entry on fields "a" and "b" that every test but the entry-error cases runs.
const MCSettings kPair = Entry({"a", "b"});

TEST(SignTest, ValuesTiedRelativeToTheirSizeAreZeroDifferencesInAnyUnit)
{
    // 5 and 5 (1 + 4e-15) tie; in units 1e-15 as large they tie just the same.
    for (double unit : {1.0, 1e-15}) {
        RelatedRun run;
        run.Add(1 * unit, 2 * unit);
        run.Add(1 * unit, 3 * unit);
        run.Add(2 * unit, 1 * unit);
        // The two fives differ by 2e-14 at unit 1 and by 2e-29 at unit 1e-15, and both count as
        // one tie, so no fixed absolute tolerance decides it.
        run.Add(5 * unit, 5 * (1 + 4e-15) * unit);
        const XMLElement& r = run.RunOne("RSign", kPair);
        EXPECT_EQ(Value(r, "ContinuousDistribution/Ties"), "1") << unit;
        // 1 to 2 and 1 to 3 are the positive differences; 2 to 1 is negative.
        EXPECT_EQ(Value(r, "ContinuousDistribution/PositiveDifferences"), "2") << unit;
    }
}

TEST(SignTest, CountsAndSignificancesOfSmallSamples)
{
    // Differences +1, +2, -1, 0: one tie, n = 3, so the exact significance is reported; D = 0.5
    // lies within the continuity correction, so z = 0.
    RelatedRun run;
    run.Add(1, 2);
    run.Add(1, 3);
    run.Add(2, 1);
    run.Add(5, 5);
    const XMLElement& r = run.RunOne("RSign", kPair);
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "R_Sign_2");
    EXPECT_EQ(Value(r, "Condition/%0"), "0");
    EXPECT_EQ(Value(r, "Condition/%1"), "1");
    EXPECT_EQ(Messages(r), (std::vector<std::string>{"220916 helpMessage"}));
    EXPECT_EQ(Value(r, "ContinuousDistribution/NegativeDifferences"), "1");
    EXPECT_EQ(Value(r, "ContinuousDistribution/Ties"), "1");
    EXPECT_EQ(Value(r, "ContinuousDistribution/PositiveDifferences"), "2");
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "4");
    // The statistic is the count of positive differences, 2; the tie only adds to TotalN.
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "2");
    // With n = 3 non-zero differences the standard error is sqrt(n)/2, about 0.866.
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(3.0) / 2, 1e-15);
    EXPECT_EQ(Number(r, "StatisticsResult/StandardTestStatistic"), 0.0);
    EXPECT_EQ(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), 1.0);
    // Two positives of three: twice P(X >= 2) = 2 x 4/8 = 1.
    EXPECT_EQ(Number(r, "StatisticsResult/ExactSig2Tailed"), 1.0);
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
    // The differences by interval, the zero difference last.
    const XMLElement* interval = related::Table(*related::Table(r, "ContinuousDistribution"), "Interval");
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(related::Rows(*interval), (std::vector<std::string>{"1;1;1;1", "-1;1;2;0"}));
}

TEST(SignTest, ExactSignificanceUpTo25NonZeroDifferences)
{
    // 25 and 26 non-zero differences, two zero differences each; R: binom.test(18, 25)$p.value.
    struct Case {
        int positive, negative;
        bool exact;
    };
    // 18 + 7 = 25 non-zero differences must report the exact significance; 19 + 7 = 26 must not.
    for (const Case c : {Case{18, 7, true}, Case{19, 7, false}}) {
        RelatedRun run;
        for (int k = 0; k < c.positive; ++k) run.Add(0, 1 + k);
        for (int k = 0; k < c.negative; ++k) run.Add(0, -1 - k);
        run.Add(3, 3);
        run.Add(4, 4);
        const XMLElement& r = run.RunOne("RSign", kPair);
        const int n = c.positive + c.negative;
        EXPECT_EQ(Value(r, "StatisticsResult/ExactSig2Tailed") != "<absent>", c.exact) << n;
        // A message is expected exactly when the exact significance is reported.
        EXPECT_EQ(!Messages(r).empty(), c.exact) << n;
        // For 18 of 25: (18 - 12.5 - 0.5) / 2.5 = 2.0; for 19 of 26: 5.5 / 2.55, about 2.157.
        const double z = (c.positive - n / 2.0 - 0.5) / (std::sqrt(n) / 2);
        EXPECT_NEAR(Number(r, "StatisticsResult/StandardTestStatistic"), z, 1e-14);
        // erfc(z / sqrt 2) is the two-tailed normal tail; at z = 2 it is about 0.0455.
        EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), std::erfc(z / std::sqrt(2.0)), 1e-14);
        if (c.exact) {
            EXPECT_NEAR(Number(r, "StatisticsResult/ExactSig2Tailed"), 0.043285250663757366, 1e-15);
        }
    }
}

TEST(SignTest, DecisionFollowsTheExactSignificance)
{
    // 13 of 17 positive: exact p = 0.049 rejects, the asymptotic p = 0.052 would retain.
    RelatedRun run;
    for (int k = 0; k < 17; ++k) run.Add(0, k < 13 ? 1 : -1);
    const XMLElement& r = run.RunOne("RSign", kPair);
    // P(X >= 13) for n = 17 is (2380 + 680 + 136 + 17 + 1) / 2^17 = 3214 / 131072; doubled it is
    // about 0.049.
    EXPECT_NEAR(Number(r, "StatisticsResult/ExactSig2Tailed"), 2 * 3214 / 131072.0, 1e-15);
    // z = (13 - 8.5 - 0.5) / (sqrt 17 / 2), about 1.94, so the asymptotic p is about 0.052.
    EXPECT_GT(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), 0.05);
    EXPECT_EQ(*r.GetAttribute("decision"), "reject");
}

TEST(SignTest, AllPairsTiedRetain)
{
    RelatedRun run;
    // With no non-zero difference, no exact significance is reported, the statistics fall to 0 and
    // 1, and no message is raised.
    for (double x : {1.0, 2.5, -4.0}) run.Add(x, x);
    const XMLElement& r = run.RunOne("RSign", kPair);
    EXPECT_TRUE(Messages(r).empty());
    EXPECT_EQ(Value(r, "ContinuousDistribution/Ties"), "3");
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/StandardTestStatistic"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), "1");
    EXPECT_EQ(Value(r, "StatisticsResult/ExactSig2Tailed"), "<absent>");
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

TEST(SignTest, WeightsAreTruncatedAndLargeCountsDoNotWrap)
{
    RelatedRun run(true);
    // 2.7 must count as 2 and 1.9 below as 1.
    run.Add(0, 1, 2.7);
    run.Add(0, -1, 2147483647.0);
    run.Add(0, -2, 2147483647.0);
    run.Add(0, 0, 1.9);
    const XMLElement& r = run.RunOne("RSign", kPair);
    EXPECT_EQ(Value(r, "ContinuousDistribution/PositiveDifferences"), "2");
    // 2 x 2147483647 is beyond the 32-bit signed range, and TotalN 4294967297 is beyond the 32-bit
    // unsigned range.
    EXPECT_EQ(Value(r, "ContinuousDistribution/NegativeDifferences"), "4294967294");
    EXPECT_EQ(Value(r, "ContinuousDistribution/Ties"), "1");
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "4294967297");
}

TEST(SignTest, BuilderErrors)
{
    struct Case {
        std::vector<std::string> fields;
        std::string message;
    };
    // Each bad field list gives exactly one error with its parameter, decision "unknown" and no
    // statistics.
    const Case cases[] = {
        {{"a", "b", "c"}, "220917 error"},
        {{"a"}, "220918 error"},
        {{"a", "nope"}, "220903 error nope"},
        {{"a", "p"}, "220915 error 4"},
    };
    for (const Case& c : cases) {
        RelatedRun run;
        run.Add(1, 2);
        const XMLElement& r = run.RunOne("RSign", Entry(c.fields));
        EXPECT_EQ(Messages(r), (std::vector<std::string>{c.message})) << c.message;
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown");
        EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "<absent>");
    }
    RelatedRun run;
    run.Add(1, 2);
    // An empty entry gives its own error and leaves the first condition parameter as
    // "__MISSING__".
    const XMLElement& r = run.RunOne("RSign", MCSettings());
    EXPECT_EQ(Messages(r), (std::vector<std::string>{"220912 error"}));
    EXPECT_EQ(Value(r, "Condition/%0"), "__MISSING__");
}

TEST(SignTest, NoRecordsIsAnError)
{
    RelatedRun run;
    // The only pair has kSysmis as its second value, so no record is counted.
    run.Add(1, fixtures::kSysmis);
    const XMLElement& r = run.RunOne("RSign", kPair);
    EXPECT_EQ(Messages(r), (std::vector<std::string>{"220003 error"}));
    EXPECT_EQ(*r.GetAttribute("decision"), "unknown");
}

}  // namespace
