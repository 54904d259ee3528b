// The Wald-Wolfowitz runs test against brute force in R: the fewest and most runs over every
// ordering of the cases inside each block of tied values, and the exact P(R <= r) over every
// placement of the first group among the N positions (combn), both counted exactly, so the run
// counts must be equal and the probabilities agree to 1e-12 relative (log-gamma sums here). The
// asymptotic significance is the lower normal tail with the continuity correction r - mu + 0.5
// below 50 cases, compared with pnorm in R to 1e-12 relative.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TwoGroupData.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;
using crosscheck::TwoGroupCase;

constexpr double kTolerance = 1e-12;

// Ties across the groups at 2.5 and 4; the weights expand it to 8 and 9 cases.
const char* kWeightedCsv =
    "y,arm,w\n"
    "1.0,a,2\n2.5,a,1\n4.0,a,3\n6.0,a,2\n"
    "2.5,b,2\n3.0,b,1\n4.0,b,2\n5.5,b,3\n7.0,b,1\n";

const char* kRScript =
    "m <- length(x1); n <- length(x2); N <- m + n; v <- c(x1, x2); g <- rep(0:1, c(m, n))\n"
    "perms <- function(s) { if (length(s) <= 1) return(list(s)); out <- list()\n"
    "  for (i in unique(s)) for (p in perms(s[-match(i, s)])) out[[length(out) + 1]] <- c(i, p); out }\n"
    "runs <- function(s) 1 + sum(diff(s) != 0)\n"
    "bl <- lapply(sort(unique(v)), function(a) perms(g[v == a]))\n"
    "idx <- as.matrix(expand.grid(lapply(bl, seq_along)))\n"
    "r <- apply(idx, 1, function(k) runs(unlist(lapply(seq_along(bl), function(b) bl[[b]][[k[b]]]))))\n"
    "rr <- apply(combn(N, m), 2, function(pos) { s <- rep(1, N); s[pos] <- 0; runs(s) })\n"
    "mu <- 2 * m * n / N + 1; se <- sqrt(2 * m * n * (2 * m * n - N) / (N^2 * (N - 1)))\n"
    "z <- function(x) if (abs(x - mu) >= 0.5) (x - mu + 0.5) / se else 0\n"
    "cat(sprintf('%.17g', c(N, min(r), max(r), mean(rr <= min(r)), mean(rr <= max(r)), pnorm(z(min(r))), "
    "pnorm(z(max(r))))), '\\n')\n";

TEST(WaldWolfRunsCrossCheck, AgreesWithBruteForceInR)
{
    NPAR_REQUIRE_R();
    const crosscheck::TemporaryText weighted(kWeightedCsv, ".csv");
    const std::vector<TwoGroupCase> cases = {
        {"sleep, three ties across the groups", "sleep.csv", "extra", "group", "", "", ""},
        {"weighted, ties across the groups", "", "y", "arm", "w", "", ""},
    };
    for (TwoGroupCase item : cases) {
        SCOPED_TRACE(item.name);
        if (!*item.data) item.data = weighted.Path().c_str();
        crosscheck::NparRun run;
        const AlgorithmResult* result = crosscheck::RunTwoGroups(item, "IWaldWolfowitzRuns", "IWaldWolfowitzRuns", run);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result->decision, "unknown") << run.output;
        const std::vector<double> r = crosscheck::RunR(crosscheck::RTwoGroups(item) + kRScript);
        ASSERT_EQ(r.size(), 7u);
        EXPECT_EQ(Number(*result, "StatisticsResult/TotalN"), r[0]);
        EXPECT_EQ(Number(*result, "StatisticsResult/MinimumPossible/TestStatistic"), r[1]);
        EXPECT_EQ(Number(*result, "StatisticsResult/MaximumPossible/TestStatistic"), r[2]);
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/MinimumPossible/ExactSig2Tailed"), r[3], kTolerance));
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/MaximumPossible/ExactSig2Tailed"), r[4], kTolerance));
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/MinimumPossible/AsymptoticSig2Tailed"), r[5], kTolerance));
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/MaximumPossible/AsymptoticSig2Tailed"), r[6], kTolerance));
    }
}

}  // namespace
