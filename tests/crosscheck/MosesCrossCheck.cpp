// The Moses test against R: the spans from R's mid-ranks of the pooled sample, and both exact
// significances against the span distribution enumerated in R over every placement of the
// control cases (combn), untrimmed and trimmed by h = max(1, floor(0.05 m)). The enumeration
// counts placements exactly; this system sums the closed form through log-gamma, so 1e-10
// relative covers the rounding of the exponentials.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TwoGroupData.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;
using crosscheck::TwoGroupCase;

constexpr double kTolerance = 1e-10;

// A small weighted table: the weights expand it to 7 control and 6 experimental cases.
const char* kWeightedCsv =
    "y,arm,w\n"
    "4.1,control,2\n5.0,control,1\n5.2,control,3\n6.3,control,1\n"
    "1.2,treated,1\n2.5,treated,2\n7.7,treated,1\n9.4,treated,2\n";

TEST(MosesCrossCheck, AgreesWithEnumerationInR)
{
    NPAR_REQUIRE_R();
    const crosscheck::TemporaryText weighted(kWeightedCsv, ".csv");
    const std::vector<TwoGroupCase> cases = {
        {"sleep, group 1 as control", "sleep.csv", "extra", "group", "", "", ""},
        {"sleep, group 2 as control", "sleep.csv", "extra", "group", "", "2", "1"},
        {"weighted, given groups", "", "y", "arm", "w", "control", "treated"},
    };
    for (TwoGroupCase item : cases) {
        SCOPED_TRACE(item.name);
        if (!*item.data) item.data = weighted.Path().c_str();
        crosscheck::NparRun run;
        const AlgorithmResult* result = crosscheck::RunTwoGroups(item, "IMoses", "IMoses", run);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result->decision, "unknown") << run.output;
        const std::vector<double> r = crosscheck::RunR(crosscheck::RTwoGroups(item) +
            "m <- length(x1); n <- length(x2); r <- rank(c(x1, x2)); rc <- sort(r[1:m])\n"
            "h <- max(1, floor(0.05 * m)); s <- floor(rc[m] - rc[1] + 1.5); st <- floor(rc[m - h] - rc[h + 1] + 1.5)\n"
            "cmb <- combn(m + n, m); p <- mean(cmb[m, ] - cmb[1, ] + 1 <= s)\n"
            "pt <- mean(cmb[m - h, ] - cmb[h + 1, ] + 1 <= st)\n"
            "cat(sprintf('%.17g', c(m + n, s, p, st, pt, h)), '\\n')\n");
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(Number(*result, "StatisticsResult/TotalN"), r[0]);
        EXPECT_EQ(Number(*result, "StatisticsResult/ObservedControlGroup/TestStatistic"), r[1]);
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/ObservedControlGroup/ExactSig1Tailed"), r[2], kTolerance));
        EXPECT_EQ(Number(*result, "StatisticsResult/TrimmedControlGroup/TestStatistic"), r[3]);
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/TrimmedControlGroup/ExactSig1Tailed"), r[4], kTolerance));
        EXPECT_EQ(Number(*result, "StatisticsResult/TrimmedControlGroup/OutliersTrimmedFromEachEnd"), r[5]);
    }
}

}  // namespace
