// The Lilliefors test (Monte Carlo significance) against R on the same data.
//
// Statistic: D against nortest::lillie.test for the normal and against ks.test with the fitted
// parameters (min and max of the sample, or its mean) for the uniform and the exponential, to
// 1e-12 absolute: the same distance at the same points, the fitted mean and standard deviation
// accumulated in a different order (a few 1e-16).
// Significance: the Monte Carlo share of 10000 simulated samples is compared, for the normal,
// with nortest's analytic approximation where that is accurate (p <= 0.10): within four
// standard errors of the share, sqrt(p (1 - p) / 10000), plus 10% of p for the approximation's
// own error. Its 99% interval must contain the share. The same seed must repeat the significance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;

constexpr double kStatisticTolerance = 1e-12;
constexpr int kSamples = 10000;

struct LillieforsCase {
    const char* name;
    const char* data;
    const char* field;
    const char* weight;  // "" for none
    const char* key;
    const char* rStatistic;  // R expression of D in terms of x
};

const LillieforsCase kCases[] = {
    {"normal", "airquality.csv", "Temp", "", "OLillieforsNormal", "nortest::lillie.test(x)$statistic"},
    {"normal, clearly skewed", "airquality.csv", "Ozone", "", "OLillieforsNormal", "nortest::lillie.test(x)$statistic"},
    {"normal, weighted", "esoph.csv", "ncontrols", "ncases", "OLillieforsNormal", "nortest::lillie.test(x)$statistic"},
    {"uniform", "airquality.csv", "Wind", "", "OLillieforsUniform",
     "ks.test(x, 'punif', min(x), max(x))$statistic"},
    {"exponential", "airquality.csv", "Ozone", "", "OLillieforsExponential", "ks.test(x, 'pexp', 1 / mean(x))$statistic"},
    {"exponential, weighted", "esoph.csv", "ncontrols", "ncases", "OLillieforsExponential",
     "ks.test(x, 'pexp', 1 / mean(x))$statistic"},
};

std::string ParameterDocument(const LillieforsCase& item)
{
    return std::string("<parameters><list name=\"oneSampleVariables\" of=\"string\"><item>") + item.field +
           "</item></list><double name=\"ksSimCILevel\">99</double>"
           "<bool name=\"isAutomaticallyOneSample\">false</bool><settings name=\"" + item.key +
           "\"><bool name=\"isSelected\">true</bool><bool name=\"isUseSample\">true</bool>"
           "<int name=\"nsample\">" + std::to_string(kSamples) + "</int><int name=\"seed\">2000000</int>"
           "</settings></parameters>";
}

const AlgorithmResult* RunOne(const LillieforsCase& item, crosscheck::NparRun& run)
{
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    std::vector<std::string> arguments = {"--data", crosscheck::Example(item.data), "--params", parameters.Path()};
    if (*item.weight)
        arguments.insert(arguments.end(), {"--weight", item.weight});
    run = crosscheck::RunNpar(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return crosscheck::SingleResult(run, "OLilliefors", item.field);
}

void CompareWithR(const LillieforsCase& item)
{
    SCOPED_TRACE(item.name);
    crosscheck::NparRun run;
    const AlgorithmResult* result = RunOne(item, run);
    ASSERT_NE(result, nullptr) << run.output;
    ASSERT_NE(result->decision, "unknown") << run.output;
    const bool normal = std::string(item.key) == "OLillieforsNormal";
    const std::vector<double> r = crosscheck::RunR(
        crosscheck::RWeightedValues(item.data, item.field, item.weight) + "p <- " + (normal ? "nortest::lillie.test(x)$p.value" : "-1") + "\n"
        "cat(sprintf('%.17g', c(" + item.rStatistic + ", p)), '\\n')\n");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(Number(*result, "StatisticsResult/TestStatistic"), r[0], kStatisticTolerance) << "D";

    const double p = Number(*result, "StatisticsResult/AsymptoticSig2Tailed");
    EXPECT_LE(Number(*result, "StatisticsResult/ConfidenceIntervalLowerBound"), p);
    EXPECT_GE(Number(*result, "StatisticsResult/ConfidenceIntervalUpperBound"), p);
    if (normal && r[1] <= 0.1) {  // r[1] is -1 for the other distributions
        const double se = std::sqrt(r[1] * (1 - r[1]) / kSamples);
        EXPECT_NEAR(p, r[1], 4 * se + 0.1 * r[1]) << "Monte Carlo share against the analytic approximation";
    }

    crosscheck::NparRun again;
    const AlgorithmResult* repeated = RunOne(item, again);
    ASSERT_NE(repeated, nullptr) << again.output;
    EXPECT_EQ(TableValue(repeated->element, "StatisticsResult/AsymptoticSig2Tailed"),
              TableValue(result->element, "StatisticsResult/AsymptoticSig2Tailed"))
        << "the same seed must give the same significance";
}

TEST(LillieforsCrossCheck, AgreesWithRAndRepeatsForTheSameSeed)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases)
        CompareWithR(item);
}

}  // namespace
