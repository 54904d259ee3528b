// The one-sample runs test, run end to end through `npar`, against a closed-form computation in R
// on the same data: A and B the (rounded) weights of the records at or above and below the cut
// point (or not in and in the first group), R the runs of records in file order,
// mu = 2AB/N + 1, sigma^2 = 2AB(2AB - N) / (N^2 (N - 1)), z continuity-corrected below 50
// cases (z = 0 and p = 1 within half a run of mu), p = 2 pnorm(-|z|).
//
// Tolerances, relative: N and R exact (integer sums); mu, sigma and the data's cut point 1e-12
// (the same closed forms, and R's median and mean of the same values); z and p 1e-11 (p from
// pnorm's tail on both sides, so tiny values keep their digits).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

struct RunsCase {
    const char* name;
    std::string csv;      // an examples/ file name, or the data itself (contains a newline)
    const char* field;
    const char* weight;   // "" for none
    std::string options;  // ORuns options
    std::string rGroup;   // R expression of the group below the cut point (or listed)
    std::string rCut;     // R expression of the cut point, "NaN" when there is none
};

std::string Option(const char* name, const std::string& value) {
    return "<string name=\"" + std::string(name) + "\">" + value + "</string>";
}

std::string GivenCut(double cut) {
    return Option("contVarClassFormation", "givenCutPoint") + "<double name=\"cutPointValue\">" + std::to_string(cut) +
           "</double>";
}

// `below` records of 1 and `above` records of 5 in `runs` runs, starting below.
std::string Sequence(int below, int above, int runs) {
    const int belowRuns = (runs + 1) / 2;
    const int aboveRuns = runs / 2;
    std::string text = "v\n";
    for (int run = 0; run < runs; ++run) {
        const bool isBelow = run % 2 == 0;
        const int index = run / 2;
        const int lastIndex = (isBelow ? belowRuns : aboveRuns) - 1;
        const int total = isBelow ? below : above;
        const int size = index < lastIndex ? 1 : total - lastIndex;
        for (int i = 0; i < size; ++i) text += isBelow ? "1\n" : "5\n";
    }
    return text;
}

const std::vector<RunsCase>& Cases() {
    static const std::vector<RunsCase> cases = {
        {"median of 54 values", "warpbreaks.csv", "breaks", "", Option("contVarClassFormation", "cutPointMedian"),
         "x < median(x)", "median(x)"},
        {"mean of a field with missing values", "airquality.csv", "Ozone", "",
         Option("contVarClassFormation", "cutPointMean"), "x < mean(x)", "mean(x)"},
        {"given cut point", "airquality.csv", "Temp", "", GivenCut(80), "x < 80", "80"},
        {"binary field from the data: two runs", "toothgrowth.csv", "supp", "",
         Option("catVarClassFormation", "getFromData"), "x == x[1]", "NaN"},
        {"a given category against the others", "warpbreaks.csv", "tension", "",
         Option("catVarClassFormation", "givenCategoryList") +
             "<list name=\"givenCategoryList\" of=\"string\"><item>M</item></list>",
         "x == 'M'", "NaN"},
        {"the modal category against the others", "insectsprays.csv", "spray", "",
         Option("catVarClassFormation", "mode"), "x == names(which.max(table(x)))", "NaN"},
        {"49 cases within half a run of the mean", Sequence(25, 24, 25), "v", "", GivenCut(3), "x < 3", "3"},
        {"49 cases, corrected", Sequence(25, 24, 20), "v", "", GivenCut(3), "x < 3", "3"},
        {"50 cases, the same small difference uncorrected", Sequence(26, 24, 26), "v", "", GivenCut(3), "x < 3", "3"},
        {"50 cases, uncorrected", Sequence(25, 25, 20), "v", "", GivenCut(3), "x < 3", "3"},
        {"weighted records count cases, not runs", "v,w\n1,3\n5,1\n5,2\n1,1\n5,4\n1,2\n5,1\n1,6\n", "v", "w",
         GivenCut(3), "x < 3", "3"},
        {"weights of two billion", "v,w\n1,2000000000\n5,2000000000\n1,2000000000\n5,1\n5,3\n", "v", "w",
         GivenCut(3), "x < 3", "3"},
    };
    return cases;
}

