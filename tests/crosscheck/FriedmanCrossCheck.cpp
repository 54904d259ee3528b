// Friedman's test and Kendall's W against R's friedman.test and SciPy's friedmanchisquare on the
// same cases, unweighted and weighted (R and SciPy repeat each case by its whole weight).
//
// Tolerance: N exactly; Q, its p-value, the mean ranks and W to 1e-12 relative. Every side ranks
// each case with mid-ranks, applies the same tie correction and takes the chi-square upper tail
// directly (pchisq(lower.tail = FALSE) in R, the survival function in SciPy), so only rounding in
// another order remains, plus the document's 15 significant digits. The data hold values with at
// most two decimals, so ties are exact equalities on every side.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

constexpr double kTolerance = 1e-12;

struct FriedmanCase {
    const char* name;
    const char* data;  // in examples/
    std::vector<std::string> fields;
    const char* weightFormula;  // R expression over the data frame d giving whole weights; "" for none
};

const FriedmanCase kCases[] = {
    {"rounding times of three base-running methods", "roundingtimes.csv",
     {"round_out", "narrow_angle", "wide_angle"}, ""},
    {"June, July and August temperatures", "summer_days.csv", {"Temp.Jun", "Temp.Jul", "Temp.Aug"}, ""},
    {"rounding times weighted 1 to 3", "roundingtimes.csv", {"round_out", "narrow_angle", "wide_angle"},
     "d$player %% 3 + 1"},
    {"warpbreaks cells side by side, six fields", "warpbreaks_wide.csv", {"A.L", "A.M", "A.H", "B.L", "B.M", "B.H"},
     ""},
    {"temperatures in another field order, weighted by day parity", "summer_days.csv",
     {"Temp.Jul", "Temp.Aug", "Temp.Jun"}, "ifelse(d$Day %% 2 == 0, 2, 5)"},
};

std::string RList(const std::vector<std::string>& fields)
{
    std::string list = "c(";
    for (std::size_t i = 0; i < fields.size(); ++i)
        list += (i ? ", '" : "'") + fields[i] + "'";
    return list + ")";
}

std::string ParameterDocument(const FriedmanCase& item, const std::string& comparison = "none")
{
    std::string doc = "<parameters><list name=\"relatedVariables\" of=\"string\">";
    for (const auto& field : item.fields)
        doc += "<item>" + field + "</item>";
    return doc +
           "</list><bool name=\"isAutomaticallyRelated\">false</bool>"
           "<settings name=\"RFriedmansTwoWayByRanks\"><bool name=\"isSelected\">true</bool>"
           "<string name=\"typeOfMultipleComparison\">" + comparison + "</string></settings>"
           "<settings name=\"RKendallsCoefficient\"><bool name=\"isSelected\">true</bool>"
           "<string name=\"typeOfMultipleComparison\">none</string></settings></parameters>";
}

// R lines leaving in `m` the cases as rows (repeated by weight); the weighted data are written to
// `weighted` for npar with a column "w".
std::string RCases(const FriedmanCase& item, const std::string& weighted)
{
    std::string script = "d <- read.csv('" + crosscheck::Example(item.data) + "')\n"
                         "d <- d[complete.cases(d[, " + RList(item.fields) + "]), ]\n";
    if (*item.weightFormula) {
        script += std::string("d$w <- ") + item.weightFormula + "\n"
                  "write.csv(d, '" + weighted + "', row.names = FALSE)\n"
                  "d <- d[rep(seq_len(nrow(d)), d$w), ]\n";
    }
    return script + "m <- as.matrix(d[, " + RList(item.fields) + "])\n";
}

