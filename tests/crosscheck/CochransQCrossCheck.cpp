// Cochran's Q against statsmodels' cochrans_q and R's friedman.test on the 0/1 matrix of the
// same cases (on dichotomous data Friedman's tie-corrected statistic is Cochran's Q), unweighted
// and weighted (the references repeat each case by its whole weight). Weights too large to
// repeat cases are checked against Cochran's formula with weighted sums, evaluated in R; they
// make the counts' squares exceed 32 bits.
//
// Tolerance: N exactly; Q and its p-value to 1e-12 relative. The statistic is a ratio of whole
// numbers on every side and the p-value the chi-square upper tail taken directly, so only
// rounding and the document's 15 significant digits differ.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

constexpr double kTolerance = 1e-12;

struct CochranCase {
    const char* name;
    const char* weightFormula;  // R expression over the data frame d giving whole weights; "" for none
    bool repeatCases;  // false: the references use the weighted formula instead
};

const CochranCase kCases[] = {
    {"hot days of June, July and August", "", true},
    {"hot days weighted by day parity", "ifelse(d$Day %% 2 == 0, 3, 1)", true},
    {"hot days with weights in the millions", "d$Day * 1000003", false},
};

const std::vector<std::string> kFields = {"hot.Jun", "hot.Jul", "hot.Aug"};

std::string ParameterDocument(const std::string& comparison = "none")
{
    std::string doc = "<parameters><list name=\"relatedVariables\" of=\"string\">";
    for (const auto& field : kFields)
        doc += "<item>" + field + "</item>";
    return doc +
           "</list><bool name=\"isAutomaticallyRelated\">false</bool>"
           "<settings name=\"RCochransQ\"><bool name=\"isSelected\">true</bool>"
           "<string name=\"classFormation\">getFromData</string>"
           "<string name=\"typeOfMultipleComparison\">" + comparison + "</string></settings></parameters>";
}

