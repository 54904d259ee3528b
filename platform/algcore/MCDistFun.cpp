/*
 * Wraps Boost.Math distributions behind MCDistFun, with a policy that turns Boost errors into NaN
 * or infinity. Arguments are checked before Boost is called: the continuous functions return NaN
 * for bad parameters. The binomial and hypergeometric tails also report through `flag`:
 * kFlagBadArgs for invalid arguments, kFlagNoResult for inputs Boost cannot take or a non-finite
 * result, and kFlagOk otherwise. Arguments outside a support get 0 or 1 directly.
 */
#include "MCDistFun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace {

namespace bm = boost::math;
namespace bp = boost::math::policies;

// Every Boost error becomes a returned NaN or infinity instead of an exception.
using NoThrow = bp::policy<bp::domain_error<bp::ignore_error>, bp::pole_error<bp::ignore_error>,
                           bp::overflow_error<bp::ignore_error>, bp::evaluation_error<bp::ignore_error>,
                           bp::rounding_error<bp::ignore_error>,
                           bp::indeterminate_result_error<bp::ignore_error>>;

// The normal cdf sits in simulation loops: in its central range it is evaluated in double, six
// times faster than with Boost's default long double promotion and still within a few ulps.
using NoThrowDouble = bp::normalise<NoThrow, bp::promote_double<false>>::type;

using Normal = bm::normal_distribution<double, NoThrow>;
using ChiSquared = bm::chi_squared_distribution<double, NoThrow>;
using FisherF = bm::fisher_f_distribution<double, NoThrow>;
using Beta = bm::beta_distribution<double, NoThrow>;
using Binomial = bm::binomial_distribution<double, NoThrow>;
using Hypergeometric = bm::hypergeometric_distribution<double, NoThrow>;
using Poisson = bm::poisson_distribution<double, NoThrow>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSqrtHalf = 0.70710678118654752440;
constexpr long double kSqrtHalfL = 0.707106781186547524400844362104849039L;
// Boost's hypergeometric code forms r + n in a signed int.
constexpr double kMaxHyperTotal = 1073741823.0;

// A NaN fails each of these checks, because comparisons with NaN are false and IsWhole requires a
// finite value.
bool IsPositive(double v) { return std::isfinite(v) && v > 0.0; }
bool IsProbability(double p) { return p >= 0.0 && p <= 1.0; }
bool IsWhole(double v) { return std::isfinite(v) && std::floor(v) == v; }
bool IsWholeOrInfinite(double v) { return std::isinf(v) || IsWhole(v); }

// Cdf or upper tail of a continuous distribution whose support starts at 0.
template <class Dist>
double PositiveTail(const Dist& dist, double x, bool upper)
{
    // The ends of the support are answered without Boost: CdfChi(-1, 3) is 0, and UpperChi(+inf,
    // 3) is 0.
    if (x <= 0.0)
        return upper ? 1.0 : 0.0;
    if (std::isinf(x))
        return upper ? 0.0 : 1.0;
    return upper ? bm::cdf(bm::complement(dist, x)) : bm::cdf(dist, x);
}

// Quantile with the ends of the probability range mapped to the ends of the support.
template <class Dist>
double Quantile(const Dist& dist, double p, double atZero, double atOne)
{
    // A NaN p fails the range check. The probabilities 0 and 1 map to the support's ends, so
    // IdfNorm(1, 0, 1) is +inf and IdfChi(0, df) is 0.
    if (!IsProbability(p))
        return kNaN;
    if (p == 0.0)
        return atZero;
    if (p == 1.0)
        return atOne;
    return bm::quantile(dist, p);
}

// P(Z > z) for the standard normal.
double StdNormalUpper(double z)
{
    // Example: CdfStdNorm(1.96) is StdNormalUpper(-1.96), which is 0.5 * erfc(-1.386), about
    // 0.975.
    if (z < 5.0)
        return 0.5 * bm::erfc(z * kSqrtHalf, NoThrowDouble());
    // Far out, rounding z / sqrt(2) to double would cost about z^2 ulps of the result.
    const long double t = static_cast<long double>(z) * kSqrtHalfL;
    return static_cast<double>(0.5L * bm::erfc(t, NoThrow()));
}

double NormalTail(double x, double mean, double sd, bool upper)
{
    if (std::isnan(x) || !std::isfinite(mean) || !IsPositive(sd))
        return kNaN;
    const double z = (x - mean) / sd;
    // z is infinite for an infinite x or an overflowing quotient. For z = +inf the lower tail is 1
    // and the upper tail is 0, and the reverse for -inf.
    if (std::isinf(z))
        return (z > 0.0) != upper ? 1.0 : 0.0;
    // The lower tail uses symmetry, P(Z < z) = P(Z > -z), so small lower tails come straight from
    // erfc rather than as 1 minus a value near 1.
    return upper ? StdNormalUpper(z) : StdNormalUpper(-z);
}

// Result of a discrete tail: a non-finite value means the computation failed.
double Checked(double value, int& flag)
{
    // A non-finite value leaves the flag at kFlagNoResult and returns NaN.
    flag = std::isfinite(value) ? MCDistFun::kFlagOk : MCDistFun::kFlagNoResult;
    return flag == MCDistFun::kFlagOk ? value : kNaN;
}

double Rejected(int& flag, int code)
{
    flag = code;
    return kNaN;
}

// x is a whole count (or infinite) already; below and above the support the tails are fixed.
double DiscreteTail(double x, double low, double high, bool upper, int& flag, auto&& compute)
{
    // The flag is set first, so the fixed tails below return with kFlagOk.
    flag = MCDistFun::kFlagOk;
    // Upper means P(X > x). So x = high gives a lower tail of 1 and an upper tail of 0, and x = -1
    // gives 0 and 1.
    if (x < low)
        return upper ? 1.0 : 0.0;
    if (x >= high)
        return upper ? 0.0 : 1.0;
    return Checked(compute(), flag);
}

