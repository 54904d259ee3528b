// The one-sample Kolmogorov-Smirnov test against R and SciPy on the same data.
//
// Statistic: D, D+ and D- against R's ks.test(x, <F>, ..., exact = FALSE) (alternative
// "greater" gives D+, "less" gives -D-) to 1e-12 absolute: the same distribution function is
// evaluated at the same points; where the parameters come from the sample the two sides
// accumulate the mean and standard deviation in a different order, a few 1e-16. The Poisson
// statistic is the supremum over all integers of |ECDF - F| (not what ks.test prints for
// discrete data), so R computes it over k = 0 .. max(x) with ppois.
// Significance: the asymptotic p is a truncated series, compared with ks.test's own p to 5e-5
// absolute (R 4.2's limiting series is itself off by up to about 1e-5: 1.2e-5 on airquality's
// Temp, where SciPy agrees with the exact limit to 1e-15) and with SciPy's
// scipy.special.kolmogorov(sqrt(N) D) to 1e-6 absolute (the series' own accuracy; beyond
// Z = 3.1 it reports 0 for a tail below 1e-8). With sample parameters for the normal the
// significance is the Lilliefors approximation: below 0.10 it is the same formula as
// nortest::lillie.test (to 1e-6 relative, the coefficients being rounded differently for
// n > 100); above 0.10 both must merely exceed 0.10, the two using different interpolations.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;

constexpr double kStatisticTolerance = 1e-12;
constexpr double kSeriesTolerance = 1e-6;
constexpr double kRSeriesTolerance = 5e-5;

