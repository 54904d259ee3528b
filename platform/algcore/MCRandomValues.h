// Seeded random numbers whose sequence is the same on every machine and standard library.
//
// Sequence definition:
//   - Source: std::mt19937 seeded with SetSeed(s) (its raw 32-bit outputs are fixed by the C++
//     standard; before any SetSeed the standard default seed 5489 applies).
//   - Unit uniform U in (0, 1): take two successive outputs a, b and form
//     (floor(a / 32) * 67108864 + floor(b / 64)) / 2^53; a result of exactly 0 is discarded and
//     the next pair is taken.
//   - Uniform(a, b): a + (b - a) * U.
//   - Normal(mean, variance): mean + sqrt(variance) * Z, Z by Marsaglia's polar method: draw
//     U1 then U2, v1 = 2 U1 - 1, v2 = 2 U2 - 1, s = v1^2 + v2^2; retry while s >= 1 or s == 0;
//     f = sqrt(-2 ln(s) / s); Z = f * v2 and the next Z = f * v1 (kept as a spare).
//   This equals the legacy stream of NumPy's RandomState(seed) (random_sample, uniform,
//   standard_normal, normal), which serves as an independent reference. Only the arithmetic
//   above is used, so results are bit-identical wherever std::log is correctly rounded for
//   the arguments met and floating-point contraction is off (the default in ISO C++ mode).
//
// SetSeed restarts the sequence and drops a spare normal value; setting parameters does
// neither. The initial distribution is Uniform(0, 1). A negative variance gives NaN draws.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>

class MCRandomValues {
public:
    void SetSeed(unsigned seed);
    void SetParamNormal(double mean, double variance);
    void SetParamUniform(double a, double b);
    void SetParamUniform();

    // One draw from the distribution set last.
    double GetRandom()
    {
        return m_normal ? m_location + m_scale * StandardNormal() : m_location + m_scale * Unit();
    }

    // n successive draws, identical to n calls of GetRandom.
    void Fill(double* out, std::size_t n);

private:
    double Unit()
    {
        for (;;) {
            const auto a = static_cast<double>(m_engine() >> 5);
            const auto b = static_cast<double>(m_engine() >> 6);
            const double u = (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
            if (u > 0.0)
                return u;
        }
    }

    double StandardNormal()
    {
        if (m_hasSpare) {
            m_hasSpare = false;
            return m_spare;
        }
        double v1 = 0.0, v2 = 0.0, s = 0.0;
        do {
            v1 = 2.0 * Unit() - 1.0;
            v2 = 2.0 * Unit() - 1.0;
            s = v1 * v1 + v2 * v2;
        } while (s >= 1.0 || s == 0.0);
        const double f = std::sqrt(-2.0 * std::log(s) / s);
        m_spare = f * v1;
        m_hasSpare = true;
        return f * v2;
    }

    std::mt19937 m_engine;
    bool m_normal = false;
    double m_location = 0.0;  // lower bound (uniform) or mean (normal)
    double m_scale = 1.0;     // width (uniform) or standard deviation (normal)
    bool m_hasSpare = false;
    double m_spare = 0.0;
};
