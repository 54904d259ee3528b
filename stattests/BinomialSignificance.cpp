/*
 * Computes the binomial test's significances: a continuity-corrected normal z with its upper-tail
 * probability, and the exact binomial tails. Both are doubled and capped at 1 when p0 is 0.5.
 */
#include "stattests/BinomialSignificance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "algcore/MCDistFun.h"
#include "algcore/MCPower.h"

namespace binomial {

namespace {

// The cap keeps the result a probability: a one-sided p of 0.7 gives 1.0, not 1.4.
double DoubleIf(double p, bool twoTailed) { return twoTailed ? std::min(1.0, 2.0 * p) : p; }

}  // namespace

bool IsTwoTailed(double p0) { return std::fabs(p0 - 0.5) < MCPower::gMachineEpsilon; }

NormalApproximation Standardise(int64_t count1, int64_t n, double p0)
{
    const double mean = static_cast<double>(n) * p0;
    // The binomial variance is n p0 (1 - p0), which equals mean (1 - p0).
    const double standardError = std::sqrt(mean * (1.0 - p0));
    const double d = static_cast<double>(count1) - mean;
    double corrected = 0.0;
    // Moving d half a unit toward zero is the continuity correction. For example, n = 10, p0 = 0.5
    // and count1 = 7 give mean 5, d = 2, corrected 1.5, standard error sqrt(2.5) ≈ 1.581 and z ≈
    // 0.949.
    if (d < -0.5)
        corrected = d + 0.5;
    else if (d > 0.5)
        corrected = d - 0.5;
    return {standardError, corrected / standardError};
}

double AsymptoticSignificance(double z, bool twoTailed)
{
    return DoubleIf(MCDistFun::UpperStdNorm(std::fabs(z)), twoTailed);
}

double ExactSignificance(int64_t count1, int64_t n, double p0, bool twoTailed)
{
    const double x = static_cast<double>(count1);
    const double size = static_cast<double>(n);
    int lowerFlag = MCDistFun::kFlagOk;
    int upperFlag = MCDistFun::kFlagOk;
    const double lower = MCDistFun::CdfBin(x, size, p0, lowerFlag);         // P(X <= count1)
    const double upper = MCDistFun::UpperBin(x - 1.0, size, p0, upperFlag);  // P(X >= count1)
    if (lowerFlag != MCDistFun::kFlagOk || upperFlag != MCDistFun::kFlagOk)
        return std::numeric_limits<double>::quiet_NaN();
    return DoubleIf(lower <= upper ? lower : upper, twoTailed);
}

}  // namespace binomial
