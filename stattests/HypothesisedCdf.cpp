/*
 * Evaluates the uniform, normal, exponential and Poisson distribution functions. The first three
 * are closed forms. PoissonCdf keeps its running sum of term probabilities between calls, so
 * ascending arguments only add the new terms, and a lower argument restarts the sum from 0.
 */
#include "stattests/HypothesisedCdf.h"

#include <cmath>

#include "algcore/MCDistFun.h"
#include "algcore/MCMV.h"
#include "algcore/MCPower.h"

double UniformCdf(double y, double minimum, double maximum)
{
    if (y <= minimum)
        return 0.0;
    if (y >= maximum)
        return 1.0;
    // Reached only when minimum < y < maximum. With minimum == maximum every y takes one of the
    // two branches above, so this division never runs on a zero width.
    return (y - minimum) / (maximum - minimum);
}

double NormalCdf(double y, double mean, double stdDev)
{
    return MCDistFun::CdfStdNorm((y - mean) / stdDev);
}

double ExponentialCdf(double y, double mean)
{
    if (y <= 0.0)
        return 0.0;
    double tail = 0.0;
    // An exponential that underflows still gives a tail of 0, so the result is 1.
    if (MCPower::Exponent(-y / mean, tail) == MCPower::kExpOverflow)
        return MCMV::Missing();
    return 1.0 - tail;
}

PoissonCdf::PoissonCdf(double mean) : mean_(mean), logMean_(std::log(mean)) {}

void PoissonCdf::Restart()
{
    next_ = 0;
    sum_ = 0.0;
    saturated_ = false;
    failed_ = false;
}

bool PoissonCdf::Extend(int64_t upTo)
{
    for (; next_ <= upTo && !saturated_; ++next_) {
        const auto i = static_cast<double>(next_);
        double term = 0.0;
        // The term is mean^i e^(-mean) / i!, formed in logs so that large i or mean do not
        // overflow. An underflow is accepted as a negligible term.
        const int code =
            MCPower::Exponent(i * logMean_ - mean_ - MCDistFun::LogGamma(i + 1.0), term);
        if (code != MCPower::kExpOk && code != MCPower::kExpUnderflow)
            return false;
        sum_ += term;
        // Past the mode the terms only shrink: one below a quarter ulp of the sum leaves it, and
        // every later sum, unchanged.
        if (i > mean_ && term < std::ldexp(std::fabs(sum_), -54))
            saturated_ = true;
    }
    return true;
}

double PoissonCdf::operator()(double y)
{
    if (std::isnan(y))
        return MCMV::Missing();
    if (y < 0.0)
        return 0.0;
    const double top = std::floor(y);
    // A floor below the last one summed means sum_ already holds too many terms. For example,
    // after y = 5 next_ is 6: y = 3 (top 3 < 5) restarts, while y = 5.7 (top 5) reuses the sum
    // unchanged.
    if (top < static_cast<double>(next_) - 1.0)
        Restart();
    if (!failed_ && !saturated_) {
        // Huge floors are clamped so that the cast cannot overflow and the loop's ++next_ stays
        // within int64_t.
        const int64_t upTo = top > 9.0e18 ? INT64_MAX - 1 : static_cast<int64_t>(top);
        failed_ = !Extend(upTo);
    }
    // failed_ sticks until a lower argument triggers Restart.
    return failed_ ? MCMV::Missing() : sum_;
}
