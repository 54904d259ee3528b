// The binomial test and the proportion intervals, run end to end through `npar`, against R on the
// same data: binom.test (exact two-sided p for p0 = 0.5 and the Clopper-Pearson bounds), pbinom
// tails (exact one-tailed p for other p0), the continuity-corrected z with pnorm's upper tail,
// qbeta (Jeffreys) and uniroot on the likelihood-ratio equation (profile likelihood).
//
// Tolerances, relative: counts exact (integer sums of rounded weights on both sides); z, standard
// error and significances 1e-11 (the same closed forms in double precision; the tails are upper
// tails on both sides, so tiny p-values keep their digits); Clopper-Pearson and Jeffreys bounds
// 1e-10 (both invert the incomplete beta function to near machine precision); profile-likelihood
// bounds 1e-7 (uniroot's tolerance, 1e-15 absolute, on bounds as small as 1e-8). Every number in
// the document carries 15 significant digits, well inside all of these.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

// How R forms the first group; npar is given the matching options.
struct BinomialCase {
    const char* name;
    std::string csv;     // an examples/ file name, or the data itself (contains a newline)
    const char* field;
    const char* weight;  // "" for none
    double p0;
    std::string options; // OBinomial options beyond the proportion and the interval flags
    std::string rGroup;  // R expression of the first group over x (the field, records kept)
};

std::string Options(const char* formation, const char* value) {
    return std::string("<string name=\"") + formation + "\">" + value + "</string>";
}

std::string CutPoint(double cut) {
    return Options("contVarClassFormation", "givenCutPoint") + "<double name=\"givenCutPoint\">" +
           std::to_string(cut) + "</double>";
}

std::string Ramp(int n) {
    std::string text = "v\n";
    for (int i = 1; i <= n; ++i) text += std::to_string(i) + "\n";
    return text;
}

const std::string kFromData = Options("catVarClassFormation", "getFromData");
const std::string kMidPoint = Options("contVarClassFormation", "sampleMidPoint");

// Categories from the data follow the first record's; a midpoint cuts at (min + max) / 2.
const std::vector<BinomialCase>& Cases() {
    static const std::vector<BinomialCase> cases = {
        {"binary field, p0 = 0.5, 54 records", "warpbreaks.csv", "wool", "", 0.5, kFromData, "x == x[1]"},
        {"binary field, p0 = 0.3, first record VC", "toothgrowth.csv", "supp", "", 0.3, kFromData, "x == x[1]"},
        {"25 records: exact and asymptotic", Ramp(25), "v", "", 0.5, CutPoint(7), "x <= 7"},
        {"26 records: asymptotic only", Ramp(26), "v", "", 0.5, CutPoint(18), "x <= 18"},
        {"25 records, p0 = 0.3, below the share", Ramp(25), "v", "", 0.3, CutPoint(3), "x <= 3"},
        {"25 records, p0 = 0.3, above the share", Ramp(25), "v", "", 0.3, CutPoint(12), "x <= 12"},
        {"value on the cut point, 20 records", "v\n1\n2\n2\n3\n4\n2\n5\n6\n2\n7\n8\n9\n1\n1\n2\n3\n4\n5\n6\n7\n", "v", "",
         0.5, CutPoint(2), "x <= 2"},
        {"midpoint of a field with missing values", "airquality.csv", "Ozone", "", 0.5, kMidPoint,
         "x <= (min(x) + max(x)) / 2"},
        {"given categories, weighted by controls", "esoph.csv", "agegp", "ncontrols", 0.4,
         Options("catVarClassFormation", "givenCategoryList") +
             "<list name=\"givenCategoryList\" of=\"string\"><item>25-34</item><item>35-44</item></list>",
         "x %in% c('25-34', '35-44')"},
        {"binary field, weighted by cases", "esoph.csv", "tobgp", "ncases", 0.5,
         Options("catVarClassFormation", "givenCategoryList") +
             "<list name=\"givenCategoryList\" of=\"string\"><item>0-9g/day</item></list>",
         "x == '0-9g/day'"},
        {"weights of two billion: six billion cases", "flag,w\nA,2000000000\nB,2000000000\nB,2000000000\nA,7\n",
         "flag", "w", 0.5, kFromData, "x == x[1]"},
        {"few weighted cases: exact, one-tailed", "flag,w\nA,3\nB,9\nB,4\nA,1\nB,2\n", "flag", "w", 0.2, kFromData,
         "x == x[1]"},
    };
    return cases;
}

