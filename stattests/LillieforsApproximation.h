// Approximate significance of the Kolmogorov-Smirnov statistic D for normality when the mean and
// standard deviation are estimated from the sample: an analytic formula below the 0.10 level,
// interpolated critical values at the 0.15 and 0.20 levels above it.
#pragma once

#include <cstdint>

struct LillieforsCriticalValues {
    double d20;  // critical value at the 0.20 level
    double d15;  // at 0.15
    double d10;  // at 0.10
};

struct LillieforsApproxSig {
    double p;  // MCMV::Missing() when n < 5
    bool lowerBound;  // p is only known to be at least 0.2
};

// Critical values for sample size n >= 5, always ordered d20 < d15 < d10.
LillieforsCriticalValues LillieforsCriticalValuesFor(int64_t n);

LillieforsApproxSig LillieforsApproximateSig(double d, int64_t n);
