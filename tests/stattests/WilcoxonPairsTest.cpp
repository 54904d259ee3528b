/*
 * Tests the paired Wilcoxon signed-rank run ("RWilcoxonSignedRanks") from start to finish. Each
 * test fills a RelatedRun with pairs or with ready-made differences, which may be weighted. It
 * then runs the test on an entry naming two fields and reads the figures, messages and decision
 * back from the result element. The cases cover statistics worked out by hand, agreement with R,
 * all-zero differences, a weighted count too large for 32-bit products, and entry errors.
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

// The two-field entry shared by every run except the error cases.
const MCSettings kPair = Entry({"a", "b"});

TEST(WilcoxonPairsTest, StatisticByHand)
{
    struct Case {
        const char* name;
        std::vector<double> d, w;
        double n, tPlus, variance, zeros;
    };
    const Case cases[] = {
        {"1..5", {1, 2, 3, 4, 5}, {}, 5, 15, 13.75, 0},
        // -2 and +2 share rank 1.5; the tie takes 6 / 48 off the variance.
        {"tied magnitudes", {-2, 2}, {}, 2, 1.5, 2 * 3 * 5 / 24.0 - 6 / 48.0, 0},
        // Zero differences count in Ties and TotalN only.
        {"zeros", {0, 3, 0, -1}, {}, 2, 2, 2 * 3 * 5 / 24.0, 2},
        // A weight of 2.9 is two records: -1 twice (ranks 1 and 2, mid-rank 1.5), then 4.
        {"weights", {-1, 4}, {2.9, 1}, 3, 3, 3 * 4 * 7 / 24.0 - 6 / 48.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run is built weighted exactly when the case lists weights.
        RelatedRun run(!c.w.empty());
        run.AddDifferences(c.d, c.w);
        const XMLElement& r = run.RunOne("RWilcoxonSignedRanks", kPair);
        EXPECT_TRUE(Messages(r).empty());
        EXPECT_EQ(Value(r, "Condition/ConditionKey"), "R_WilcoxonSignedRanks_2");
        // TotalN includes zero differences, while n excludes them. In the "zeros" case that gives
        // 2 + 2 = 4.
        EXPECT_EQ(Number(r, "StatisticsResult/TotalN"), c.n + c.zeros);
        EXPECT_EQ(Number(r, "ContinuousDistribution/Ties"), c.zeros);
        EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), c.tPlus);
        EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(c.variance), 1e-14);
        // The mean of T+ is n(n+1)/4. For 1..5 that is 7.5, so z = (15 - 7.5) / sqrt(13.75), about
        // 2.02.
        const double z = (c.tPlus - c.n * (c.n + 1) / 4) / std::sqrt(c.variance);
        EXPECT_NEAR(Number(r, "StatisticsResult/StandardTestStatistic"), z, 1e-14);
        // The two-tailed normal p-value is erfc(|z| / sqrt 2).
        EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), std::erfc(std::fabs(z) / std::sqrt(2.0)), 1e-14);
    }
}

TEST(WilcoxonPairsTest, MatchesR)
{
    // R: wilcox.test(round(b - a, 10), exact = FALSE, correct = FALSE) on the sleep data (one zero
    // difference; 1.3 twice once rounded, as the tie rule joins them here).
    const double a[] = {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0};
    const double b[] = {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};
    RelatedRun run;
    for (int k = 0; k < 10; ++k) run.Add(a[k], b[k]);
    const XMLElement& r = run.RunOne("RWilcoxonSignedRanks", kPair);
    // T+ is compared with R's V.
    EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), 45);
    EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), 0.0076324416482055155, 1e-15);
    EXPECT_EQ(*r.GetAttribute("decision"), "reject");
}

TEST(WilcoxonPairsTest, AllPairsTiedRetain)
{
    RelatedRun run;
    // Every difference is zero, so n = 0. The expected output then reports a zero error and z, p =
    // 1 and no error message.
    run.AddDifferences({0, 0, 0});
    const XMLElement& r = run.RunOne("RWilcoxonSignedRanks", kPair);
    EXPECT_TRUE(Messages(r).empty());
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "3");
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/StandardError"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/StandardTestStatistic"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), "1");
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

TEST(WilcoxonPairsTest, LargeWeightedCounts)
{
    // n = 100,000 (n (n + 1) overflows 32 bits): 60,000 differences of +1 and 40,000 of -1 form
    // one tie group of mid-rank 50,000.5.
    RelatedRun run(true);
    run.AddDifferences({1, -1}, {60000, 40000});
    const XMLElement& r = run.RunOne("RWilcoxonSignedRanks", kPair);
    const double n = 100000;
    // All 100,000 records are one tie group with mid-rank 50,000.5, so T+ is 60,000 times that
    // mid-rank.
    EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), 60000 * 50000.5);
    // One tie group of t = n cases takes (t^3 - t) / 48 off the untied variance.
    const double variance = n * (n + 1) * (2 * n + 1) / 24 - (n * n * n - n) / 48;
    // Relative 1e-14: the document's 15 digits.
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(variance), 1e-14 * std::sqrt(variance));
    const double z = (60000 * 50000.5 - n * (n + 1) / 4) / std::sqrt(variance);
    // The tolerance scales with z, as it does for the standard error.
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardTestStatistic"), z, 1e-14 * z);
}

TEST(WilcoxonPairsTest, BuilderAndCountErrors)
{
    struct Case {
        MCSettings entry;
        std::string message;
    };
    // Each bad entry must give exactly one coded message and no decision.
    const Case cases[] = {
        {Entry({"a", "b", "c"}), "221009 error"},
        {Entry({"a"}), "221009 error"},
        {Entry({"a", "nope"}), "221003 error nope"},
        {Entry({"s", "b"}), "221004 error 6"},
        {MCSettings(), "221010 error"},
    };
    for (const Case& c : cases) {
        RelatedRun run;
        // One valid pair is added, so any failure can come only from the entry.
        run.Add(1, 2);
        const XMLElement& r = run.RunOne("RWilcoxonSignedRanks", c.entry);
        EXPECT_EQ(Messages(r), (std::vector<std::string>{c.message}));
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown");
    }
}

}  // namespace