std::string ParameterDocument(const BinomialCase& item) {
    return "<parameters><list name=\"oneSampleVariables\" of=\"string\"><item>" + std::string(item.field) +
           "</item></list><double name=\"confidenceLevel\">0.95</double>"
           "<bool name=\"isAutomaticallyOneSample\">false</bool><settings name=\"OBinomial\">"
           "<bool name=\"isSelected\">true</bool><double name=\"testProbability\">" + std::to_string(item.p0) +
           "</double>" + item.options +
           "<bool name=\"isDoClopperPearson\">true</bool><bool name=\"isDoJeffreys\">true</bool>"
           "<bool name=\"isDoProfileLikelihood\">true</bool></settings></parameters>";
}

// Prints n, x, se, z, the asymptotic p, the exact p (NaN above 25 cases), then the lower and
// upper bounds of Clopper-Pearson, Jeffreys and profile likelihood at 95 %.
std::string RScript(const BinomialCase& item, const std::string& path) {
    const std::string weight = *item.weight ? "d[['" + std::string(item.weight) + "']]" : "rep(1, nrow(d))";
    return "d <- read.csv('" + path + "', stringsAsFactors = FALSE, na.strings = '')\n"
           "x <- d[['" + item.field + "']]; w <- " + weight + "\n"
           "keep <- !is.na(x) & !is.na(w) & w >= 0.5; x <- x[keep]; w <- round(w[keep])\n"
           "g <- " + item.rGroup + "\n"
           "k <- sum(w[g]); n <- sum(w); p0 <- " + std::to_string(item.p0) + "; two <- p0 == 0.5\n"
           "m <- n * p0; se <- sqrt(m * (1 - p0)); dd <- k - m\n"
           "z <- (if (dd < -0.5) dd + 0.5 else if (dd > 0.5) dd - 0.5 else 0) / se\n"
           "asy <- pnorm(abs(z), lower.tail = FALSE); if (two) asy <- min(1, 2 * asy)\n"
           "ex <- NaN\n"
           "if (n <= 25) ex <- if (two) binom.test(k, n, p0)$p.value else\n"
           "  min(pbinom(k, n, p0), pbinom(k - 1, n, p0, lower.tail = FALSE))\n"
           "a <- 0.025\n"
           "cp <- if (n <= 1e6) binom.test(k, n)$conf.int else\n"
           "  c(if (k == 0) 0 else qbeta(a, k, n - k + 1), if (k == n) 1 else qbeta(1 - a, k + 1, n - k))\n"
           "jl <- if (k == 0) 0 else qbeta(a, k + 0.5, n - k + 0.5)\n"
           "ju <- if (k == n) 1 else qbeta(1 - a, k + 0.5, n - k + 0.5)\n"
           "p <- k / n; c1 <- qchisq(0.95, 1)\n"
           "L <- function(q) (if (k > 0) k * log(q) else 0) + (if (n > k) (n - k) * log1p(-q) else 0)\n"
           "f <- function(q) L(q) - L(p) + c1 / 2\n"
           "pl <- if (k == 0) 0 else uniroot(f, c(1e-300, p), tol = 1e-15)$root\n"
           "pu <- if (k == n) 1 else uniroot(f, c(p, 1 - 1e-16), tol = 1e-15)$root\n"
           "cat(sprintf('%.17g', c(n, k, se, z, asy, ex, cp, jl, ju, pl, pu)), '\\n')\n";
}

struct Prepared {
    std::unique_ptr<crosscheck::TemporaryText> data;
    std::string path;
};

Prepared DataOf(const BinomialCase& item) {
    Prepared prepared;
    if (item.csv.find('\n') == std::string::npos) {
        prepared.path = crosscheck::Example(item.csv);
    } else {
        prepared.data = std::make_unique<crosscheck::TemporaryText>(item.csv, ".csv");
        prepared.path = prepared.data->Path();
    }
    return prepared;
}

