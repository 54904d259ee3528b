// The tests of a median difference between two related fields (sign, Wilcoxon matched pairs and
// the Hodges-Lehmann estimate), on the same pairs, against R: prop.test and binom.test for the
// sign test, wilcox.test and coin's wilcoxsign_test for the Wilcoxon test, and the materialised
// Walsh averages for the estimate. Weighted cases repeat each pair by its weight in R.
//
// Ties: R ties only on exact equality, so the references rank round(b - a, 10), which joins the
// same differences as this system's tie rule on these one-decimal and integer data.
// Tolerances: counts and T+ exactly; the estimate and its limits to the document's 15 digits
// (both sides select the same doubles, fl(d_i + d_j) / 2 with the same shift when some
// differences are 0, which the document then rounds to 15 significant digits); the
// significances 1e-12 relative (same closed forms, upper tails taken directly on both sides, only
// rounding order and the document's 15 digits differ), except prop.test's chi-square tail and
// coin's z and standard error, 1e-10 relative: they are formed another way (pchisq of z^2, coin's
// general linear-statistic variance).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

constexpr double kDigits = 1e-14;  // what "%.15g" keeps

struct PairCase {
    const char* name;
    const char* data;
    const char* first;
    const char* second;
    const char* weight;  // R expression over the data frame d giving whole weights; "" for none
    const char* derive = "";  // R lines adding fields to d
};

const PairCase kCases[] = {
    {"sleep: two drugs, one zero difference", "sleep_wide.csv", "extra.1", "extra.2", ""},
    {"June against July: integer ties and zeros", "summer_days.csv", "Temp.Jun", "Temp.Jul", ""},
    {"July against August, weighted", "summer_days.csv", "Temp.Jul", "Temp.Aug", "d$Day %% 3 + 1"},
    {"ozone against temperature: missing values, n > 25", "airquality.csv", "Temp", "Ozone", ""},
    {"sleep weighted by patient", "sleep_wide.csv", "extra.1", "extra.2", "d$ID"},
    // Distinct Walsh averages: every rank of the interval shows (the data above tie heavily).
    {"log ozone against log solar radiation", "airquality.csv", "logSolar", "logOzone", "",
     "d$logSolar <- log(d$Solar.R); d$logOzone <- log(d$Ozone)\n"},
};

std::string ParameterDocument(const PairCase& item)
{
    return std::string("<parameters><list name=\"relatedVariables\" of=\"string\"><item>") + item.first +
           "</item><item>" + item.second +
           "</item></list><bool name=\"isAutomaticallyRelated\">false</bool>"
           "<settings name=\"RSign\"><bool name=\"isSelected\">true</bool></settings>"
           "<settings name=\"RWilcoxonSignedRanks\"><bool name=\"isSelected\">true</bool></settings>"
           "<settings name=\"RHodgesLehmannEstimatePairs\"><bool name=\"isSelected\">true</bool></settings>"
           "</parameters>";
}

// Writes the data for npar and prints: N, ties, positive, negative, the sign test's prop.test and
// binom.test significances (-1 when n > 25), V and its p-value, coin's z and standard error, the
// Hodges-Lehmann estimate and its limits.
std::string RScript(const PairCase& item, const std::string& copy)
{
    const std::string a = item.first, b = item.second;
    return "suppressMessages(library(coin))\n"
           "d <- read.csv('" + crosscheck::Example(item.data) + "')\n"
           "d$w <- " + (*item.weight ? std::string(item.weight) : std::string("1")) + "\n"
           + item.derive +
           // Read back what npar reads, so that derived values are the same doubles.
           "write.csv(d, '" + copy + "', row.names = FALSE); d <- read.csv('" + copy + "')\n"
           "e <- d[!is.na(d[['" + a + "']]) & !is.na(d[['" + b + "']]), ]\n"
           "e <- e[rep(seq_len(nrow(e)), e$w), ]\n"
           "dd <- e[['" + b + "']] - e[['" + a + "']]; r <- round(dd, 10)\n"
           "N <- length(dd); pos <- sum(dd > 0); neg <- sum(dd < 0); n <- pos + neg\n"
           "sp <- prop.test(pos, n, 0.5, correct = TRUE)$p.value\n"
           "ep <- if (n <= 25) binom.test(pos, n)$p.value else -1\n"
           "wt <- wilcox.test(r, exact = FALSE, correct = FALSE)\n"
           "cw <- wilcoxsign_test(r ~ rep(0, N), zero.method = 'Wilcoxon')\n"
           "shift <- if (any(dd == 0)) 1 - min(dd) else 0; s <- dd + shift\n"
           "W <- outer(s, s, '+') / 2; W <- sort(W[upper.tri(W, diag = TRUE)])\n"
           "est <- median(W) - shift\n"
           "t <- table(if (shift != 0) round(s, 10) else round(abs(dd), 10))\n"
           "E <- N * (N + 1) / 4; se <- sqrt(N * (N + 1) * (2 * N + 1) / 24 - sum(t^3 - t) / 48)\n"
           "z <- qnorm(0.025, lower.tail = FALSE)\n"
           "lo <- floor(E - z * se); hi <- ceiling(E + z * se)\n"
           "lower <- W[max(lo + 1, 1)] - shift; upper <- W[min(hi, length(W))] - shift\n"
           "out <- c(N, N - n, pos, neg, sp, ep, wt$statistic, wt$p.value, statistic(cw, 'standardized'),\n"
           "         sqrt(variance(cw)), est, lower, upper)\n"
           "cat(sprintf('%.17g', out), '\\n')\n";
}

