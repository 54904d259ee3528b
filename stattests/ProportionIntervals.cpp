/*
 * Computes confidence intervals for x successes against y failures. Clopper-Pearson and Jeffreys
 * take their bounds from F and Beta quantiles, and pin a bound at 0 or 1 when the observed share
 * sits there. Profile likelihood bisects on ln q for each bound, or uses a closed form when the
 * share is 0 or 1.
 */
#include "stattests/ProportionIntervals.h"

#include <cmath>

#include "algcore/MCDistFun.h"
#include "algcore/MCPower.h"

namespace proportion {

namespace {

constexpr double kEps = MCPower::gMachineEpsilon;
// ln q is searched down to ln p - 2^11, far below any bound a 64-bit count can give.
constexpr double kMaxLogWidth = 2048.0;
constexpr int kMaxBisections = 200;

// ln(1 - e^u) for u < 0, accurate both for tiny e^u and for e^u near 1.
double LogOneMinusExp(double u)
{
    // The split at e^u = 1/2 uses log1p where 1 - e^u is near 1 and expm1 where it is near 0, so
    // neither side loses digits to cancellation.
    return u < -0.6931471805599453 ? std::log1p(-std::exp(u)) : std::log(-std::expm1(u));
}

bool IsZero(double p) { return std::fabs(p) < kEps; }
bool IsOne(double p) { return std::fabs(p - 1.0) < kEps; }

double Share(int64_t x, int64_t y) { return static_cast<double>(x) / static_cast<double>(x + y); }

double ClopperPearsonLower(double x, double y, double alpha)
{
    const double f = MCDistFun::IdfF(alpha, 2.0 * x, 2.0 * (y + 1.0));
    return 1.0 / (1.0 + (y + 1.0) / (x * f));
}

double ClopperPearsonUpper(double x, double y, double alpha)
{
    const double g = MCDistFun::IdfF(1.0 - alpha, 2.0 * (x + 1.0), 2.0 * y);
    return 1.0 / (1.0 + y / ((x + 1.0) * g));
}

}  // namespace

Interval ClopperPearson(int64_t x, int64_t y, double confidence)
{
    const double alpha = (1.0 - confidence) / 2.0;
    const double p = Share(x, y);
    const double dx = static_cast<double>(x);
    const double dy = static_cast<double>(y);
    // At p = 1 the upper bound is 1, so only the lower bound needs a quantile. At p = 0 the lower
    // bound is 0, which also keeps x = 0 out of the x * f divisor.
    if (IsOne(p))
        return {ClopperPearsonLower(dx, dy, alpha), 1.0};
    const double lower = IsZero(p) ? 0.0 : ClopperPearsonLower(dx, dy, alpha);
    return {lower, ClopperPearsonUpper(dx, dy, alpha)};
}

Interval Jeffreys(int64_t x, int64_t y, double confidence)
{
    const double alpha = (1.0 - confidence) / 2.0;
    const double p = Share(x, y);
    const double a = static_cast<double>(x) + 0.5;
    const double b = static_cast<double>(y) + 0.5;
    const double lower = IsZero(p) ? 0.0 : MCDistFun::IdfBeta(alpha, a, b);
    const double upper = IsOne(p) ? 1.0 : MCDistFun::IdfBeta(1.0 - alpha, a, b);
    return {lower, upper};
}

double LikelihoodBound(double x, double y, double c1, bool upper)
{
    const double p = x / (x + y);
    const double target = x * std::log(p) + y * std::log1p(-p) - c1 / 2.0;
    auto g = [&](double u) { return x * u + y * LogOneMinusExp(u) - target; };  // at u = ln q
    double positive = std::log(p);  // g = c1 / 2 > 0 at q = p
    double negative = 0.0;          // g falls without bound towards q = 1 ...
    if (!upper) {                   // ... and towards q = 0: step out until it is negative
        double width = 1.0;
        // For the lower bound, the width below ln p doubles (1, 2, 4, ...) until g turns negative
        // or the width reaches kMaxLogWidth, and that point becomes the negative end.
        while (g(positive - width) >= 0.0 && width < kMaxLogWidth)
            width *= 2.0;
        negative = positive - width;
    }
    for (int i = 0; i < kMaxBisections; ++i) {
        const double mid = 0.5 * (negative + positive);
        // Bisection stops once the bracket is two adjacent doubles and no midpoint lies between
        // them.
        if (mid == negative || mid == positive)
            break;
        (g(mid) < 0.0 ? negative : positive) = mid;
    }
    return std::exp(0.5 * (negative + positive));
}

bool ProfileLikelihood(int64_t x, int64_t y, double confidence, Interval& out)
{
    const double p = Share(x, y);
    const double c1 = MCDistFun::IdfChi(confidence, 1.0);
    if (IsZero(p) || IsOne(p)) {
        double e = 0.0;
        const double n = static_cast<double>(x + y);
        // At p = 0, L(q) = n ln(1 - q) and L(p) = 0, so the bound solves ln(1 - q) = -c1/(2n),
        // giving q = 1 - e with e = exp(-c1/(2n)); at p = 1 the bound is e itself. If the exponent
        // reaches kExpOverflow, the function returns false and leaves out untouched.
        if (MCPower::Exponent(c1 / (-2.0 * n), e) >= MCPower::kExpOverflow)
            return false;
        out = IsZero(p) ? Interval{0.0, 1.0 - e} : Interval{e, 1.0};
        return true;
    }
    const double dx = static_cast<double>(x);
    const double dy = static_cast<double>(y);
    out = {LikelihoodBound(dx, dy, c1, false), LikelihoodBound(dx, dy, c1, true)};
    return true;
}

}  // namespace proportion