void Compare(const CochranCase& item, bool withSciPy)
{
    SCOPED_TRACE(item.name);
    const bool weighted = *item.weightFormula != '\0';
    const crosscheck::TemporaryText data("", ".csv");
    const crosscheck::TemporaryText matrix("", ".csv");
    // Writes the data for npar and the expanded 0/1 matrix; prints N, Q and p of friedman.test
    // on the repeated cases, or of the weighted formula.
    const std::string reference =
        item.repeatCases
            ? "e <- d[rep(seq_len(nrow(d)), d$w), ]\n"
              "m <- 1 * (as.matrix(e[, c('hot.Jun', 'hot.Jul', 'hot.Aug')]) == 'yes')\n"
              "write.csv(m, '" + matrix.Path() + "', row.names = FALSE)\n"
              "f <- friedman.test(m); out <- c(nrow(m), f$statistic, f$p.value)\n"
            : "x <- 1 * (as.matrix(d[, c('hot.Jun', 'hot.Jul', 'hot.Aug')]) == 'yes'); k <- 3\n"
              "C <- colSums(x * d$w); R <- rowSums(x); T <- sum(d$w * R); R2 <- sum(d$w * R^2)\n"
              "q <- (k - 1) * (k * sum(C^2) - T^2) / (k * T - R2)\n"
              "out <- c(sum(d$w), q, pchisq(q, k - 1, lower.tail = FALSE))\n";
    const std::vector<double> r = crosscheck::RunR(
        "d <- read.csv('" + crosscheck::Example("summer_days.csv") + "')\n"
        "d$w <- " + (weighted ? std::string(item.weightFormula) : std::string("1")) + "\n"
        "write.csv(d, '" + data.Path() + "', row.names = FALSE)\n" + reference +
        "cat(sprintf('%.17g', out), '\\n')\n");
    ASSERT_EQ(r.size(), 3u);

    const crosscheck::TemporaryText parameters(ParameterDocument(), ".xml");
    std::vector<std::string> arguments = {"--data", data.Path(), "--params", parameters.Path()};
    if (weighted)
        arguments.insert(arguments.end(), {"--weight", "w"});
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* found = crosscheck::SingleResult(run, "RCochransQ", kFields[0]);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Number(*found, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/TestStatistic"), r[1], kTolerance)) << "Q";
    EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/AsymptoticSig2Tailed"), r[2], kTolerance)) << "p";
    EXPECT_EQ(found->decision, r[2] < 0.05 ? "reject" : "retain");
    if (!withSciPy || !item.repeatCases)
        return;
    const std::vector<double> statsmodels = crosscheck::RunSciPy(
        "import numpy as np\n"
        "from statsmodels.stats.contingency_tables import cochrans_q\n"
        "x = np.loadtxt('" + matrix.Path() + "', delimiter=',', skiprows=1)\n"
        "r = cochrans_q(x)\n"
        "print('%.17g %.17g' % (r.statistic, r.pvalue))\n");
    ASSERT_EQ(statsmodels.size(), 2u);
    EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/TestStatistic"), statsmodels[0], kTolerance)) << "Q";
    EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/AsymptoticSig2Tailed"), statsmodels[1], kTolerance))
        << "p";
}

// The pairwise z of fields i and j is coin's symmetry_test of the 0/1 responses, blocked by
// case, with the contrast +1 for field i and -1 for field j: its conditional variance within the
// cases is 2 (k T - sum R^2) / (k (k - 1)), the same closed form. Tolerance 1e-10 relative for z
// and p: coin forms the variance through its general linear-statistic machinery, another order
// of rounding.
void ComparePairs(const CochranCase& item)
{
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText data("", ".csv");
    const std::vector<double> r = crosscheck::RunR(
        "suppressMessages(library(coin))\n"
        "d <- read.csv('" + crosscheck::Example("summer_days.csv") + "')\n"
        "d$w <- " + (*item.weightFormula ? std::string(item.weightFormula) : std::string("1")) + "\n"
        "write.csv(d, '" + data.Path() + "', row.names = FALSE)\n"
        "e <- d[rep(seq_len(nrow(d)), d$w), ]\n"
        // npar counts as success the first case's category in the first field.
        "x <- 1 * (as.matrix(e[, c('hot.Jun', 'hot.Jul', 'hot.Aug')]) == d$hot.Jun[1]); n <- nrow(x); k <- ncol(x)\n"
        "long <- data.frame(y = as.vector(x), f = factor(rep(1:k, each = n)), b = factor(rep(1:n, times = k)))\n"
        "out <- c()\n"
        "for (i in 1:(k - 1)) for (j in (i + 1):k) {\n"
        "  xt <- function(data) matrix(as.numeric(data$f == i) - as.numeric(data$f == j), ncol = 1)\n"
        "  st <- symmetry_test(y ~ f | b, data = long, xtrafo = xt, teststat = 'scalar')\n"
        "  p <- pvalue(st)\n"
        "  out <- c(out, statistic(st, 'standardized'), p, min(1, p * k * (k - 1) / 2))\n"
        "}\n"
        "cat(sprintf('%.17g', out), '\\n')\n");
    const crosscheck::TemporaryText parameters(ParameterDocument("pairWise"), ".xml");
    std::vector<std::string> arguments = {"--data", data.Path(), "--params", parameters.Path()};
    if (*item.weightFormula)
        arguments.insert(arguments.end(), {"--weight", "w"});
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* found = crosscheck::SingleResult(run, "RCochransQ", kFields[0]);
    ASSERT_NE(found, nullptr);
    const auto rows = SimpleTableRows(found->element, "PairwiseResult/Content");
    ASSERT_EQ(rows.size() * 3, r.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 7u);
        EXPECT_TRUE(RelativelyNear(std::stod(rows[i][4]), r[3 * i], 1e-10)) << "z of pair " << i;
        EXPECT_TRUE(RelativelyNear(std::stod(rows[i][5]), r[3 * i + 1], 1e-10)) << "p of pair " << i;
        EXPECT_TRUE(RelativelyNear(std::stod(rows[i][6]), r[3 * i + 2], 1e-10)) << "adjusted p of pair " << i;
    }
}

