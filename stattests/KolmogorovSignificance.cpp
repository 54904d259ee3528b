#include "stattests/KolmogorovSignificance.h"

#include <cmath>
#include <numbers>

#include "algcore/MCPower.h"

namespace {

constexpr double kPiSquaredOver8 = 1.2337005501361697;

// Below Z = 1 the theta-function form converges fast: P(K <= Z) ~ sqrt(2 pi)/Z (q + q^9 + q^25).
bool LowerSeries(double z, double& p)
{
    double q = 0.0;
    if (MCPower::Exponent(-kPiSquaredOver8 / (z * z), q) != MCPower::kExpOk)
        return false;
    const double q9 = std::pow(q, 9.0);
    p = 1.0 - (std::sqrt(2.0 * std::numbers::pi) / z) * (q + q9 + std::pow(q, 25.0));
    return true;
}

// From Z = 1 the alternating series of the upper tail converges fast: 2 sum (-1)^(k-1) q^(k^2).
bool UpperSeries(double z, double& p)
{
    double q = 0.0;
    if (MCPower::Exponent(-2.0 * z * z, q) != MCPower::kExpOk)
        return false;
    const double q4 = std::pow(q, 4.0);
    p = 2.0 * (q - q4 + std::pow(q, 9.0) - q4 * q4 * q4 * q4);
    return true;
}

}  // namespace

bool KolmogorovAsymptoticSig(double z, double& p)
{
    if (std::isnan(z))
        return false;
    if (z >= 0.0 && z < 0.27) {
        p = 1.0;
        return true;
    }
    if (z >= 0.27 && z < 1.0)
        return LowerSeries(z, p);
    if (z >= 1.0 && z < 3.1)
        return UpperSeries(z, p);
    p = 0.0;
    return true;
}
