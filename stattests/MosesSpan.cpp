#include "stattests/MosesSpan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stattests/LogChoose.h"

namespace moses {

namespace {

// C(i + k - 2, i) for k kept control cases: with one kept case (k - 2 = -1) only i = 0 counts.
double LogInnerPlacements(double i, double kept)
{
    if (kept == 1.0) return i == 0.0 ? 0.0 : -std::numeric_limits<double>::infinity();
    return LogChoose(i + kept - 2.0, i);
}

}  // namespace

double SpanAtMostProbability(int64_t m, int64_t n, int64_t h, double s)
{
    const auto kept = static_cast<double>(m - 2 * h);
    if (kept < 1.0) return std::nan("");
    const double top = std::floor(s) - kept;  // the last i of the sum
    if (top < 0.0) return 0.0;
    const auto dn = static_cast<double>(n);
    const auto dh = static_cast<double>(h);
    const double logTotal = LogChoose(static_cast<double>(m) + dn, static_cast<double>(m));
    double p = 0.0;
    for (double i = 0.0; i <= std::min(top, dn); ++i)
        p += std::exp(LogInnerPlacements(i, kept) + LogChoose(dn + 2.0 * dh + 1.0 - i, dn - i) - logTotal);
    return std::min(1.0, p);
}

}  // namespace moses
