// ln C(a, b) through the log-gamma function, for binomial coefficients far beyond the range of
// doubles; -inf (C = 0) unless 0 <= b <= a.
#pragma once

#include <cmath>
#include <limits>

inline double LogChoose(double a, double b)
{
    if (b < 0.0 || b > a) return -std::numeric_limits<double>::infinity();
    return std::lgamma(a + 1.0) - std::lgamma(b + 1.0) - std::lgamma(a - b + 1.0);
}
