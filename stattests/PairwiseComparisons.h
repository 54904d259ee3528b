// Follow-up comparisons of a k-sample test: every two samples compared with the test's own pair
// statistic, significances Bonferroni-adjusted over all pairs. The samples are groups of a
// grouping field or related fields; each test supplies the statistic, this file only the
// bookkeeping that all of them share (see StepwiseSearch.h for the homogeneous subsets and
// ComparisonTables.h for the result tables).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "algcore/MCMV.h"

// One comparison of two samples or of a subset of samples. A value that the comparison does not
// have (the standard error of a chi-square subset test, say) stays missing.
struct ComparisonOutcome {
    double statistic = MCMV::Missing();
    double standardError = MCMV::Missing();
    double standardized = MCMV::Missing();
    double degreesOfFreedom = MCMV::Missing();
    double significance = MCMV::Missing();
};

struct PairComparison {
    int64_t first = 0;   // sample identifier (group code or field position), the lower one
    int64_t second = 0;
    ComparisonOutcome outcome;
    double adjustedSignificance = MCMV::Missing();
};

// min(1, p * m (m - 1) / 2): the Bonferroni adjustment over the m (m - 1) / 2 pairs of m samples.
// A missing p stays missing.
double BonferroniAdjusted(double significance, int64_t sampleCount);

// The outcome of comparing samples `first` and `second` (identifiers as given to ComparePairs).
using PairStatistic = std::function<ComparisonOutcome(int64_t first, int64_t second)>;

// One comparison per two samples i < j of `samples` (in list order: by i, then by j), each
// adjusted over the pairs of `sampleCount` samples.
std::vector<PairComparison> ComparePairs(const std::vector<int64_t>& samples, const PairStatistic& statistic,
                                         int64_t sampleCount);

// The usual normal-theory pair outcome: z = d / SE and the two-sided p = 2 P(Z > |z|). A zero
// standard error (every value tied) gives z = 0 and p = 1 instead of 0 / 0.
ComparisonOutcome NormalPairOutcome(double difference, double standardError);
