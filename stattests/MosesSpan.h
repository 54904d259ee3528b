// Exact null distribution of the Moses span: m control and n experimental cases in random order,
// h control cases trimmed from each end; the span is the number of positions from the lowest to
// the highest kept control case. P(S <= s) = sum_{i=0}^{s-m+2h} C(i + m - 2h - 2, i)
// C(n + 2h + 1 - i, n - i) / C(m + n, m) (Moses, "A test of extreme reactions", JASA 47, 1952;
// the first factor is the placements of the inner kept control cases, the second those of the
// trimmed and experimental cases outside). Binomial coefficients through log-gamma, each term
// formed as one exponential so that large groups neither overflow nor underflow early.
#pragma once

#include <cstdint>

namespace moses {

// P(S <= s). Below the smallest possible span (m - 2h) it is 0; with fewer than one control case
// kept (m - 2h < 1) the distribution is not defined and the result is NaN.
double SpanAtMostProbability(int64_t m, int64_t n, int64_t h, double s);

}  // namespace moses
