/*
 * Estimates by Monte Carlo the significance of the Lilliefors statistic. Each round draws a sample
 * of the observed size from the fitted normal, uniform or exponential distribution, sorts it, and
 * recomputes the statistic with the parameters re-estimated from that sample. The share of rounds
 * that reach the observed value is the p-value, and a normal-approximation interval is put around
 * it. The fitted-distribution CDF and the tied-group distance are also exposed for the observed
 * statistic.
 */
#include "stattests/LillieforsSimulation.h"

#include <algorithm>
#include <cmath>

#include "algcore/MCDistFun.h"
#include "algcore/MCMV.h"
#include "algcore/MCRandomValues.h"
#include "stattests/HypothesisedCdf.h"
#include "stattests/RadixSort.h"

double LillieforsCdf(LillieforsDistribution distribution, const LillieforsFit& fit, double y)
{
    switch (distribution) {
    case LillieforsDistribution::kUniform:
        return UniformCdf(y, fit.minimum, fit.maximum);
    case LillieforsDistribution::kExponential:
        return ExponentialCdf(y, fit.mean);
    case LillieforsDistribution::kNormal:
        // The normal case falls out of the switch, so any value not listed also ends in NormalCdf.
        break;
    }
    return NormalCdf(y, fit.mean, fit.stdDev);
}

double LillieforsGroupDistance(double f, int64_t c, int64_t g, int64_t n)
{
    const auto total = static_cast<double>(n);
    // For a run of g tied values ending at cumulative count c, F is compared with the step below
    // the run, (c - g) / N, and the step above it, c / N. For example, f = 0.5, c = 6, g = 2, n =
    // 10 gives max(0.1, 0.1) = 0.1.
    return std::max(std::fabs(f - static_cast<double>(c - g) / total),
                    std::fabs(f - static_cast<double>(c) / total));
}

namespace {

double Mean(const std::vector<double>& x)
{
    double sum = 0.0;
    for (double v : x)
        sum += v;
    return sum / static_cast<double>(x.size());
}

// Largest distance between the values F_i and the steps i/N, (i+1)/N of the sorted sample.
template <class Cdf>
double MaxDistance(const std::vector<double>& sorted, Cdf cdf)
{
    const auto n = static_cast<double>(sorted.size());
    double d = 0.0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const double f = cdf(sorted[i]);
        const auto rank = static_cast<double>(i);
        // Each sorted value is checked against both sides of its step. For example, i = 0, n = 4
        // and f = 0.1 give max(0.15, 0.1) = 0.15.
        d = std::max(d, std::max(std::fabs(f - (rank + 1.0) / n), std::fabs(f - rank / n)));
    }
    return d;
}

double NormalStatistic(const std::vector<double>& sorted)
{
    const double m = Mean(sorted);
    double squares = 0.0;
    for (double v : sorted)
        squares += (v - m) * (v - m);
    // The standard deviation uses the N - 1 divisor.
    const double s = std::sqrt(squares / static_cast<double>(sorted.size() - 1));
    return MaxDistance(sorted, [m, s](double x) { return MCDistFun::CdfStdNorm((x - m) / s); });
}

double UniformStatistic(const std::vector<double>& sorted)
{
    const double low = sorted.front();
    const double width = sorted.back() - low;
    // The sample's own minimum and maximum define the fit, so the first value maps to 0 and the
    // last to 1.
    return MaxDistance(sorted, [low, width](double x) { return (x - low) / width; });
}

double ExponentialStatistic(const std::vector<double>& sorted)
{
    const double m = Mean(sorted);
    return MaxDistance(sorted, [m](double x) {
        const double f = ExponentialCdf(x, m);
        // A CDF that cannot be formed counts as 0 here rather than passing a missing value into
        // the maximum.
        return MCMV::IsMissing(f) ? 0.0 : f;
    });
}

// Draws one sample into the buffer; the exponential comes from uniform draws by inversion.
void DrawSample(MCRandomValues& random, LillieforsDistribution distribution, double mean,
                std::vector<double>& out)
{
    random.Fill(out.data(), out.size());
    if (distribution == LillieforsDistribution::kExponential) {
        for (double& u : out)
            u = -std::log(u) * mean;
    }
}

void SetParameters(MCRandomValues& random, const LillieforsSimulationSetup& setup)
{
    const LillieforsFit& fit = setup.fit;
    switch (setup.distribution) {
    case LillieforsDistribution::kNormal:
        // SetParamNormal is given the variance, so the standard deviation is squared.
        random.SetParamNormal(fit.mean, fit.stdDev * fit.stdDev);
        break;
    case LillieforsDistribution::kUniform:
        random.SetParamUniform(fit.minimum, fit.maximum);
        break;
    case LillieforsDistribution::kExponential:
        // Exponential samples start as draws on the default uniform, and DrawSample transforms
        // them.
        random.SetParamUniform();
        break;
    }
}

void SetInterval(LillieforsSimulationResult& result, int32_t count, double alpha)
{
    const double p = result.pValue;
    // This is the binomial standard error of the share. For example, p = 0.05 over 10000 rounds
    // gives se of about 0.00218, and with alpha = 0.05 (z of about 1.96) the interval is about
    // 0.0457 to 0.0543.
    const double se = std::sqrt((1.0 - p) * p / static_cast<double>(count));
    const double z = MCDistFun::IdfNorm(1.0 - alpha / 2.0, 0.0, 1.0);
    if (se == 0.0) {
        // A share of 0 or 1 has no spread; an unbounded z must not turn 0 x inf into NaN.
        result.ciLower = result.ciUpper = p;
    } else if (std::isnan(z)) {
        result.ciLower = result.ciUpper = MCMV::Missing();
    } else {
        // The interval is clamped to the range 0 to 1.
        result.ciLower = std::max(0.0, p - z * se);
        result.ciUpper = std::min(1.0, p + z * se);
    }
}

}  // namespace

double SimulatedStatistic(LillieforsDistribution distribution, const std::vector<double>& sorted)
{
    switch (distribution) {
    case LillieforsDistribution::kUniform:
        return UniformStatistic(sorted);
    case LillieforsDistribution::kExponential:
        return ExponentialStatistic(sorted);
    case LillieforsDistribution::kNormal:
        break;
    }
    return NormalStatistic(sorted);
}

LillieforsSimulationResult RunLillieforsSimulation(const LillieforsSimulationSetup& setup,
                                                   std::vector<double>& simulated,
                                                   const std::function<bool()>& cancelled)
{
    LillieforsSimulationResult result;
    // The caller's buffer is reused for every round and is left holding the last sorted sample.
    simulated.resize(static_cast<std::size_t>(setup.sampleSize));
    MCRandomValues random;
    random.SetSeed(setup.seed);
    SetParameters(random, setup);
    RadixSorter sorter;
    for (int32_t k = 0; k < setup.simulationCount; ++k) {
        // Cancellation is checked before each round. A cancelled result keeps the count reached so
        // far and the default p-value and interval.
        if (cancelled && cancelled()) {
            result.cancelled = true;
            return result;
        }
        DrawSample(random, setup.distribution, setup.fit.mean, simulated);
        sorter.Sort(simulated);
        // The test is >=, so a simulated statistic equal to the observed one counts toward the
        // p-value.
        if (SimulatedStatistic(setup.distribution, simulated) >= setup.observed)
            ++result.exceedCount;
    }
    result.pValue = static_cast<double>(result.exceedCount) / setup.simulationCount;
    SetInterval(result, setup.simulationCount, setup.alpha);
    return result;
}
