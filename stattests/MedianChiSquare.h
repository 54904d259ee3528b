// The chi-square test of a k x 2 table of counts at or below and above a median (the k-sample
// median test; Mood, Introduction to the Theory of Statistics, 1950; Conover, Practical
// Nonparametric Statistics, 3rd ed., 6.4), with Yates' correction and Fisher's exact test for two
// groups.
#pragma once

#include <cstdint>
#include <vector>

#include "stattests/PairwiseComparisons.h"

struct MedianTable {
    std::vector<double> atOrBelow;  // per group
    std::vector<double> above;
};

enum class MedianTableProblem {
    kNone,
    kNothingAbove,        // every value at or below the median
    kNothingAtOrBelow,    // every value above it
    kFewerThanTwoGroups,  // fewer than two groups with records
};

struct MedianChiSquareResult {
    MedianTableProblem problem = MedianTableProblem::kNone;
    ComparisonOutcome outcome;  // chi-square statistic, degrees of freedom, significance
    bool expectedBelowOne = false;
    bool manySmallExpected = false;  // more than a quarter of the cells expect fewer than 5
};

// The Pearson chi-square on (groups - 1) degrees of freedom; groups without records count in the
// degrees of freedom, as they count in the table.
MedianChiSquareResult MedianChiSquare(const MedianTable& table);

// Yates-corrected chi-square of a 2 x 2 table: N (|ad - bc| - N/2)^2 / margins, the bracket
// floored at 0 (as R's chisq.test and SciPy do), on 1 degree of freedom.
ComparisonOutcome YatesChiSquare(double a, double b, double c, double d);