double BinomialTail(double x, double n, double p, bool upper, int& flag)
{
    // An infinite x is accepted and handled by the support bounds. A fractional n such as 2.5 is
    // rejected.
    if (!IsWholeOrInfinite(x) || !IsWhole(n) || n < 0.0 || !IsProbability(p))
        return Rejected(flag, MCDistFun::kFlagBadArgs);
    return DiscreteTail(x, 0.0, n, upper, flag, [&] {
        const Binomial dist(n, p);
        return upper ? bm::cdf(bm::complement(dist, x)) : bm::cdf(dist, x);
    });
}

double HyperTail(double x, double N, double rowTotal, double colTotal, bool upper, int& flag)
{
    if (!IsWholeOrInfinite(x) || !IsWhole(N) || !IsWhole(rowTotal) || !IsWhole(colTotal) ||
        rowTotal < 0.0 || colTotal < 0.0 || rowTotal > N || colTotal > N)
        return Rejected(flag, MCDistFun::kFlagBadArgs);
    // These arguments are valid but too large for Boost, so this reports kFlagNoResult rather than
    // kFlagBadArgs. Since both totals are at most N, the unsigned casts below fit.
    if (N > kMaxHyperTotal)
        return Rejected(flag, MCDistFun::kFlagNoResult);
    // Support of the count: N = 10 with totals 7 and 6 gives low 3 and high 6, so x = 2 has a
    // lower tail of 0.
    const double low = std::max(0.0, rowTotal + colTotal - N);
    const double high = std::min(rowTotal, colTotal);
    return DiscreteTail(x, low, high, upper, flag, [&] {
        const Hypergeometric dist(static_cast<unsigned>(rowTotal), static_cast<unsigned>(colTotal),
                                  static_cast<unsigned>(N));
        // Here x is whole and lies in [low, high), so the cast is exact.
        const auto k = static_cast<unsigned>(x);
        return upper ? bm::cdf(bm::complement(dist, k)) : bm::cdf(dist, k);
    });
}

double PoissonTail(double x, double mean, bool upper)
{
    if (std::isnan(x) || !IsPositive(mean))
        return kNaN;
    if (x < 0.0)
        return upper ? 1.0 : 0.0;
    if (std::isinf(x))
        return upper ? 0.0 : 1.0;
    const Poisson dist(mean);
    // The flooring lets a non-whole x through, unlike the binomial: CdfPoisson(2.7, m) is P(X <=
    // 2).
    const double k = std::floor(x);
    return upper ? bm::cdf(bm::complement(dist, k)) : bm::cdf(dist, k);
}

}  // namespace

double MCDistFun::CdfStdNorm(double z) { return NormalTail(z, 0.0, 1.0, false); }
double MCDistFun::UpperStdNorm(double z) { return NormalTail(z, 0.0, 1.0, true); }
double MCDistFun::CdfNorm(double x, double mean, double sd) { return NormalTail(x, mean, sd, false); }
double MCDistFun::UpperNorm(double x, double mean, double sd) { return NormalTail(x, mean, sd, true); }

double MCDistFun::IdfStdNorm(double p) { return IdfNorm(p, 0.0, 1.0); }

double MCDistFun::IdfNorm(double p, double mean, double sd)
{
    if (!std::isfinite(mean) || !IsPositive(sd))
        return kNaN;
    return Quantile(Normal(mean, sd), p, -kInf, kInf);
}

double MCDistFun::CdfChi(double x, double df)
{
    if (std::isnan(x) || !IsPositive(df))
        return kNaN;
    return PositiveTail(ChiSquared(df), x, false);
}

double MCDistFun::UpperChi(double x, double df)
{
    if (std::isnan(x) || !IsPositive(df))
        return kNaN;
    return PositiveTail(ChiSquared(df), x, true);
}

double MCDistFun::IdfChi(double p, double df)
{
    if (!IsPositive(df))
        return kNaN;
    return Quantile(ChiSquared(df), p, 0.0, kInf);
}

double MCDistFun::IdfF(double p, double df1, double df2)
{
    if (!IsPositive(df1) || !IsPositive(df2))
        return kNaN;
    return Quantile(FisherF(df1, df2), p, 0.0, kInf);
}

double MCDistFun::IdfBeta(double p, double a, double b)
{
    if (!IsPositive(a) || !IsPositive(b))
        return kNaN;
    return Quantile(Beta(a, b), p, 0.0, 1.0);
}

double MCDistFun::CdfBin(double x, double n, double p, int& flag) { return BinomialTail(x, n, p, false, flag); }
double MCDistFun::UpperBin(double x, double n, double p, int& flag) { return BinomialTail(x, n, p, true, flag); }

double MCDistFun::CDFHyper(double x, double N, double rowTotal, double colTotal, int& flag)
{
    return HyperTail(x, N, rowTotal, colTotal, false, flag);
}

double MCDistFun::UpperHyper(double x, double N, double rowTotal, double colTotal, int& flag)
{
    return HyperTail(x, N, rowTotal, colTotal, true, flag);
}

double MCDistFun::CdfPoisson(double x, double mean) { return PoissonTail(x, mean, false); }
double MCDistFun::UpperPoisson(double x, double mean) { return PoissonTail(x, mean, true); }

double MCDistFun::LogGamma(double x)
{
    if (std::isnan(x))
        return kNaN;
    // The poles at zero and the negative integers, and an infinite x of either sign, return +inf.
    if (std::isinf(x) || (x <= 0.0 && std::floor(x) == x))
        return kInf;
    return bm::lgamma(x, NoThrow());
}
