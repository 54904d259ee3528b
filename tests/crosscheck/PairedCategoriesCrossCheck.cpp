// The tests of two related categorical fields against R: McNemar's test against
// mcnemar.test(correct = TRUE) and, below 26 changed cases, its exact significance against
// binom.test(b, b + c); marginal homogeneity against coin's mh_test with the same category scores
// (Stuart-Birch for ordered data). Weighted cases give each record its count, unweighted ones list
// every case as a record of its own.
//
// Tolerances: N exactly; McNemar's chi-square and significances 1e-12 relative (the same closed
// forms, upper tails taken directly, only rounding and the document's 15 digits differ); the
// marginal homogeneity z and p 1e-10 relative (coin forms the variance through its general
// linear-statistic machinery, another order of rounding).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

struct McNemarCase {
    const char* name;
    const char* data;
    const char* first;
    const char* second;
    const char* weight;   // R expression over the data frame d giving whole weights; "" for none
    const char* success;  // the listed success category; "" takes it from the first record
};

const McNemarCase kMcNemarCases[] = {
    {"sleep: improved under each drug", "sleep_wide.csv", "improved.1", "improved.2", "", ""},
    {"hot days of June and July", "summer_days.csv", "hot.Jun", "hot.Jul", "", ""},
    {"hot days of July and August, weighted", "summer_days.csv", "hot.Jul", "hot.Aug", "d$Day %% 4 + 1", ""},
    {"approval ratings, counts as weights", "approval.csv", "first", "second", "d$count", "Approve"},
    {"approval ratings, disapproval listed", "approval.csv", "first", "second", "d$count", "Disapprove"},
};

std::string McNemarDocument(const McNemarCase& item)
{
    const std::string list = *item.success ? std::string("<string name=\"classFormation\">categoriesList</string>"
                                                         "<list name=\"categoriesList\" of=\"string\"><item>") +
                                                 item.success + "</item></list>"
                                           : "<string name=\"classFormation\">getFromData</string>";
    return std::string("<parameters><list name=\"relatedVariables\" of=\"string\"><item>") + item.first +
           "</item><item>" + item.second +
           "</item></list><bool name=\"isAutomaticallyRelated\">false</bool>"
           "<settings name=\"RMcNemar\"><bool name=\"isSelected\">true</bool>" + list + "</settings></parameters>";
}

// Prints N, the chi-square, its p-value and the exact p-value (-1 for 26 or more changes).
std::string McNemarScript(const McNemarCase& item, const std::string& copy)
{
    const std::string a = item.first, b = item.second;
    const std::string success = *item.success ? "'" + std::string(item.success) + "'" : "d[['" + a + "']][1]";
    return "d <- read.csv('" + crosscheck::Example(item.data) + "')\n"
           "d$w <- " + (*item.weight ? std::string(item.weight) : std::string("1")) + "\n"
           "write.csv(d, '" + copy + "', row.names = FALSE)\n"
           "s <- " + success + "; s1 <- d[['" + a + "']] == s; s2 <- d[['" + b + "']] == s\n"
           "cell <- function(x, y) sum(d$w[s1 == x & s2 == y])\n"
           "tab <- matrix(c(cell(TRUE, TRUE), cell(FALSE, TRUE), cell(TRUE, FALSE), cell(FALSE, FALSE)), 2)\n"
           "m <- mcnemar.test(tab, correct = TRUE); n <- tab[1, 2] + tab[2, 1]\n"
           "ep <- if (n < 26) binom.test(tab[1, 2], n)$p.value else -1\n"
           "cat(sprintf('%.17g', c(sum(tab), m$statistic, m$p.value, ep)), '\\n')\n";
}

