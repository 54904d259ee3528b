// The two-sample Hodges-Lehmann estimate against R on the same data: the estimate is
// median(outer(x1, x2, "-")) and the interval the order statistics of sort(outer(x1, x2, "-")) at
// floor(n1 n2 / 2 - z SE) + 1 and ceil(n1 n2 / 2 + z SE), with SE from the Mann-Whitney
// statistic's tie-corrected variance and z = qnorm(1 - alpha / 2). Both select members of the
// same set of doubles, so the estimate and the bounds must agree to the document's 15
// significant digits (1e-14 relative; the estimate of an even count is the mean of two members).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TwoGroupData.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;
using crosscheck::TwoGroupCase;

constexpr double kTolerance = 1e-14;

const TwoGroupCase kCases[] = {
    {"tooth length by supplement", "toothgrowth.csv", "len", "supp", "", "", ""},
    {"ozone in May against August, with missing values", "airquality.csv", "Ozone", "Month", "", "May", "Aug"},
    {"wind, July against May", "airquality.csv", "Wind", "Month", "", "Jul", "May"},
    {"controls weighted by cases", "esoph.csv", "ncontrols", "alcgp", "ncases", "0-39g/day", "120+"},
};

TEST(HodgesLehmannTwoIndepCrossCheck, AgreesWithTheMedianOfAllDifferencesInR)
{
    NPAR_REQUIRE_R();
    for (const TwoGroupCase& item : kCases) {
        SCOPED_TRACE(item.name);
        crosscheck::NparRun run;
        const AlgorithmResult* result =
            crosscheck::RunTwoGroups(item, "IHodgesLehmannEstimateIndependent", "IHodgesLehmannEstimateGroups", run);
        ASSERT_NE(result, nullptr);
        const std::vector<double> r = crosscheck::RunR(
            crosscheck::RTwoGroups(item) +
            "d <- sort(as.vector(outer(x1, x2, '-'))); n1 <- length(x1); n2 <- length(x2); n <- n1 + n2\n"
            "t <- table(c(x1, x2)); ties <- sum(t^3 - t)\n"
            "se <- sqrt((1 - ties / ((n^2 - 1) * n)) * (n + 1) * n1 * n2 / 12); z <- qnorm(0.975)\n"
            "at <- function(p) d[min(max(p, 1), length(d))]\n"
            "cat(sprintf('%.17g', c(median(d), at(floor(n1 * n2 / 2 - z * se) + 1), "
            "at(ceiling(n1 * n2 / 2 + z * se)))), '\\n')\n");
        ASSERT_EQ(r.size(), 3u);
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/Estimate"), r[0], kTolerance)) << "estimate";
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/Asymptotic/Lower"), r[1], kTolerance)) << "lower";
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/Asymptotic/Upper"), r[2], kTolerance)) << "upper";
    }
}

}  // namespace