void Compare(const PairCase& item)
{
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText data("", ".csv");
    const std::vector<double> r = crosscheck::RunR(RScript(item, data.Path()));
    ASSERT_EQ(r.size(), 13u);
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    std::vector<std::string> arguments = {"--data", data.Path(), "--params", parameters.Path()};
    if (*item.weight)
        arguments.insert(arguments.end(), {"--weight", "w"});
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const AlgorithmResult* sign = crosscheck::SingleResult(run, "RSign", item.first);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(Number(*sign, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_EQ(Number(*sign, "ContinuousDistribution/Ties"), r[1]) << "ties";
    EXPECT_EQ(Number(*sign, "ContinuousDistribution/PositiveDifferences"), r[2]) << "positive";
    EXPECT_EQ(Number(*sign, "ContinuousDistribution/NegativeDifferences"), r[3]) << "negative";
    EXPECT_TRUE(RelativelyNear(Number(*sign, "StatisticsResult/AsymptoticSig2Tailed"), r[4], 1e-10)) << "sign p";
    if (r[5] >= 0) {
        EXPECT_TRUE(RelativelyNear(Number(*sign, "StatisticsResult/ExactSig2Tailed"), r[5], 1e-12)) << "exact p";
        EXPECT_EQ(sign->decision, r[5] < 0.05 ? "reject" : "retain");
    }

    const AlgorithmResult* wilcoxon = crosscheck::SingleResult(run, "RWilcoxonSignedRanks", item.first);
    ASSERT_NE(wilcoxon, nullptr);
    EXPECT_EQ(Number(*wilcoxon, "StatisticsResult/TestStatistic"), r[6]) << "T+";
    EXPECT_TRUE(RelativelyNear(Number(*wilcoxon, "StatisticsResult/AsymptoticSig2Tailed"), r[7], 1e-12)) << "p";
    EXPECT_TRUE(RelativelyNear(Number(*wilcoxon, "StatisticsResult/StandardTestStatistic"), r[8], 1e-10)) << "z";
    EXPECT_TRUE(RelativelyNear(Number(*wilcoxon, "StatisticsResult/StandardError"), r[9], 1e-10)) << "SE";
    EXPECT_EQ(wilcoxon->decision, r[7] < 0.05 ? "reject" : "retain");

    const AlgorithmResult* estimate = crosscheck::SingleResult(run, "RHodgesLehmannEstimatePairs", item.first);
    ASSERT_NE(estimate, nullptr);
    EXPECT_TRUE(RelativelyNear(Number(*estimate, "StatisticsResult/Estimate"), r[10], kDigits)) << "estimate";
    EXPECT_TRUE(RelativelyNear(Number(*estimate, "StatisticsResult/Asymptotic/Lower"), r[11], kDigits)) << "lower";
    EXPECT_TRUE(RelativelyNear(Number(*estimate, "StatisticsResult/Asymptotic/Upper"), r[12], kDigits)) << "upper";
}

TEST(PairedDifferencesCrossCheck, AgreesWithR)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases)
        Compare(item);
}

}  // namespace
