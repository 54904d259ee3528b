// The weighted running mean and sum of squared deviations of a continuous field (West's updating
// algorithm, CACM 22(9), 1979): each value moves the mean by its weighted deviation over the
// weight so far, so the result depends on the order of the values, and is kept bit for bit.
//
// A plain value type whose update is inline and whose rescaling returns a new value: a pass can
// hold it in a local, and the compiler in registers, instead of storing the running mean to
// memory and loading it back on every value of a chain that waits for each update.
#pragma once

#include <cmath>
#include <cstdint>

#include "data/WeightedTerm.h"

struct RunningMoments {
    // The increment is written as (x - mean)^2 * w * W0 / W, which equals d^2 * W * W0 / w
    // without dividing by a weight that truncation may have made 0.
    void Add(double x, int64_t w) {
        if (w == 0) return;
        const int64_t w0 = sumWeight;
        sumWeight = w0 + w;
        if (sumWeight == 0) return;
        // Values below the current power of two (the usual case) are told by one comparison.
        if (!scaleSet || !(std::fabs(x) < scaleLimit)) [[unlikely]]
            *this = Rescaled(*this, x);
        const double delta = (scaleFactor != 0.0 ? x * scaleFactor : std::ldexp(x, -scaleExponent)) - scaledMean;
        scaledMean += TimesWeight(delta, w) / static_cast<double>(sumWeight);
        sumSquares += TimesWeight(delta * delta, w) * static_cast<double>(w0) / static_cast<double>(sumWeight);
    }
    double Mean() const { return std::ldexp(scaledMean, scaleExponent); }
    // The standard deviation with `count` - 1 degrees of freedom.
    double StdDev(int64_t count) const {
        return std::ldexp(std::sqrt(sumSquares / static_cast<double>(count - 1)), scaleExponent);
    }

    // The running mean and sum of squares are kept in units of 2^scaleExponent, the largest
    // power of two among the values so far, so that values near the largest double neither
    // overflow the squares nor, near the smallest, underflow them. Scaling by a power of two is
    // exact: ordinary data give the same bits as an unscaled update.
    int64_t sumWeight = 0;
    double scaledMean = 0.0;
    double sumSquares = 0.0;
    int scaleExponent = 0;
    double scaleFactor = 0.0;  // 2^-scaleExponent when that is a normal double, else 0
    double scaleLimit = 0.0;  // 2^(scaleExponent + 1): smaller magnitudes keep the scale
    bool scaleSet = false;

private:
    // The scale raised to the binary exponent of x when x is larger than every value so far.
    // Inline, and by value, so that a pass may keep the whole state in registers.
    static RunningMoments Rescaled(RunningMoments moments, double x) {
        if (x == 0.0 || !std::isfinite(x)) return moments;
        const int exponent = std::ilogb(x);
        if (!moments.scaleSet) {
            moments.scaleSet = true;
            moments.SetScale(exponent);
            return moments;
        }
        if (exponent <= moments.scaleExponent) return moments;
        moments.scaledMean = std::ldexp(moments.scaledMean, moments.scaleExponent - exponent);
        moments.sumSquares = std::ldexp(moments.sumSquares, 2 * (moments.scaleExponent - exponent));
        moments.SetScale(exponent);
        return moments;
    }

    // A product with a power of two is rounded once, as ldexp rounds, so the factor may replace
    // ldexp whenever it is itself a normal double.
    void SetScale(int exponent) {
        scaleExponent = exponent;
        scaleFactor = exponent >= -1023 && exponent <= 1022 ? std::ldexp(1.0, -exponent) : 0.0;
        scaleLimit = exponent < 1023 ? std::ldexp(1.0, exponent + 1) : HUGE_VAL;
    }
};