crosscheck::NparRun RunCase(const BinomialCase& item, const std::string& path) {
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    std::vector<std::string> arguments = {"--data", path, "--params", parameters.Path()};
    if (*item.weight) arguments.insert(arguments.end(), {"--weight", item.weight});
    return crosscheck::RunNpar(arguments);
}

void CompareBinomial(const AlgorithmResult& result, const std::vector<double>& r, double p0) {
    const bool two = p0 == 0.5;
    const std::string tail = two ? "2Tailed" : "1Tailed";
    EXPECT_EQ(Number(result, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_EQ(Number(result, "StatisticsResult/TestStatistic"), r[1]) << "count of the first group";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/StandardError"), r[2], 1e-11)) << "standard error";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/StandardTestStatistic"), r[3], 1e-11)) << "z";
    const double asymptotic = Number(result, "StatisticsResult/AsymptoticSig" + tail);
    EXPECT_TRUE(RelativelyNear(asymptotic, r[4], 1e-11)) << "asymptotic p";
    if (std::isnan(r[5])) {
        EXPECT_FALSE(TableValue(result.element, "StatisticsResult/ExactSig" + tail)) << "exact p above 25 cases";
    } else {
        EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/ExactSig" + tail), r[5], 1e-11)) << "exact p";
    }
    EXPECT_EQ(result.decision, r[4] < 0.05 ? "reject" : "retain");
}

void CompareIntervals(const AlgorithmResult& result, const std::vector<double>& r) {
    const char* methods[] = {"ClopperPearson", "Jeffreys", "ProfileLikelihood"};
    const double tolerance[] = {1e-10, 1e-10, 1e-7};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(methods[m]);
        const std::string table = methods[m];
        EXPECT_TRUE(RelativelyNear(Number(result, table + "/Estimate"), r[1] / r[0], 1e-14));
        const double lower = Number(result, table + "/Asymptotic/Lower");
        const double upper = Number(result, table + "/Asymptotic/Upper");
        EXPECT_TRUE(r[6 + 2 * m] == 0.0 ? lower == 0.0 : RelativelyNear(lower, r[6 + 2 * m], tolerance[m]));
        EXPECT_TRUE(RelativelyNear(upper, r[7 + 2 * m], tolerance[m]));
    }
}

void CompareWithR(const BinomialCase& item) {
    SCOPED_TRACE(item.name);
    const Prepared data = DataOf(item);
    const auto run = RunCase(item, data.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* test = crosscheck::SingleResult(run, "OBinomial", item.field);
    const AlgorithmResult* interval = crosscheck::SingleResult(run, "OEstimateConfidenceInterval", item.field);
    ASSERT_NE(test, nullptr);
    ASSERT_NE(interval, nullptr);
    ASSERT_NE(test->decision, "unknown") << run.output;

    const std::vector<double> r = crosscheck::RunR(RScript(item, data.path));
    ASSERT_EQ(r.size(), 12u);
    CompareBinomial(*test, r, item.p0);
    CompareIntervals(*interval, r);
}

TEST(BinomialCrossCheck, AgreesWithRBinomTestAndIntervals) {
    NPAR_REQUIRE_R();
    for (const auto& item : Cases()) CompareWithR(item);
}

TEST(BinomialCrossCheck, ProportionAboveTheObservedShareCarriesItsNote) {
    const auto& item = Cases()[4];  // 3 of 25 at p0 = 0.3
    const Prepared data = DataOf(item);
    const auto run = RunCase(item, data.path);
    const AlgorithmResult* test = crosscheck::SingleResult(run, "OBinomial", item.field);
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->notes.size(), 1u);
    EXPECT_EQ(test->notes[0].code, 221311);
    EXPECT_EQ(test->notes[0].type, "helpMessage");
    EXPECT_EQ(test->conditionKey, "ACutPointIsSpecified_O_Binomial_4");
    EXPECT_EQ(test->placeholders.at(1), "3");
}

}  // namespace