void CompareMcNemar(const McNemarCase& item)
{
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText data("", ".csv");
    const std::vector<double> r = crosscheck::RunR(McNemarScript(item, data.Path()));
    ASSERT_EQ(r.size(), 4u);
    const crosscheck::TemporaryText parameters(McNemarDocument(item), ".xml");
    std::vector<std::string> arguments = {"--data", data.Path(), "--params", parameters.Path(), "--weight", "w"};
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* found = crosscheck::SingleResult(run, "RMcNemar", item.first);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Number(*found, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/TestStatistic"), r[1], 1e-12)) << "chi-square";
    EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/AsymptoticSig2Tailed"), r[2], 1e-12)) << "p";
    if (r[3] >= 0)
        EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/ExactSig2Tailed"), r[3], 1e-12)) << "exact p";
    else
        EXPECT_EQ(TableValue(found->element, "StatisticsResult/ExactSig2Tailed"), std::nullopt);
    // The asymptotic significance decides, also when the exact one is shown.
    EXPECT_EQ(found->decision, r[2] < 0.05 ? "reject" : "retain");
}

TEST(PairedCategoriesCrossCheck, McNemarAgreesWithR)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kMcNemarCases)
        CompareMcNemar(item);
}

struct MarginalCase {
    const char* name;
    bool weighted;  // false: one record per case
    bool text;      // the opinions as texts ordered A-D, scored by their position
};

// The opinions table of coin's mh_test documentation, 1 (always wrong) .. 4 (not wrong at all).
void CompareMarginal(const MarginalCase& item)
{
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText data("", ".csv");
    const std::vector<double> r = crosscheck::RunR(
        "suppressMessages(library(coin))\n"
        "d <- read.csv('" + crosscheck::Example("sex_opinions.csv") + "')\n" +
        (item.weighted ? "" : "d <- d[rep(seq_len(nrow(d)), d$count), ]; d$count <- 1\n") +
        (item.text ? "d$premarital <- LETTERS[d$premarital]; d$extramarital <- LETTERS[d$extramarital]\n" : "") +
        "write.csv(d, '" + data.Path() + "', row.names = FALSE)\n"
        "lv <- sort(unique(c(d$premarital, d$extramarital)))\n"
        "tab <- xtabs(count ~ factor(premarital, lv) + factor(extramarital, lv), data = d)\n"
        "m <- mh_test(tab, scores = list(response = " + (item.text ? "0:3" : "1:4") + "))\n"
        // coin's pvalue() rounds this tiny significance to 0; its normal tail of z keeps it.
        "z <- statistic(m, 'standardized')\n"
        "cat(sprintf('%.17g', c(sum(tab), z, 2 * pnorm(abs(z), lower.tail = FALSE))), '\\n')\n");
    ASSERT_EQ(r.size(), 3u);
    const crosscheck::TemporaryText parameters(
        "<parameters><list name=\"relatedVariables\" of=\"string\"><item>premarital</item><item>extramarital</item>"
        "</list><bool name=\"isAutomaticallyRelated\">false</bool>"
        "<settings name=\"RMarginalHomogeneity\"><bool name=\"isSelected\">true</bool></settings></parameters>",
        ".xml");
    std::vector<std::string> arguments = {"--data", data.Path(), "--params", parameters.Path(), "--ordinal",
                                          "premarital,extramarital"};
    if (item.weighted)
        arguments.insert(arguments.end(), {"--weight", "count"});
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* found = crosscheck::SingleResult(run, "RMarginalHomogeneity", "premarital");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Number(*found, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/StandardTestStatistic"), r[1], 1e-10)) << "z";
    EXPECT_TRUE(RelativelyNear(Number(*found, "StatisticsResult/AsymptoticSig2Tailed"), r[2], 1e-10)) << "p";
}

TEST(PairedCategoriesCrossCheck, MarginalHomogeneityAgreesWithCoin)
{
    NPAR_REQUIRE_R();
    for (const MarginalCase item : {MarginalCase{"counts as weights", true, false},
                                    MarginalCase{"one record per case", false, false},
                                    MarginalCase{"text categories scored by position", true, true}})
        CompareMarginal(item);
}

}  // namespace
