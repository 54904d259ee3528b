// The one-sample Wilcoxon signed-rank test against R's
// wilcox.test(x, mu = m, exact = FALSE, correct = FALSE) on the same data.
//
// Tolerance: T+ and N exactly; the standard error and the two-sided p-value to 1e-12 relative.
// Both sides rank the same absolute differences with mid-ranks, apply the same tie correction
// and take the normal upper tail directly (pnorm(lower.tail = FALSE) in R), so only rounding in a
// different order remains, plus the document's 15 significant digits. Ties: this system joins
// absolute differences closer than 1e-14, R only equal ones; the R script stops when the data
// hold such near-ties, so every case compares the same ranking. Weighted cases expand each
// record by its (rounded) weight in R.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

constexpr double kTolerance = 1e-12;

struct WilcoxonCase {
    const char* name;
    const char* data;
    const char* field;
    const char* weight;  // "" for none
    const char* testValue;  // nullptr: the field's observed median
};

const WilcoxonCase kCases[] = {
    {"integer temperatures with zero differences", "airquality.csv", "Temp", "", "78"},
    {"a field with missing values", "airquality.csv", "Ozone", "", "30"},
    {"breaks against 25", "warpbreaks.csv", "breaks", "", "25"},
    {"against the observed median", "toothgrowth.csv", "len", "", nullptr},
    {"weighted by cases", "esoph.csv", "ncontrols", "ncases", "10"},
    {"weighted, observed median", "esoph.csv", "ncontrols", "ncases", nullptr},
};

std::string ParameterDocument(const WilcoxonCase& item)
{
    const bool given = item.testValue != nullptr;
    return std::string("<parameters><list name=\"oneSampleVariables\" of=\"string\"><item>") + item.field +
           "</item></list><bool name=\"isAutomaticallyOneSample\">false</bool>"
           "<settings name=\"OWilcoxonSignedRanks\"><bool name=\"isSelected\">true</bool>"
           "<bool name=\"userSpecifyTestValue\">" + (given ? "true" : "false") + "</bool>" +
           (given ? std::string("<double name=\"testValue\">") + item.testValue + "</double>" : "") +
           "</settings></parameters>";
}

// Prints N, T+, the standard error and the p-value.
std::string RScript(const WilcoxonCase& item)
{
    const std::string weight = *item.weight ? "round(d[['" + std::string(item.weight) + "']])" : "rep(1, nrow(d))";
    const std::string mu = item.testValue != nullptr ? item.testValue : "median(x)";
    return "d <- read.csv('" + crosscheck::Example(item.data) + "')\n"
           "w <- " + weight + "; keep <- !is.na(d[['" + item.field + "']]) & !is.na(w) & w >= 0.5\n"
           "x <- rep(d[['" + item.field + "']][keep], w[keep]); mu <- " + mu + "\n"
           "a <- sort(abs(x[x != mu] - mu)); gaps <- diff(a)\n"
           "if (any(gaps > 0 & gaps < 1e-14)) stop('near-ties that R would rank apart')\n"
           "r <- wilcox.test(x, mu = mu, exact = FALSE, correct = FALSE)\n"
           "n <- length(a); t <- table(a)\n"
           "se <- sqrt(n * (n + 1) * (2 * n + 1) / 24 - sum(t^3 - t) / 48)\n"
           "cat(sprintf('%.17g', c(length(x), r$statistic, se, r$p.value)), '\\n')\n";
}

void CompareWithR(const WilcoxonCase& item)
{
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    std::vector<std::string> arguments = {"--data", crosscheck::Example(item.data), "--params", parameters.Path()};
    if (*item.weight)
        arguments.insert(arguments.end(), {"--weight", item.weight});
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* found = crosscheck::SingleResult(run, "OWilcoxonSignedRanks", item.field);
    ASSERT_NE(found, nullptr);
    const AlgorithmResult& result = *found;
    ASSERT_NE(result.decision, "unknown") << run.output;

    const std::vector<double> r = crosscheck::RunR(RScript(item));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(Number(result, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_EQ(Number(result, "StatisticsResult/TestStatistic"), r[1]) << "T+";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/StandardError"), r[2], kTolerance)) << "SE";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/AsymptoticSig2Tailed"), r[3], kTolerance)) << "p";
    EXPECT_EQ(result.decision, r[3] < 0.05 ? "reject" : "retain");
}

TEST(WilcoxonSRCrossCheck, AgreesWithRWilcoxTest)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases)
        CompareWithR(item);
}

}  // namespace
