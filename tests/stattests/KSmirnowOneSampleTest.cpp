#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algcore/MCDistFun.h"
#include "algcore/MCMV.h"
#include "algcore/Record.h"
#include "stattests/HypothesisedCdf.h"
#include "stattests/KolmogorovSignificance.h"
#include "stattests/NPARKSmirnowOneSample.h"
#include "stattests/KSmirnowLillieforsWilcoxonFixture.h"

namespace {

using one_sample::Entry;
using one_sample::Messages;
using one_sample::Number;
using one_sample::PlannedRun;
using one_sample::Value;

// Twelve values with one exact tie (3.4).
const std::vector<double> kSample = {2.1, 3.4, 1.9, 5.6, 4.4, 3.3, 2.8, 6.1, 3.9, 4.0, 2.2, 3.4};

MCSettings Given(const char* field, std::vector<std::pair<const char*, double>> parameters)
{
    MCSettings entry = Entry(field);
    entry.AddSetting("isUseSample", false);
    for (const auto& [key, value] : parameters)
        entry.AddSetting(key, value);
    return entry;
}

double KolmogorovP(double z)
{
    double p = -1.0;
    EXPECT_TRUE(KolmogorovAsymptoticSig(z, p));
    return p;
}

TEST(KSmirnowOneSampleTest, UniformWithGivenRangeByHand)
{
    // ECDF 0.25, 0.75, 1 at 1, 2, 3 against F = 0.25, 0.5, 0.75: the largest gaps are 0.25 on
    // each side; Z = sqrt(4) x 0.25.
    PlannedRun run({2, 1, 3, 2});
    const XMLElement& r = run.RunOne("OKolmogorovSmirnovUniform", Given("x", {{"min", 0.0}, {"max", 4.0}}));
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "UniformDistribution_O_KolmogorovSmirnov_3");
    EXPECT_EQ(Value(r, "Condition/%0"), "0");
    EXPECT_EQ(Value(r, "Condition/%1"), "0");
    EXPECT_EQ(Value(r, "Condition/%2"), "4");
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "4");
    EXPECT_EQ(Value(r, "StatisticsResult/MostExtremeDifferences/Absolute"), "0.25");
    EXPECT_EQ(Value(r, "StatisticsResult/MostExtremeDifferences/Positive"), "0.25");
    EXPECT_EQ(Value(r, "StatisticsResult/MostExtremeDifferences/Negative"), "-0.25");
    EXPECT_EQ(Value(r, "StatisticsResult/TestStatistic"), "0.5");
    EXPECT_DOUBLE_EQ(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), KolmogorovP(0.5));
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

TEST(KSmirnowOneSampleTest, GivenParametersMatchR)
{
    // R: ks.test(x, "pnorm", 3.5, 1.2) and ks.test(x, "pexp", 1/3), with alternative "greater"
    // for D+ and "less" for -D-. Same computation, so agreement to rounding (1e-14).
    struct Case {
        const char* key;
        MCSettings entry;
        double d, dPlus, dMinus;
    };
    const Case cases[] = {
        {"OKolmogorovSmirnovNormal", Given("x", {{"mean", 3.5}, {"stdDev", 1.2}}), 0.12660750980284952,
         0.11654008518595567, 0.12660750980284952},
        {"OKolmogorovSmirnovExponential", Given("x", {{"mean", 3.0}}), 0.46918054943798604,
         0.13089846490974427, 0.46918054943798604},
    };
    for (const Case& c : cases) {
        PlannedRun run(kSample);
        const XMLElement& r = run.RunOne(c.key, c.entry);
        EXPECT_NEAR(Number(r, "StatisticsResult/MostExtremeDifferences/Absolute"), c.d, 1e-14) << c.key;
        EXPECT_NEAR(Number(r, "StatisticsResult/MostExtremeDifferences/Positive"), c.dPlus, 1e-14) << c.key;
        EXPECT_NEAR(Number(r, "StatisticsResult/MostExtremeDifferences/Negative"), -c.dMinus, 1e-14) << c.key;
        const double z = std::sqrt(12.0) * Number(r, "StatisticsResult/MostExtremeDifferences/Absolute");
        // The document holds 15 significant digits.
        EXPECT_NEAR(Number(r, "StatisticsResult/TestStatistic"), z, 1e-14 * z) << c.key;
        const double p = KolmogorovP(z);
        EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), p, 1e-14 * p) << c.key;
    }
}