void Compare(const FriedmanCase& item)
{
    SCOPED_TRACE(item.name);
    const bool weighted = *item.weightFormula != '\0';
    const crosscheck::TemporaryText weightedData("", ".csv");
    // Prints N, Q, p, W and the mean ranks.
    const std::vector<double> r = crosscheck::RunR(
        RCases(item, weightedData.Path()) +
        "f <- friedman.test(m); n <- nrow(m); k <- ncol(m)\n"
        "means <- colMeans(t(apply(m, 1, rank)))\n"
        "cat(sprintf('%.17g', c(n, f$statistic, f$p.value, f$statistic / (n * (k - 1)), means)), '\\n')\n");
    ASSERT_EQ(r.size(), 4 + item.fields.size());

    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    std::vector<std::string> arguments = {"--data", weighted ? weightedData.Path() : crosscheck::Example(item.data),
                                          "--params", parameters.Path()};
    if (weighted)
        arguments.insert(arguments.end(), {"--weight", "w"});
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* friedman = crosscheck::SingleResult(run, "RFriedmansTwoWayByRanks", item.fields[0]);
    const AlgorithmResult* kendall = crosscheck::SingleResult(run, "RKendallsCoefficient", item.fields[0]);
    ASSERT_TRUE(friedman != nullptr && kendall != nullptr);

    EXPECT_EQ(Number(*friedman, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_TRUE(RelativelyNear(Number(*friedman, "StatisticsResult/TestStatistic"), r[1], kTolerance)) << "Q";
    EXPECT_TRUE(RelativelyNear(Number(*friedman, "StatisticsResult/AsymptoticSig2Tailed"), r[2], kTolerance)) << "p";
    EXPECT_EQ(friedman->decision, r[2] < 0.05 ? "reject" : "retain");
    EXPECT_TRUE(RelativelyNear(Number(*kendall, "StatisticsResult/KendallsW"), r[3], kTolerance)) << "W";
    EXPECT_TRUE(RelativelyNear(Number(*kendall, "StatisticsResult/TestStatistic"), r[1], kTolerance)) << "Q";
    const auto information = friedman->element.select_nodes("StructuredTable[@name='VariableInformation']");
    ASSERT_EQ(information.size(), item.fields.size());
    for (std::size_t j = 0; j < item.fields.size(); ++j) {
        const double meanRank =
            information[j].node().find_child_by_attribute("Attribute", "name", "MeanOfRank").attribute("value").as_double();
        EXPECT_TRUE(RelativelyNear(meanRank, r[4 + j], kTolerance)) << "mean rank of " << item.fields[j];
    }
}

TEST(FriedmanCrossCheck, AgreesWithRFriedmanTest)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases)
        Compare(item);
}

// Runs npar on the case with the comparison type; the data path is the example's or, weighted,
// the file the R lines wrote.
crosscheck::NparRun RunCase(const FriedmanCase& item, const std::string& comparison, const std::string& weightedData)
{
    const bool weighted = *item.weightFormula != '\0';
    const crosscheck::TemporaryText parameters(ParameterDocument(item, comparison), ".xml");
    std::vector<std::string> arguments = {"--data", weighted ? weightedData : crosscheck::Example(item.data),
                                          "--params", parameters.Path()};
    if (weighted)
        arguments.insert(arguments.end(), {"--weight", "w"});
    return crosscheck::RunNpar(arguments);
}

double Cell(const std::string& text) { return std::stod(text); }

// Pairwise rows against the closed form on R's within-case ranks: d = difference of mean
// ranks, SE = sqrt(k (k + 1) / (6 N)), z = d / SE, p = 2 P(Z > |z|), Bonferroni over k (k - 1) / 2.
void ComparePairs(const FriedmanCase& item)
{
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText weightedData("", ".csv");
    const std::vector<double> r = crosscheck::RunR(
        RCases(item, weightedData.Path()) +
        "n <- nrow(m); k <- ncol(m); means <- colMeans(t(apply(m, 1, rank))); se <- sqrt(k * (k + 1) / (6 * n))\n"
        "out <- c()\n"
        "for (i in 1:(k - 1)) for (j in (i + 1):k) {\n"
        "  d <- means[i] - means[j]; z <- d / se; p <- 2 * pnorm(-abs(z))\n"
        "  out <- c(out, i - 1, j - 1, d, se, z, p, min(1, p * k * (k - 1) / 2))\n"
        "}\n"
        "cat(sprintf('%.17g', out), '\\n')\n");
    const auto run = RunCase(item, "pairWise", weightedData.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* friedman = crosscheck::SingleResult(run, "RFriedmansTwoWayByRanks", item.fields[0]);
    ASSERT_NE(friedman, nullptr);
    const auto rows = SimpleTableRows(friedman->element, "PairwiseResult/Content");
    ASSERT_EQ(rows.size() * 7, r.size());
    const char* names[] = {"first", "second", "d", "SE", "z", "p", "adjusted p"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 7u);
        for (std::size_t c = 0; c < 7; ++c) {
            const double expected = r[i * 7 + c];
            if (c < 2 || expected == 0.0)
                EXPECT_EQ(Cell(rows[i][c]), expected) << names[c] << " of pair " << i;
            else
                EXPECT_TRUE(RelativelyNear(Cell(rows[i][c]), expected, kTolerance)) << names[c] << " of pair " << i;
        }
    }
}

