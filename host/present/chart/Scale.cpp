/*
 * Implements the linear and band scales, picks round axis ticks, and formats tick and value labels
 * with printf-style conversions. Charts call NiceTicks first, fit a LinearScale over the resulting
 * ticks, and label them with TickLabel.
 */
#include "host/present/chart/Scale.h"

#include <cmath>
#include <cstdio>

double LinearScale::operator()(double value) const {
    // A zero-width data interval cannot be divided by, so every value maps to the middle of the
    // drawing interval.
    if (d1 == d0) return (r0 + r1) / 2;
    return r0 + (value - d0) / (d1 - d0) * (r1 - r0);
}

namespace {

double NiceStep(double range, int target) {
    // For example, a range of 44 with target 5 gives a raw step of 8.8, power 1 and fraction 8.8.
    // That is above √50 ≈ 7.07, so the step is 10.
    const double raw = range / std::max(target, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    // the round step nearest the raw one on a log scale
    const double nice = fraction < std::sqrt(2.0) ? 1 : fraction < std::sqrt(10.0) ? 2 : fraction < std::sqrt(50.0) ? 5 : 10;
    return nice * power;
}

}  // namespace

std::vector<double> NiceTicks(double low, double high, int target) {
    // Infinite or NaN bounds give the fixed ticks 0 and 1.
    if (!std::isfinite(low) || !std::isfinite(high)) return {0, 1};
    if (high < low) std::swap(low, high);
    if (high == low) {
        // A single point is padded by 10% of its size, or by 1 at zero. For example, 50 gives the
        // range 45 to 55.
        const double pad = low == 0 ? 1 : std::fabs(low) * 0.1;
        low -= pad;
        high += pad;
    }
    const double step = NiceStep(high - low, target);
    // The 1e-9 tolerances stop rounding error from adding an extra step at either end. With low 3,
    // high 47 and step 10, first is 0 and last is 50.
    const double first = std::floor(low / step + 1e-9) * step;
    const double last = std::ceil(high / step - 1e-9) * step;
    std::vector<double> ticks;
    for (long k = 0; first + static_cast<double>(k) * step <= last + step * 1e-9; ++k) {
        const double tick = first + static_cast<double>(k) * step;
        // A tick that is only rounding noise around zero is printed as exactly 0 instead of
        // something like 1e-17.
        ticks.push_back(std::fabs(tick) < step * 1e-9 ? 0.0 : tick);
    }
    return ticks;
}

std::string TickLabel(double value, double step) {
    char buffer[32];
    const double magnitude = std::max(std::fabs(value), std::fabs(step));
    // Huge values and very small steps switch to three significant digits in %g form.
    if (magnitude >= 1e6 || (step > 0 && step < 1e-4)) {
        std::snprintf(buffer, sizeof buffer, "%.3g", value);
    } else {
        // Decimals come from the step. A step of 0.2 gives 1 decimal, 0.05 gives 2, and 0.1 gives
        // exactly 1 because of the small epsilon.
        const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    }
    return buffer;
}

// With zero bands the range is treated as one band, so Step never divides by zero. For example, r0
// 0, r1 100, count 4 and padding 0.2 give step 25, width 20 and Start(k) = 25k + 2.5.
double BandScale::Step() const { return (r1 - r0) / static_cast<double>(count == 0 ? 1 : count); }
double BandScale::Width() const { return Step() * (1 - padding); }
double BandScale::Start(std::size_t k) const { return r0 + Step() * static_cast<double>(k) + Step() * padding / 2; }

std::string ValueLabel(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}
