// Exact null distribution of the Mann-Whitney statistic U for untied samples of sizes m and n:
// the number of arrangements of the two samples with each value of U, i.e. the coefficients of
// the Gaussian binomial coefficient [m + n choose m] in q (Andrews, "The Theory of Partitions",
// 1976, ch. 3), built as the product over i = 1..m of (1 - q^(n+i)) / (1 - q^i). Counts are
// whole numbers held exactly in doubles while C(m + n, m) < 2^53.
#pragma once

#include <cstdint>
#include <vector>

namespace mann_whitney {

// Entry u holds the number of arrangements with U = u, u = 0 .. m n.
std::vector<double> ArrangementCounts(int64_t m, int64_t n);

// Two-sided exact significance of an observed u (fractional under ties): twice the smaller of
// P(U <= floor(u)) and P(U >= ceil(u)), at most 1.
double ExactTwoSidedSig(int64_t m, int64_t n, double u);

}  // namespace mann_whitney
