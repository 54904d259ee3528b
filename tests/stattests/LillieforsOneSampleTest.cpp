/*
 * Checks the Lilliefors one-sample test, run inside a planned run, against the stand-alone native
 * class, and covers negative values under the exponential fit, weights, refused inputs and
 * cancellation. Most tests build records with PlannedRun, run one keyed test with settings from
 * LillieforsEntry and read the result element by path through Value, Number and Messages.
 * Cancellation is checked two ways. One drives NPARLillieforsOneSample directly, calling
 * Initialize, ProcessRecord and EndPass until no rerun is requested. The other runs NPARPlanner
 * with a cancel object that counts its questions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "algcore/MCRandomValues.h"
#include "stattests/KSmirnowLillieforsWilcoxonFixture.h"
#include "stattests/NPARLillieforsOneSample.h"
#include "stattests/NPARNativeLillieforsOneSample.h"

namespace {

using one_sample::Entry;
using one_sample::Messages;
using one_sample::Number;
using one_sample::PlannedRun;
using one_sample::Value;

// Settings for one run on field "x": the simulated sample count and the seed go in, so both sides
// of a comparison draw the same simulated samples.
MCSettings LillieforsEntry(int32_t nsample, int32_t seed)
{
    MCSettings entry = Entry("x");
    entry.AddSetting("nsample", nsample);
    entry.AddSetting("seed", seed);
    return entry;
}

// A fixed seed makes the sample reproducible, so every case and both implementations see the same
// values.
std::vector<double> Draw(int n, uint32_t seed)
{
    MCRandomValues random;
    random.SetSeed(seed);
    random.SetParamNormal(20.0, 9.0);
    std::vector<double> x(n);
    for (double& v : x)
        v = std::round(random.GetRandom() * 10.0) / 10.0;  // one decimal: exact ties
    return x;
}

// The test inside a run and the stand-alone class compute the same statistic and, with the same
// seed and sample count, the same simulated significance.
TEST(LillieforsOneSampleTest, AgreesWithTheStandAloneClass)
{
    // Each case ties a run key to the matching native distribution and to the condition key the
    // result must carry.
    struct Case {
        const char* key;
        NPARNativeLillieforsOneSample::DistributionFunc dist;
        const char* condition;
    };
    const Case cases[] = {
        {"OLillieforsNormal", NPARNativeLillieforsOneSample::NORMAL, "NormalDistribution_O_Lilliefors_3"},
        {"OLillieforsUniform", NPARNativeLillieforsOneSample::UNIFORM, "UniformDistribution_O_Lilliefors_3"},
        {"OLillieforsExponential", NPARNativeLillieforsOneSample::EXPONENTIAL,
         "ExponentialDistribution_O_Lilliefors_2"},
    };
    const std::vector<double> x = Draw(60, 11);
    for (const Case& c : cases) {
        // A fresh run per case keeps each result apart from the previous distribution's.
        PlannedRun run(x);
        const XMLElement& r = run.RunOne(c.key, LillieforsEntry(1000, 321));
        EXPECT_EQ(Value(r, "Condition/ConditionKey"), c.condition);
        EXPECT_TRUE(Messages(r).empty()) << c.key;

        // The native class gets its own copy by pointer, so whatever it does with the values
        // leaves x as it was for the later cases.
        std::vector<double> values = x;
        NPARNativeLillieforsOneSample native;
        native.SetDistFunc(c.dist);
        native.SetNSample(1000);
        native.SetRandomSeed(321);
        native.SetTestVar(&values);
        // ASSERT stops the case here, because the getters below would mean nothing after a failed
        // computation.
        ASSERT_TRUE(native.CalcTestStatistics().IsOK());
        EXPECT_NEAR(Number(r, "StatisticsResult/TestStatistic"), native.GetLillieforsTestStatistics(), 1e-14)
            << c.key;
        // Exact equality: the same seed and sample count must give the identical simulated
        // significance, not merely a close one.
        EXPECT_EQ(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), native.GetPvalue()) << c.key;
        // The planner's interval level is 99%, the stand-alone default too.
        EXPECT_NEAR(Number(r, "StatisticsResult/ConfidenceIntervalLowerBound"), native.GetAsymptoticCILower(), 1e-14);
        EXPECT_NEAR(Number(r, "StatisticsResult/ConfidenceIntervalUpperBound"), native.GetAsymptoticCIUpper(), 1e-14);
    }
}

TEST(LillieforsOneSampleTest, NegativeValuesAreLeftOutOfTheExponential)
{
    // The -2.0 with weight 2 and the -0.5 make three records below zero, which matches the 3 in
    // the expected warning.
    PlannedRun withNegatives({-2.0, 1.0, 3.0, -0.5, 2.0, 7.0, 4.0}, {2, 1, 1, 1, 1, 1, 1});
    // The same non-negative values with no negatives. With the same seed, the statistic and
    // significance must match run a to the digit.
    PlannedRun without({1.0, 3.0, 2.0, 7.0, 4.0});
    const XMLElement& a = withNegatives.RunOne("OLillieforsExponential", LillieforsEntry(200, 5));
    const XMLElement& b = without.RunOne("OLillieforsExponential", LillieforsEntry(200, 5));
    EXPECT_EQ(Messages(a), (std::vector<std::string>{"222614 warning 3"}));
    // 3.4 is the mean of the five values kept: (1 + 3 + 2 + 7 + 4) / 5.
    EXPECT_EQ(Value(a, "Condition/%1"), "3.4");
    for (const char* path : {"StatisticsResult/TestStatistic", "StatisticsResult/AsymptoticSig2Tailed"})
        EXPECT_EQ(Value(a, path), Value(b, path)) << path;
}

TEST(LillieforsOneSampleTest, WeightsCountAsRepeatedRecords)
{
    // Weights 3, 1, 2, 2, 1 expand to exactly the nine values of the second run.
    PlannedRun weighted({1.5, 0.5, 2.5, 4.0, 3.0}, {3, 1, 2, 2, 1});
    PlannedRun expanded({1.5, 1.5, 1.5, 0.5, 2.5, 2.5, 4.0, 4.0, 3.0});
    const XMLElement& a = weighted.RunOne("OLillieforsNormal", LillieforsEntry(300, 9));
    const XMLElement& b = expanded.RunOne("OLillieforsNormal", LillieforsEntry(300, 9));
    EXPECT_NEAR(Number(a, "StatisticsResult/TestStatistic"), Number(b, "StatisticsResult/TestStatistic"), 1e-14);
    EXPECT_EQ(Value(a, "StatisticsResult/AsymptoticSig2Tailed"), Value(b, "StatisticsResult/AsymptoticSig2Tailed"));
}

TEST(LillieforsOneSampleTest, Errors)
{
    struct Case {
        const char* what;
        const char* key;
        MCSettings entry;
        std::vector<double> x;
        std::string message;
    };
    // "One record, normal" must fail with the same code as a constant sample. The last case fails
    // only because nsample is 0.
    const Case cases[] = {
        {"no field name", "OLillieforsNormal", Entry(nullptr), {1, 2}, "222603 error"},
        {"categorical field", "OLillieforsNormal", Entry("g"), {1, 2}, "222604 error 2"},
        {"constant sample, normal", "OLillieforsNormal", LillieforsEntry(100, 1), {3, 3, 3}, "222615 error"},
        {"one record, normal", "OLillieforsNormal", LillieforsEntry(100, 1), {3}, "222615 error"},
        {"constant sample, uniform", "OLillieforsUniform", LillieforsEntry(100, 1), {3, 3}, "222616 error"},
        {"zero mean, exponential", "OLillieforsExponential", LillieforsEntry(100, 1), {0, 0}, "222613 error"},
        {"no value for the exponential", "OLillieforsExponential", LillieforsEntry(100, 1), {-1, -2},
         "222613 error"},
        {"no samples to simulate", "OLillieforsNormal", LillieforsEntry(0, 1), {1, 2, 3}, "220201 error"},
    };
    for (const Case& c : cases) {
        PlannedRun run(c.x);
        const XMLElement& r = run.RunOne(c.key, c.entry);
        // ASSERT keeps back() from being called on an empty message list.
        ASSERT_FALSE(Messages(r).empty()) << c.what;
        EXPECT_EQ(Messages(r).back(), c.message) << c.what;
        // Every refused run has decision "unknown" and no StatisticsResult table.
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown") << c.what;
        EXPECT_EQ(one_sample::Table(r, "StatisticsResult"), nullptr) << c.what;
    }
}

// Drives the test directly as a keyed worker would, with the records in ascending order.
TEST(LillieforsOneSampleTest, CancellationStopsTheSimulation)
{
    // 100000 samples keep the simulation running long enough for the cancel check to answer yes.
    auto settings = std::make_unique<MCSettings>();
    settings->AddSetting("variableIndex", 0.0);
    settings->AddSetting("nsample", int32_t{100000});
    NPARLillieforsOneSample test(std::move(settings));
    int polls = 0;
    // The check answers no for the first 10 polls and yes on the 11th. The expected count of 11
    // shows that polling stops right after the first yes.
    test.SetCancelCheck([&polls] { return ++polls > 10; });
    std::vector<Record> records;
    for (double v : {1.0, 2.0, 2.5, 4.0, 7.0})
        records.emplace_back(&v, 1);
    // Each pass starts with Initialize and ends with EndPass, and the loop repeats as long as the
    // test asks for another pass.
    do {
        ASSERT_TRUE(test.Initialize().IsOK());
        for (const Record& r : records)
            test.ProcessRecord(&r);
        ASSERT_TRUE(test.EndPass().IsOK());
    } while (test.TakeRerunRequest());
    EXPECT_EQ(polls, 11);
    auto result = test.CreateResult();
    // A cancelled simulation leaves the significance missing, yet the decision is still "retain".
    EXPECT_EQ(Value(*result, "StatisticsResult/AsymptoticSig2Tailed"), "__MISSING__");
    EXPECT_EQ(*result->GetAttribute("decision"), "retain");
}

// Inside a run, the planner's cancel state reaches the simulation: a cancel request that arrives
// while the samples are drawn stops them and the run ends with code 1.
TEST(LillieforsOneSampleTest, CancellingTheRunStopsTheSimulation)
{
    // Answers no to the first 500 questions and yes from the 501st on.
    struct CountingCancel : MCQueryCancel {
        int asked = 0;
        bool IsCancelRequested() override { return ++asked > 500; }
    };
    PlannedRun run(Draw(20, 7));
    // 50,000,000 samples could not finish before the cancel answer turns to yes.
    run.Add("OLillieforsNormal", LillieforsEntry(50000000, 3));
    NPARPlanner planner(run.settings, run.list);
    CountingCancel cancel;
    planner.SetQueryCancel(&cancel);
    // A run stopped by the cancel object ends with error code 1.
    EXPECT_EQ(planner.Execute(run.source, 0).GetErrorCode(), 1);
    // Reading the 20 records asks far fewer than 500 times; the rest were asked between samples,
    // and the simulation stopped right after the answer turned to yes.
    EXPECT_EQ(cancel.asked, 501);
}

}  // namespace
