/*
 * Small numeric helpers: an exponential that reports underflow and overflow through its return
 * code, a relative-tolerance comparison and an evenness test for doubles.
 */
#include "MCPower.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

int MCPower::Exponent(double x, double& out)
{
    out = std::exp(x);
    if (std::isnan(out) || std::isinf(out))
        return kExpOverflow;
    // A result of exactly 0 is below DBL_MIN, so it counts as underflow.
    return out < DBL_MIN ? kExpUnderflow : kExpOk;
}

bool MCPower::AlmostEqual(double a, double b, double eps)
{
    if (a == b)
        return true;
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    return std::fabs(a - b) <= eps * std::max(std::fabs(a), std::fabs(b));
}

bool MCPower::IsEvenInteger(double x)
{
    // fmod(-4, 2) gives -0.0, which equals 0.0, so negative even numbers pass too.
    return std::isfinite(x) && std::fmod(x, 2.0) == 0.0;
}