// Every homogeneous subset of several fields against friedman.test on those fields alone, with
// the step-down adjustment 1 - (1 - p)^(k / m) (p itself for m >= k - 1). Returns how many
// subsets it compared.
std::size_t CompareSubsets(const FriedmanCase& item)
{
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText weightedData("", ".csv");
    crosscheck::RunR(RCases(item, weightedData.Path()) + "cat(0, '\\n')\n");  // writes the weighted data
    const auto run = RunCase(item, "stepWise", weightedData.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* friedman = crosscheck::SingleResult(run, "RFriedmansTwoWayByRanks", item.fields[0]);
    if (friedman == nullptr)
        return 0;
    const auto info = SimpleTableRows(friedman->element, "StepwiseResult/StepwiseInfo");
    const auto subsets = SimpleTableRows(friedman->element, "StepwiseResult/Content");
    EXPECT_EQ(info.size(), 2u);
    EXPECT_FALSE(subsets.empty());
    if (info.size() != 2u)
        return 0;
    std::size_t tested = 0;
    for (const auto& row : subsets) {
        const int first = std::stoi(row[0]);
        const int last = std::stoi(row[1]);
        if (first == last) {
            EXPECT_EQ(row[2], "__MISSING__");
            continue;
        }
        std::vector<std::string> fields;
        for (int p = first; p <= last; ++p)
            fields.push_back(run.document->Fields().names.at(std::stol(info[0][static_cast<std::size_t>(p)])));
        const std::vector<double> r = crosscheck::RunR(
            RCases(item, weightedData.Path()) + "s <- m[, " + RList(fields) + "]; f <- friedman.test(s)\n"
            "k <- " + std::to_string(item.fields.size()) + "; size <- ncol(s); p <- f$p.value\n"
            "a <- if (size >= k - 1) p else 1 - (1 - p)^(k / size)\n"
            "cat(sprintf('%.17g', c(f$statistic, p, a)), '\\n')\n");
        EXPECT_EQ(r.size(), 3u);
        if (r.size() != 3u)
            continue;
        EXPECT_TRUE(RelativelyNear(Cell(row[2]), r[0], kTolerance)) << "Q of subset " << first << "-" << last;
        EXPECT_TRUE(RelativelyNear(Cell(row[5]), r[1], kTolerance)) << "p of subset " << first << "-" << last;
        EXPECT_TRUE(RelativelyNear(Cell(row[6]), r[2], kTolerance)) << "adjusted p of subset " << first << "-" << last;
        ++tested;
    }
    return tested;
}

TEST(FriedmanCrossCheck, PairwiseComparisonsAgreeWithTheClosedFormInR)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases)
        ComparePairs(item);
}

TEST(FriedmanCrossCheck, StepwiseSubsetsAgreeWithFriedmanTestOnTheSubset)
{
    NPAR_REQUIRE_R();
    std::size_t tested = 0;
    for (const auto& item : kCases)
        tested += CompareSubsets(item);
    EXPECT_GT(tested, 0u) << "no case gave a subset of several fields to compare";
}

TEST(FriedmanCrossCheck, AgreesWithSciPyFriedmanChiSquare)
{
    NPAR_REQUIRE_SCIPY();
    const FriedmanCase& item = kCases[0];
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    const auto run = crosscheck::RunNpar({"--data", crosscheck::Example(item.data), "--params", parameters.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* friedman = crosscheck::SingleResult(run, "RFriedmansTwoWayByRanks", item.fields[0]);
    ASSERT_NE(friedman, nullptr);
    const std::vector<double> scipy = crosscheck::RunSciPy(
        "import csv\n"
        "from scipy.stats import friedmanchisquare\n"
        "rows = list(csv.DictReader(open('" + crosscheck::Example(item.data) + "')))\n"
        "cols = [[float(r[f]) for r in rows] for f in ('round_out', 'narrow_angle', 'wide_angle')]\n"
        "r = friedmanchisquare(*cols)\n"
        "print('%.17g %.17g' % (r.statistic, r.pvalue))\n");
    ASSERT_EQ(scipy.size(), 2u);
    EXPECT_TRUE(RelativelyNear(Number(*friedman, "StatisticsResult/TestStatistic"), scipy[0], kTolerance));
    EXPECT_TRUE(RelativelyNear(Number(*friedman, "StatisticsResult/AsymptoticSig2Tailed"), scipy[1], kTolerance));
}

}  // namespace