TEST(CochransQCrossCheck, PairwiseZAgreesWithCoinSymmetryTest)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases) {
        if (item.repeatCases)
            ComparePairs(item);
    }
}

// Every homogeneous subset of several fields against friedman.test on the 0/1 columns of those
// fields (Cochran's Q of the subset), p itself being the adjusted significance for k = 3.
// Returns how many subsets it compared.
std::size_t CompareSubsets(const CochranCase& item)
{
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText data("", ".csv");
    const std::string prepare = "d <- read.csv('" + crosscheck::Example("summer_days.csv") + "')\n"
                                "d$w <- " + (*item.weightFormula ? std::string(item.weightFormula) : std::string("1")) + "\n"
                                "write.csv(d, '" + data.Path() + "', row.names = FALSE)\n"
                                "e <- d[rep(seq_len(nrow(d)), d$w), ]\n";
    crosscheck::RunR(prepare + "cat(0, '\\n')\n");
    const crosscheck::TemporaryText parameters(ParameterDocument("stepWise"), ".xml");
    std::vector<std::string> arguments = {"--data", data.Path(), "--params", parameters.Path()};
    if (*item.weightFormula)
        arguments.insert(arguments.end(), {"--weight", "w"});
    const auto run = crosscheck::RunNpar(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* found = crosscheck::SingleResult(run, "RCochransQ", kFields[0]);
    if (found == nullptr)
        return 0;
    const auto info = SimpleTableRows(found->element, "StepwiseResult/StepwiseInfo");
    const auto subsets = SimpleTableRows(found->element, "StepwiseResult/Content");
    EXPECT_EQ(info.size(), 2u);
    EXPECT_FALSE(subsets.empty());
    if (info.size() != 2u)
        return 0;
    std::size_t compared = 0;
    for (const auto& row : subsets) {
        const int first = std::stoi(row[0]);
        const int last = std::stoi(row[1]);
        if (first == last)
            continue;
        std::string columns = "c(";
        for (int p = first; p <= last; ++p)
            columns += (p > first ? ", '" : "'") +
                       run.document->Fields().names.at(std::stol(info[0][static_cast<std::size_t>(p)])) + "'";
        const std::vector<double> r = crosscheck::RunR(
            prepare + "x <- 1 * (as.matrix(e[, " + columns + ")]) == 'yes'); f <- friedman.test(x)\n"
            "cat(sprintf('%.17g', c(f$statistic, f$p.value)), '\\n')\n");
        EXPECT_EQ(r.size(), 2u);
        if (r.size() != 2u)
            continue;
        EXPECT_TRUE(RelativelyNear(std::stod(row[2]), r[0], kTolerance)) << "Q of subset " << first << "-" << last;
        EXPECT_TRUE(RelativelyNear(std::stod(row[5]), r[1], kTolerance)) << "p of subset " << first << "-" << last;
        EXPECT_TRUE(RelativelyNear(std::stod(row[6]), r[1], kTolerance)) << "adjusted p of subset " << first << "-" << last;
        ++compared;
    }
    return compared;
}

TEST(CochransQCrossCheck, StepwiseSubsetsAgreeWithFriedmanTestOnTheirColumns)
{
    NPAR_REQUIRE_R();
    std::size_t compared = 0;
    for (const auto& item : kCases) {
        if (item.repeatCases)
            compared += CompareSubsets(item);
    }
    EXPECT_GT(compared, 0u) << "no case gave a subset of several fields to compare";
}

TEST(CochransQCrossCheck, AgreesWithFriedmanTestOnTheZeroOneMatrixAndStatsmodels)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases)
        Compare(item, crosscheck::HaveSciPy());
}

}  // namespace