// The Poisson statistic is the supremum over all integers of |ECDF - F|, including the integers
// between and below the observed values, where the step function stays flat while F rises.
TEST(KSmirnowOneSampleTest, PoissonTakesTheSupremumOverTheIntegers)
{
    struct Case {
        std::vector<double> x;
        double mean;
    };
    const Case cases[] = {
        {{0, 6}, 2.0},  // largest gap at 5, just below the second value
        {{3, 3, 4, 9}, 3.0},  // largest gap below the smallest value
        {{0, 1, 1, 2, 2, 2, 3, 5, 8}, 2.2},
    };
    for (const Case& c : cases) {
        double supremum = 0.0;
        for (int k = 0; k <= 40; ++k) {
            double below = 0.0;
            for (double v : c.x)
                below += v <= k ? 1.0 : 0.0;
            supremum = std::max(supremum, std::fabs(below / c.x.size() - MCDistFun::CdfPoisson(k, c.mean)));
        }
        PlannedRun run(c.x);
        const XMLElement& r = run.RunOne("OKolmogorovSmirnovPoisson", Given("x", {{"mean", c.mean}}));
        EXPECT_NEAR(Number(r, "StatisticsResult/MostExtremeDifferences/Absolute"), supremum, 1e-14)
            << "mean " << c.mean;
        EXPECT_EQ(Value(r, "Condition/ConditionKey"), "PoissonDistribution_O_KolmogorovSmirnov_2");
    }
}

TEST(KSmirnowOneSampleTest, SampleParametersAndTheNormalApproximation)
{
    // R: ks.test(x, "pnorm", mean(x), sd(x)) gives D; the sample's mean and sd are the "%1", "%2".
    PlannedRun run(kSample);
    MCSettings entry = Entry("x");
    entry.AddSetting("isUseSample", true);
    const XMLElement& r = run.RunOne("OKolmogorovSmirnovNormal", entry);
    EXPECT_EQ(Value(r, "Condition/isUseSample"), "true");
    EXPECT_NEAR(Number(r, "Condition/%1"), 3.5916666666666668, 1e-13);
    EXPECT_NEAR(Number(r, "Condition/%2"), 1.31595684740892, 1e-13);
    EXPECT_NEAR(Number(r, "StatisticsResult/TestStatistic"), 0.14123375171941094, 1e-12);
    // D is below the 0.20 critical value for n = 12 (0.2): only a lower bound is known.
    EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), ">0.2");
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

TEST(KSmirnowOneSampleTest, FourRecordsHaveNoNormalApproximationAndAreRetained)
{
    PlannedRun run({1.0, 2.0, 4.0, 9.0});
    MCSettings entry = Entry("x");
    entry.AddSetting("isUseSample", true);
    const XMLElement& r = run.RunOne("OKolmogorovSmirnovNormal", entry);
    EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), "__MISSING__");
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

TEST(KSmirnowOneSampleTest, WeightsCountAsRepeatedRecords)
{
    PlannedRun weighted({1.5, 0.5, 2.5, 4.0}, {3, 1, 2, 2});
    PlannedRun expanded({1.5, 1.5, 1.5, 0.5, 2.5, 2.5, 4.0, 4.0});
    const MCSettings entry = Given("x", {{"mean", 2.0}});
    const XMLElement& a = weighted.RunOne("OKolmogorovSmirnovExponential", entry);
    const XMLElement& b = expanded.RunOne("OKolmogorovSmirnovExponential", entry);
    for (const char* path : {"StatisticsResult/TotalN", "StatisticsResult/MostExtremeDifferences/Absolute",
                             "StatisticsResult/MostExtremeDifferences/Negative", "StatisticsResult/TestStatistic",
                             "StatisticsResult/AsymptoticSig2Tailed"}) {
        EXPECT_EQ(Value(a, path), Value(b, path)) << path;
    }
    EXPECT_EQ(Value(a, "StatisticsResult/TotalN"), "8");
}

