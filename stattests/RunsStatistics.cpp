/*
 * TestRuns compares a run count with its normal approximation, working in doubles. ExactRunsAtMost
 * sums the exact run-count probabilities in logarithms, scaling each term by the number of
 * arrangements C(a+b, a).
 */
#include "stattests/RunsStatistics.h"

#include <algorithm>
#include <cmath>

#include "algcore/MCDistFun.h"
#include "stattests/LogChoose.h"

namespace runs {

RunsOutcome TestRuns(int64_t a, int64_t b, int64_t runCount)
{
    // In doubles: with large frequency weights 2AB overflows any integer type.
    const double n = static_cast<double>(a) + static_cast<double>(b);
    const double twoAB = 2.0 * static_cast<double>(a) * static_cast<double>(b);
    RunsOutcome out{};
    out.expected = twoAB / n + 1.0;
    out.standardDeviation = std::sqrt(twoAB * (twoAB - n) / (n * n * (n - 1.0)));
    const double d = static_cast<double>(runCount) - out.expected;
    if (a + b < kCorrectionBelowN) {
        // Within half a run of the mean the corrected difference is zero, so z is 0 and the
        // significance is 1.
        if (std::fabs(d) <= 0.5) {
            out.z = 0.0;
            out.significance = 1.0;
            return out;
        }
        out.z = (d < 0.0 ? d + 0.5 : d - 0.5) / out.standardDeviation;
    } else {
        out.z = d / out.standardDeviation;
    }
    out.significance = std::min(1.0, 2.0 * MCDistFun::UpperStdNorm(std::fabs(out.z)));
    return out;
}

double ExactRunsAtMost(int64_t a, int64_t b, int64_t runCount)
{
    const auto da = static_cast<double>(a);
    const auto db = static_cast<double>(b);
    const double logTotal = LogChoose(da + db, da);
    double p = 0.0;
    for (int64_t r = 2; r <= runCount; ++r) {
        // Integer division: r = 5 gives j = 2, using the odd form 2j + 1. Example with a = b = 2:
        // r = 2, 3 and 4 each add 2/6, for a total of 1.
        const auto j = static_cast<double>(r / 2);
        if (r % 2 == 0) {
            p += 2.0 * std::exp(LogChoose(da - 1.0, j - 1.0) + LogChoose(db - 1.0, j - 1.0) - logTotal);
        } else {
            p += std::exp(LogChoose(da - 1.0, j) + LogChoose(db - 1.0, j - 1.0) - logTotal) +
                 std::exp(LogChoose(da - 1.0, j - 1.0) + LogChoose(db - 1.0, j) - logTotal);
        }
    }
    // Rounding in the sum can carry it past 1.
    return std::min(1.0, p);
}

}  // namespace runs
