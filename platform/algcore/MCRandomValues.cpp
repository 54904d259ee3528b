/*
 * Setters pick the distribution that GetRandom draws from, SetSeed restarts the engine, and Fill
 * repeats GetRandom.
 */
#include "MCRandomValues.h"

void MCRandomValues::SetSeed(unsigned seed)
{
    m_engine.seed(seed);
    // Without this, a spare normal left from the old seed would be the first draw after reseeding.
    m_hasSpare = false;
}

void MCRandomValues::SetParamNormal(double mean, double variance)
{
    m_normal = true;
    m_location = mean;
    m_scale = std::sqrt(variance);
}

void MCRandomValues::SetParamUniform(double a, double b)
{
    m_normal = false;
    m_location = a;
    m_scale = b - a;
}

void MCRandomValues::SetParamUniform() { SetParamUniform(0.0, 1.0); }

void MCRandomValues::Fill(double* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = GetRandom();
}