TEST(KSmirnowOneSampleTest, LargeWeightsDoNotWrap)
{
    // Three records of weight 2^31 - 1: N is beyond 32 bits, and the ECDF steps stay thirds, so
    // the largest gap is F(1) = 1/3 just before the first step.
    PlannedRun run({1, 2, 3}, {2147483647.0, 2147483647.0, 2147483647.0});
    const XMLElement& r = run.RunOne("OKolmogorovSmirnovUniform", Given("x", {{"min", 0.0}, {"max", 3.0}}));
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "6442450941");
    EXPECT_NEAR(Number(r, "StatisticsResult/MostExtremeDifferences/Absolute"), 1.0 / 3.0, 1e-15);
    EXPECT_EQ(Value(r, "StatisticsResult/MostExtremeDifferences/Positive"), "__MISSING__");  // no gap above
}

TEST(KSmirnowOneSampleTest, ValuesOutsideTheSupportCountAgainstTheHypothesis)
{
    // Uniform on [0, 4]: the 5 (weight 2) and the 7 lie above, where F = 1 while the empirical
    // function is still 1/2 just before the 5.
    PlannedRun uniform({1, 5, 2, 7, 3}, {1, 2, 1, 1, 1});
    const XMLElement& u = uniform.RunOne("OKolmogorovSmirnovUniform", Given("x", {{"min", 0.0}, {"max", 4.0}}));
    EXPECT_EQ(Messages(u), (std::vector<std::string>{"220311 helpMessage 3"}));
    EXPECT_EQ(Value(u, "StatisticsResult/TotalN"), "6");
    EXPECT_NEAR(Number(u, "StatisticsResult/MostExtremeDifferences/Absolute"), 0.5, 1e-15);
    EXPECT_NEAR(Number(u, "StatisticsResult/MostExtremeDifferences/Negative"), -0.5, 1e-15);

    // Exponential: the two negatives lie below, where F = 0 while the empirical function is 1/2.
    PlannedRun exponential({-1, 2, -3, 4});
    const XMLElement& e = exponential.RunOne("OKolmogorovSmirnovExponential", Given("x", {{"mean", 2.0}}));
    EXPECT_EQ(Messages(e), (std::vector<std::string>{"220311 helpMessage 2"}));
    EXPECT_EQ(Value(e, "StatisticsResult/TotalN"), "4");
    EXPECT_NEAR(Number(e, "StatisticsResult/MostExtremeDifferences/Positive"), 0.5, 1e-15);
}

TEST(KSmirnowOneSampleTest, LargePoissonMeanUsesTheNormalApproximation)
{
    PlannedRun run({199990, 200004, 200013, 199401, 200700});
    const XMLElement& r = run.RunOne("OKolmogorovSmirnovPoisson", Given("x", {{"mean", 200000.0}}));
    EXPECT_EQ(Messages(r), (std::vector<std::string>{"220309 helpMessage"}));
    // At the largest value the left side uses the normal at 200699 with sd sqrt(200000).
    const double left = MCDistFun::CdfNorm(200699.0, 200000.0, std::sqrt(200000.0));
    EXPECT_GE(Number(r, "StatisticsResult/MostExtremeDifferences/Absolute"), std::fabs(0.8 - left) - 1e-15);
}

// The test evaluates the distribution function once per group of equal values. The supremum
// must be that of the definition taken record by record, to the bit: each record compared at its
// value with the empirical function just below and at it (for the Poisson, below at v - 1).
struct SupremumCase {
    const char* name;
    std::vector<std::pair<const char*, double>> parameters;
    const char* distribution;
    bool integers;
};

