#include "stattests/LillieforsApproximation.h"

#include <cmath>
#include <iterator>

#include "algcore/MCMV.h"

namespace {

constexpr double kTolerance = 1e-14;

struct TableRow {
    int64_t n;
    double d20;
    double d15;
};

// Critical values at the 0.20 and 0.15 levels for small and moderate samples.
constexpr TableRow kTable[] = {
    {5, 0.289, 0.303},  {6, 0.269, 0.281},   {7, 0.252, 0.264},   {8, 0.239, 0.25},
    {9, 0.227, 0.238},  {10, 0.217, 0.228},  {11, 0.208, 0.218},  {12, 0.2, 0.21},
    {13, 0.193, 0.202}, {14, 0.187, 0.196},  {15, 0.181, 0.19},   {16, 0.176, 0.184},
    {17, 0.171, 0.179}, {18, 0.167, 0.175},  {19, 0.163, 0.17},   {20, 0.159, 0.166},
    {25, 0.143, 0.15},  {30, 0.131, 0.138},  {40, 0.115, 0.12},   {100, 0.074, 0.077},
    {400, 0.037, 0.039}, {900, 0.025, 0.026},
};

struct Coefficients {
    double a, b, c;
};

// ln p = a D^2 + b D + c - ln 10, accurate for p <= 0.10.
Coefficients CoefficientsFor(int64_t n)
{
    const auto x = static_cast<double>(n);
    if (n <= 100) {
        const double shifted = x + 2.78019;
        return {-7.01256 * shifted, 2.99587 * std::sqrt(shifted),
                2.1804661 + 0.974598 / std::sqrt(x) + 1.67997 / x};
    }
    return {-7.90289126054 * std::pow(x, 0.98), 3.180370175721 * std::pow(x, 0.49), 2.2947256};
}

double CriticalValue10(const Coefficients& k)
{
    return (-k.b - std::sqrt(k.b * k.b - 4.0 * k.a * k.c)) / (2.0 * k.a);
}

// The enclosing table rows of n (equal when n is a row).
void EnclosingRows(int64_t n, const TableRow*& low, const TableRow*& high)
{
    low = high = std::begin(kTable);
    for (const TableRow* row = std::begin(kTable); row != std::end(kTable); ++row) {
        if (row->n <= n)
            low = row;
        if (row->n >= n) {
            high = row;
            return;
        }
    }
}

// Linear interpolation in n of the tabulated values.
void TabulatedValues(int64_t n, double& d20, double& d15)
{
    const auto x = static_cast<double>(n);
    if (n > 900) {
        d20 = 0.736 / std::sqrt(x);
        d15 = 0.768 / std::sqrt(x);
        return;
    }
    const TableRow *low = nullptr, *high = nullptr;
    EnclosingRows(n, low, high);
    if (low == high) {
        d20 = low->d20;
        d15 = low->d15;
        return;
    }
    const double f = (x - static_cast<double>(low->n)) / static_cast<double>(high->n - low->n);
    d20 = low->d20 + f * (high->d20 - low->d20);
    d15 = low->d15 + f * (high->d15 - low->d15);
}

// Critical values fall like 1/sqrt(n), so between sparse rows (40-100-400-900) a straight line
// in n bows above them and can cross the 0.10 value of the formula. Interpolating D sqrt(n)
// instead stays between the rows' scaled values, which all lie below the formula's.
void ScaledValues(int64_t n, double& d20, double& d15)
{
    const TableRow *low = nullptr, *high = nullptr;
    EnclosingRows(n, low, high);
    const auto x = static_cast<double>(n);
    const double rootLow = std::sqrt(static_cast<double>(low->n));
    const double rootHigh = std::sqrt(static_cast<double>(high->n));
    const double f = (x - static_cast<double>(low->n)) / static_cast<double>(high->n - low->n);
    d20 = (low->d20 * rootLow + f * (high->d20 * rootHigh - low->d20 * rootLow)) / std::sqrt(x);
    d15 = (low->d15 * rootLow + f * (high->d15 * rootHigh - low->d15 * rootLow)) / std::sqrt(x);
}

bool AtOrAbove(double d, double critical)
{
    return d - critical >= kTolerance || std::fabs(d - critical) < kTolerance;
}

}  // namespace

LillieforsCriticalValues LillieforsCriticalValuesFor(int64_t n)
{
    LillieforsCriticalValues values{};
    values.d10 = CriticalValue10(CoefficientsFor(n));
    TabulatedValues(n, values.d20, values.d15);
    // Above the last row the values already scale with 1/sqrt(n).
    if (n <= 900 && !(values.d20 < values.d15 && values.d15 < values.d10))
        ScaledValues(n, values.d20, values.d15);
    return values;
}

LillieforsApproxSig LillieforsApproximateSig(double d, int64_t n)
{
    if (n < 5)
        return {MCMV::Missing(), false};
    const Coefficients k = CoefficientsFor(n);
    const LillieforsCriticalValues cv = LillieforsCriticalValuesFor(n);
    if (d - cv.d10 >= kTolerance)
        return {std::exp(k.a * d * d + k.b * d + k.c - 2.3025851), false};
    if (std::fabs(d - cv.d10) < kTolerance)
        return {0.1, false};
    if (AtOrAbove(d, cv.d15))
        return {0.15 - (0.04999999999999999 / (cv.d10 - cv.d15)) * (d - cv.d15), false};
    if (AtOrAbove(d, cv.d20))
        return {0.2 - (0.05000000000000002 / (cv.d15 - cv.d20)) * (d - cv.d20), false};
    return {0.2, true};
}