std::string Text(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

struct KSCase {
    const char* name;
    const char* data;
    const char* field;
    const char* weight;  // "" for none
    const char* key;  // test entry
    bool useSample;
    std::vector<std::pair<const char*, double>> parameters;  // given ones
    const char* rDistribution;  // R expression of F's arguments after x, in terms of x
};

const KSCase kCases[] = {
    {"normal, given parameters", "airquality.csv", "Temp", "", "OKolmogorovSmirnovNormal", false,
     {{"mean", 78.0}, {"stdDev", 9.5}}, "'pnorm', 78, 9.5"},
    {"normal, given, weighted", "esoph.csv", "ncontrols", "ncases", "OKolmogorovSmirnovNormal", false,
     {{"mean", 12.0}, {"stdDev", 10.0}}, "'pnorm', 12, 10"},
    {"uniform, given range", "airquality.csv", "Wind", "", "OKolmogorovSmirnovUniform", false,
     {{"min", 1.0}, {"max", 21.0}}, "'punif', 1, 21"},
    {"uniform, sample range", "airquality.csv", "Temp", "", "OKolmogorovSmirnovUniform", true, {},
     "'punif', min(x), max(x)"},
    {"exponential, given mean", "airquality.csv", "Ozone", "", "OKolmogorovSmirnovExponential", false,
     {{"mean", 40.0}}, "'pexp', 1 / 40"},
    // Values outside the hypothesised support are counted, as ks.test counts them.
    {"uniform, given range narrower than the data", "airquality.csv", "Wind", "", "OKolmogorovSmirnovUniform", false,
     {{"min", 5.0}, {"max", 12.0}}, "'punif', 5, 12"},
    {"exponential, given mean, values below 0", "sleep_wide.csv", "extra.1", "", "OKolmogorovSmirnovExponential",
     false, {{"mean", 2.0}}, "'pexp', 1 / 2"},
    {"exponential, sample mean, weighted", "esoph.csv", "ncontrols", "ncases", "OKolmogorovSmirnovExponential",
     true, {}, "'pexp', 1 / mean(x)"},
    {"normal, sample parameters", "airquality.csv", "Temp", "", "OKolmogorovSmirnovNormal", true, {},
     "'pnorm', mean(x), sd(x)"},
    {"normal, sample parameters, n > 100, small p", "airquality.csv", "Ozone", "", "OKolmogorovSmirnovNormal", true,
     {}, "'pnorm', mean(x), sd(x)"},
    {"normal, sample parameters, weighted", "esoph.csv", "ncontrols", "ncases", "OKolmogorovSmirnovNormal", true, {},
     "'pnorm', mean(x), sd(x)"},
};

struct PoissonCase {
    const char* name;
    const char* data;
    const char* field;
    const char* weight;
    bool useSample;
    double mean;
};

const PoissonCase kPoissonCases[] = {
    {"Poisson, sample mean", "insectsprays.csv", "count", "", true, 0.0},
    {"Poisson, given mean", "warpbreaks.csv", "breaks", "", false, 27.0},
    {"Poisson, given mean, weighted", "esoph.csv", "ncontrols", "ncases", false, 9.0},
};

std::string ParameterDocument(const char* field, const char* key, bool useSample,
                              const std::vector<std::pair<const char*, double>>& parameters)
{
    std::string text = std::string("<parameters><list name=\"oneSampleVariables\" of=\"string\"><item>") + field +
                       "</item></list><bool name=\"isAutomaticallyOneSample\">false</bool><settings name=\"" + key +
                       "\"><bool name=\"isSelected\">true</bool><bool name=\"isUseSample\">" +
                       (useSample ? "true" : "false") + "</bool>";
    for (const auto& [name, value] : parameters)
        text += std::string("<double name=\"") + name + "\">" + Text(value) + "</double>";
    return text + "</settings></parameters>";
}

const AlgorithmResult* RunOne(const std::vector<std::string>& extra, const std::string& parameterText, const char* data,
                              const char* field, crosscheck::NparRun& run)
{
    const crosscheck::TemporaryText parameters(parameterText, ".xml");
    std::vector<std::string> arguments = {"--data", crosscheck::Example(data), "--params", parameters.Path()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    run = crosscheck::RunNpar(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return crosscheck::SingleResult(run, "OKolmogorovSmirnov", field);
}

std::vector<std::string> WeightArguments(const char* weight)
{
    return *weight ? std::vector<std::string>{"--weight", weight} : std::vector<std::string>{};
}

// R's one-sided statistic is a magnitude; this system writes D- with its negative sign, and a
// one-sided difference that never occurs as "__MISSING__" (R then reports at most 0).
void ExpectOneSided(const AlgorithmResult& result, const char* name, double magnitude, double sign)
{
    const std::string path = std::string("StatisticsResult/MostExtremeDifferences/") + name;
    if (TableValue(result.element, path) == "__MISSING__")
        EXPECT_LE(magnitude, kStatisticTolerance) << name;
    else
        EXPECT_NEAR(Number(result, path), sign * magnitude, kStatisticTolerance) << name;
}

// r: N, D, D+ and -D- from R.
void ExpectStatistics(const AlgorithmResult& result, const std::vector<double>& r)
{
    EXPECT_EQ(Number(result, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_NEAR(Number(result, "StatisticsResult/MostExtremeDifferences/Absolute"), r[1], kStatisticTolerance) << "D";
    ExpectOneSided(result, "Positive", r[2], 1.0);
    ExpectOneSided(result, "Negative", r[3], -1.0);
}

// The asymptotic p against SciPy's Kolmogorov distribution at the reported Z.
void ExpectKolmogorovP(const AlgorithmResult& result)
{
    if (!crosscheck::HaveSciPy()) {
        ADD_FAILURE() << "SciPy (Debian python3-scipy) is needed to check the asymptotic p-value";
        return;
    }
    const double z = Number(result, "StatisticsResult/TestStatistic");
    const std::vector<double> s = crosscheck::RunSciPy(
        "from scipy.special import kolmogorov\nprint('%.17g' % kolmogorov(" + Text(z) + "))\n");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(Number(result, "StatisticsResult/AsymptoticSig2Tailed"), s[0], kSeriesTolerance) << "p at Z = " << z;
}

void CompareContinuous(const KSCase& item)
{
    SCOPED_TRACE(item.name);
    crosscheck::NparRun run;
    const AlgorithmResult* result =
        RunOne(WeightArguments(item.weight), ParameterDocument(item.field, item.key, item.useSample, item.parameters),
               item.data, item.field, run);
    ASSERT_NE(result, nullptr) << run.output;
    ASSERT_NE(result->decision, "unknown") << run.output;
    const std::string f = item.rDistribution;
    const std::vector<double> r = crosscheck::RunR(
        crosscheck::RWeightedValues(item.data, item.field, item.weight) +
        "k <- function(a) suppressWarnings(ks.test(x, " + f + ", alternative = a, exact = FALSE))\n"
        "cat(sprintf('%.17g', c(length(x), k('two.sided')$statistic, k('greater')$statistic, "
        "k('less')$statistic, k('two.sided')$p.value)), '\\n')\n");
    ASSERT_EQ(r.size(), 5u);
    ExpectStatistics(*result, r);
    const bool lilliefors = item.useSample && std::string(item.key) == "OKolmogorovSmirnovNormal";
    if (!lilliefors) {
        EXPECT_NEAR(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), r[4], kRSeriesTolerance) << "ks.test p";
        return ExpectKolmogorovP(*result);
    }
    // nortest's p-value of the same D (its own statistic must agree as well).
    const std::vector<double> l = crosscheck::RunR(crosscheck::RWeightedValues(item.data, item.field, item.weight) +
                                                   "t <- nortest::lillie.test(x)\n"
                                                   "cat(sprintf('%.17g', c(t$statistic, t$p.value)), '\\n')\n");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NEAR(Number(*result, "StatisticsResult/TestStatistic"), l[0], kStatisticTolerance);
    const std::string p = TableValue(result->element, "StatisticsResult/AsymptoticSig2Tailed").value_or("");
    if (l[1] <= 0.1) {
        EXPECT_TRUE(crosscheck::RelativelyNear(std::stod(p), l[1], 1e-6)) << "Lilliefors p";
    } else {
        EXPECT_TRUE(p.starts_with(">") || std::stod(p) >= 0.1) << "Lilliefors p " << p << ", nortest " << l[1];
    }
}

void ComparePoisson(const PoissonCase& item)
{
    SCOPED_TRACE(item.name);
    crosscheck::NparRun run;
    std::vector<std::pair<const char*, double>> given;
    if (!item.useSample)
        given.emplace_back("mean", item.mean);
    const AlgorithmResult* result = RunOne(WeightArguments(item.weight),
                                           ParameterDocument(item.field, "OKolmogorovSmirnovPoisson", item.useSample, given),
                                           item.data, item.field, run);
    ASSERT_NE(result, nullptr) << run.output;
    ASSERT_NE(result->decision, "unknown") << run.output;
    const std::string lambda = item.useSample ? "mean(x)" : Text(item.mean);
    const std::vector<double> r = crosscheck::RunR(crosscheck::RWeightedValues(item.data, item.field, item.weight) +
                                                   "k <- 0:max(x); g <- ecdf(x)(k) - ppois(k, " + lambda + ")\n"
                                                   "cat(sprintf('%.17g', c(length(x), max(abs(g)), max(0, g), "
                                                   "max(0, -g))), '\\n')\n");
    ASSERT_EQ(r.size(), 4u);
    ExpectStatistics(*result, r);
    ExpectKolmogorovP(*result);
}

TEST(KSmirnowCrossCheck, AgreesWithRKsTestAndSciPy)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases)
        CompareContinuous(item);
}

TEST(KSmirnowCrossCheck, PoissonSupremumOverTheIntegersAgreesWithR)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kPoissonCases)
        ComparePoisson(item);
}

}  // namespace