// Drives the test's two cycles directly over (x, w) records in ascending order of x.
void DriveSorted(NPARTest& test, const std::vector<double>& x, const std::vector<double>& w)
{
    Record record(2);
    do {
        ASSERT_FALSE(test.Initialize().IsError());
        for (std::size_t i = 0; i < x.size(); ++i) {
            record[0] = x[i];
            record[1] = w[i];
            test.ProcessRecord(&record);
        }
        test.EndPass();
    } while (test.TakeRerunRequest());
}

// The definition record by record over (x, w) in ascending order of x: the supremum, its
// positive and its negative extreme.
struct Extremes {
    double absolute = -DBL_MAX;
    double positive = -DBL_MAX;
    double negative = DBL_MAX;
};

Extremes RecordByRecord(const std::vector<double>& x, const std::vector<double>& w, bool integers,
                        const std::function<double(double)>& cdf)
{
    double n = 0.0;
    for (double v : w)
        n += std::trunc(v);
    Extremes e;
    double below = 0.0;  // weight of the values below x[i]
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i > 0 && x[i] != x[i - 1]) {
            for (std::size_t j = i; j-- > 0 && x[j] == x[i - 1];)
                below += std::trunc(w[j]);
        }
        double upTo = below;  // weight of the values up to and including x[i]
        for (std::size_t j = i; j < x.size() && x[j] == x[i]; ++j)
            upTo += std::trunc(w[j]);
        for (std::size_t j = i; j-- > 0 && x[j] == x[i];)
            upTo += std::trunc(w[j]);
        const double v = x[i];
        const double d1 = integers ? (v != 0.0 ? below / n - cdf(v - 1.0) : 0.0) : below / n - cdf(v);
        const double d2 = upTo / n - cdf(v);
        for (double d : {d1, d2}) {
            e.absolute = std::max(e.absolute, std::fabs(d));
            if (d > 0.0)
                e.positive = std::max(e.positive, d);
            if (d < 0.0)
                e.negative = std::min(e.negative, d);
        }
    }
    return e;
}

TEST(KSmirnowOneSampleTest, SupremumOverRepeatedValuesIsTheRecordByRecordOne)
{
    // Few distinct values, each repeated; and thousands of distinct values, where most groups
    // lie well inside the extremes found before them.
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> pick(0, 12);
    std::normal_distribution<double> normal(1.5, 1.0);
    std::vector<double> few, many;
    for (int i = 0; i < 600; ++i)
        few.push_back(pick(generator));
    for (int i = 0; i < 20000; ++i)
        many.push_back(std::max(0.0, std::round(normal(generator) * 1000.0) / 1000.0));
    const SupremumCase cases[] = {
        {"normal", {{"mean", 1.4}, {"stdDev", 0.9}}, "normal", false},
        {"uniform", {{"min", -0.25}, {"max", 3.25}}, "uniform", false},
        {"exponential", {{"mean", 1.1}}, "exponential", false},
        {"poisson", {{"mean", 4.2}}, "poisson", true},
    };
    for (const SupremumCase& c : cases) {
        const std::string d = c.distribution;
        const std::function<double(double)> cdf = [&d](double y) -> double {
            if (d == "normal")
                return NormalCdf(y, 1.4, 0.9);
            if (d == "uniform")
                return UniformCdf(y, -0.25, 3.25);
            if (d == "exponential")
                return ExponentialCdf(y, 1.1);
            return PoissonCdf(4.2)(y);
        };
        for (const std::vector<double>* sample : {&few, &many}) {
            if (c.integers && sample == &many)
                continue;  // integers repeat as often in either sample
            for (bool weighted : {false, true}) {
                std::vector<double> x;
                for (double k : *sample)
                    x.push_back(c.integers ? std::round(k) : (sample == &few ? k * 0.25 : k));
                std::vector<double> w;
                for (std::size_t i = 0; i < x.size(); ++i)
                    w.push_back(weighted ? static_cast<double>(1 + i % 3) : 1.0);
                std::vector<std::size_t> order(x.size());
                for (std::size_t i = 0; i < order.size(); ++i)
                    order[i] = i;
                std::stable_sort(order.begin(), order.end(), [&x](std::size_t a, std::size_t b) { return x[a] < x[b]; });
                std::vector<double> sortedX, sortedW;
                for (std::size_t i : order) {
                    sortedX.push_back(x[i]);
                    sortedW.push_back(w[i]);
                }
                auto settings = std::make_unique<MCSettings>();
                settings->AddSetting("variableIndex", MCSettingValue(int32_t{0}));
                if (weighted)
                    settings->AddSetting("weightVariableIndex", MCSettingValue(int32_t{1}));
                settings->AddSetting("distributionFunction", c.distribution);
                for (const auto& [key, value] : c.parameters)
                    settings->AddSetting(key, value);
                NPARKSmirnowOneSample test(std::move(settings));
                DriveSorted(test, sortedX, sortedW);
                const Extremes e = RecordByRecord(sortedX, sortedW, c.integers, cdf);
                const std::string what = c.name + std::string(weighted ? " weighted" : "") +
                                         (sample == &few ? " few values" : " many values");
                EXPECT_EQ(test.GetMaxAbsDifference(), e.absolute) << what;
                EXPECT_EQ(test.GetMaxPositiveDifference(), e.positive) << what;
                EXPECT_EQ(test.GetMaxNegativeDifference(), e.negative) << what;
            }
        }
    }
}