std::string ParameterDocument(const RunsCase& item) {
    return "<parameters><list name=\"oneSampleVariables\" of=\"string\"><item>" + std::string(item.field) +
           "</item></list><bool name=\"isAutomaticallyOneSample\">false</bool><settings name=\"ORuns\">"
           "<bool name=\"isSelected\">true</bool>" + item.options + "</settings></parameters>";
}

// Prints N, R, mu, sigma, z, p and the cut point.
std::string RScript(const RunsCase& item, const std::string& path) {
    const std::string weight = *item.weight ? "d[['" + std::string(item.weight) + "']]" : "rep(1, nrow(d))";
    return "d <- read.csv('" + path + "', stringsAsFactors = FALSE, na.strings = '')\n"
           "x <- d[['" + item.field + "']]; w <- " + weight + "\n"
           "keep <- !is.na(x) & !is.na(w) & w >= 0.5; x <- x[keep]; w <- round(w[keep])\n"
           "g <- " + item.rGroup + "\n"
           "A <- sum(w[!g]); B <- sum(w[g]); R <- 1 + sum(g[-1] != g[-length(g)]); N <- A + B\n"
           "mu <- 2 * A * B / N + 1; s <- sqrt(2 * A * B * (2 * A * B - N) / (N^2 * (N - 1))); dd <- R - mu\n"
           "if (N < 50 && abs(dd) <= 0.5) { z <- 0; p <- 1 } else {\n"
           "  z <- (if (N < 50) dd - sign(dd) * 0.5 else dd) / s; p <- min(1, 2 * pnorm(-abs(z))) }\n"
           "cat(sprintf('%.17g', c(N, R, mu, s, z, p, " + item.rCut + ")), '\\n')\n";
}

void CompareWithR(const RunsCase& item) {
    SCOPED_TRACE(item.name);
    std::unique_ptr<crosscheck::TemporaryText> data;
    std::string path = crosscheck::Example(item.csv);
    if (item.csv.find('\n') != std::string::npos) {
        data = std::make_unique<crosscheck::TemporaryText>(item.csv, ".csv");
        path = data->Path();
    }
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    std::vector<std::string> arguments = {"--data", path, "--params", parameters.Path()};
    if (*item.weight) arguments.insert(arguments.end(), {"--weight", item.weight});
    // A field cut at a point is continuous, even when it holds only two values.
    if (item.rCut != "NaN") arguments.insert(arguments.end(), {"--continuous", item.field});
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* found = crosscheck::SingleResult(run, "ORuns", item.field);
    ASSERT_NE(found, nullptr);
    const AlgorithmResult& result = *found;
    ASSERT_NE(result.decision, "unknown") << run.output;

    const std::vector<double> r = crosscheck::RunR(RScript(item, path));
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(Number(result, "StatisticsResult/TotalN"), r[0]) << "N";
    EXPECT_EQ(Number(result, "StatisticsResult/TestStatistic"), r[1]) << "runs";
    EXPECT_EQ(Number(result, "RunsParameters/ObservedRunNumber"), r[1]) << "runs";
    EXPECT_TRUE(RelativelyNear(Number(result, "RunsParameters/Mean"), r[2], 1e-12)) << "mu";
    EXPECT_TRUE(RelativelyNear(Number(result, "RunsParameters/StdDev"), r[3], 1e-12)) << "sigma";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/StandardError"), r[3], 1e-12)) << "sigma";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/StandardTestStatistic"), r[4], 1e-11)) << "z";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/AsymptoticSig2Tailed"), r[5], 1e-11)) << "p";
    EXPECT_EQ(result.decision, r[5] < 0.05 ? "reject" : "retain");
    if (!std::isnan(r[6])) {
        EXPECT_EQ(result.conditionKey, "ACutPointIsSpecified_O_Runs_2");
        EXPECT_TRUE(RelativelyNear(std::stod(result.placeholders.at(1)), r[6], 1e-12)) << "cut point";
    }
}

TEST(RunsCrossCheck, AgreesWithAClosedFormRunsTestInR) {
    NPAR_REQUIRE_R();
    for (const auto& item : Cases()) CompareWithR(item);
}

}  // namespace
