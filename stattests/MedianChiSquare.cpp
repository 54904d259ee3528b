/*
 * Turns per-group counts at or below and above a median into a Pearson chi-square with its
 * significance, after rejecting degenerate tables in a fixed order, and computes a Yates-corrected
 * 2 x 2 chi-square; both take the upper tail from MCDistFun::UpperChi.
 */
#include "stattests/MedianChiSquare.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "algcore/MCDistFun.h"

MedianChiSquareResult MedianChiSquare(const MedianTable& table)
{
    MedianChiSquareResult result;
    const double below = std::accumulate(table.atOrBelow.begin(), table.atOrBelow.end(), 0.0);
    const double above = std::accumulate(table.above.begin(), table.above.end(), 0.0);
    if (above == 0.0) {
        result.problem = MedianTableProblem::kNothingAbove;
        return result;
    }
    if (below == 0.0) {
        result.problem = MedianTableProblem::kNothingAtOrBelow;
        return result;
    }
    // Both vectors are indexed up to the size of atOrBelow, so above must have at least as many
    // entries.
    const std::size_t groups = table.atOrBelow.size();
    int withRecords = 0;
    for (std::size_t g = 0; g < groups; ++g)
        withRecords += table.atOrBelow[g] + table.above[g] > 0.0 ? 1 : 0;
    if (withRecords < 2) {
        result.problem = MedianTableProblem::kFewerThanTwoGroups;
        return result;
    }
    const double n = below + above;
    double chiSquare = 0.0;
    int smallCells = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        const double total = table.atOrBelow[g] + table.above[g];
        const double observed[2] = {table.atOrBelow[g], table.above[g]};
        // Each expected count is the group total times the column total over n; a group without
        // records expects 0 in both cells, adds nothing to the sum and counts as small.
        const double expected[2] = {total * below / n, total * above / n};
        for (int cell = 0; cell < 2; ++cell) {
            if (expected[cell] != 0.0)
                chiSquare += (observed[cell] - expected[cell]) * (observed[cell] - expected[cell]) / expected[cell];
            smallCells += expected[cell] < 5.0 ? 1 : 0;
            result.expectedBelowOne = result.expectedBelowOne || expected[cell] < 1.0;
        }
    }
    // The flag is set when more than a quarter of the 2 groups cells are small: with 3 groups (6
    // cells), two small cells give 8 > 6.
    result.manySmallExpected = 4 * smallCells > static_cast<int>(2 * groups);
    result.outcome.statistic = chiSquare;
    result.outcome.degreesOfFreedom = static_cast<double>(groups) - 1.0;
    result.outcome.significance = MCDistFun::UpperChi(chiSquare, result.outcome.degreesOfFreedom);
    return result;
}

ComparisonOutcome YatesChiSquare(double a, double b, double c, double d)
{
    const double n = a + b + c + d;
    // For example a=10, b=5, c=3, d=12 gives |120 - 15| - 15 = 90, and a statistic of 30 * 8100 /
    // (15 * 15 * 13 * 17) ≈ 4.89.
    const double corrected = std::max(0.0, std::fabs(a * d - b * c) - n / 2.0);
    ComparisonOutcome outcome;
    outcome.statistic = n * corrected * corrected / ((a + b) * (c + d) * (a + c) * (b + d));
    outcome.degreesOfFreedom = 1.0;
    outcome.significance = MCDistFun::UpperChi(outcome.statistic, 1.0);
    return outcome;
}