TEST(KSmirnowOneSampleTest, Errors)
{
    struct Case {
        const char* what;
        const char* key;
        MCSettings entry;
        std::vector<double> x;
        std::string message;
    };
    MCSettings categorical = Entry("g");
    const Case cases[] = {
        {"no field name", "OKolmogorovSmirnovNormal", Entry(nullptr), {1, 2}, "220303 error"},
        {"unknown field", "OKolmogorovSmirnovNormal", Entry("nope"), {1, 2}, "220303 error nope"},
        {"categorical field", "OKolmogorovSmirnovNormal", categorical, {1, 2}, "220304 error 2"},
        {"uniform range of one point", "OKolmogorovSmirnovUniform", Given("x", {{"min", 2.0}, {"max", 2.0}}),
         {2, 2}, "220316 error"},
        {"no value for the uniform", "OKolmogorovSmirnovUniform", Given("x", {{"min", 0.0}, {"max", 1.0}}),
         {MCMV::Missing(), MCMV::Missing()}, "220310 error"},
        {"Poisson value not a count", "OKolmogorovSmirnovPoisson", Given("x", {{"mean", 1.0}}), {1, 2.5},
         "220312 error 2.5 1"},
        {"Poisson mean not positive", "OKolmogorovSmirnovPoisson", Given("x", {{"mean", 0.0}}), {1, 2},
         "220312 error"},
        {"exponential mean not positive", "OKolmogorovSmirnovExponential", Given("x", {{"mean", -1.0}}), {1, 2},
         "220313 error"},
        {"no value for the exponential", "OKolmogorovSmirnovExponential", Given("x", {{"mean", 1.0}}),
         {MCMV::Missing(), MCMV::Missing()}, "220313 error"},
        {"normal sd zero", "OKolmogorovSmirnovNormal", Given("x", {{"mean", 1.0}, {"stdDev", 0.0}}), {1, 2},
         "220315 error"},
        {"constant sample for the normal", "OKolmogorovSmirnovNormal", Entry("x"), {3, 3, 3}, "220315 error"},
        // The sample's standard deviation exceeds the largest double.
        {"spread beyond the largest double", "OKolmogorovSmirnovNormal", Entry("x"), {-1.7e308, 1.7e308},
         "220007 error"},
    };
    for (const Case& c : cases) {
        PlannedRun run(c.x);
        const XMLElement& r = run.RunOne(c.key, c.entry);
        ASSERT_FALSE(Messages(r).empty()) << c.what;
        EXPECT_EQ(Messages(r).back(), c.message) << c.what;
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown") << c.what;
        EXPECT_EQ(one_sample::Table(r, "StatisticsResult"), nullptr) << c.what;
    }
}

}  // namespace
