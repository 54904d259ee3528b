/*
 * Fits a uniform, normal or exponential distribution to a value vector and measures how far the
 * data's cumulative share strays from it, with a Monte Carlo p-value. Each setter and
 * CalcTestStatistics first checks the stored status and returns it once an error is recorded, so
 * the first failure sticks. CalcTestStatistics sorts the values (moving weights with them) and
 * fits the minimum, maximum, mean and standard deviation over the usable entries. It then rejects
 * a degenerate fit and walks the runs of equal values, keeping the largest group distance against
 * the chosen cdf. Finally it hands the fit, the weighted count N and that statistic to
 * RunLillieforsSimulation.
 */
#include "stattests/NPARNativeLillieforsOneSample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <numeric>

#include "algcore/MCMV.h"
#include "algcore/MCPower.h"
#include "stattests/ValueGroups.h"

namespace {

constexpr int32_t kBadArgument = 222601;
constexpr int32_t kNoValues = 222602;
constexpr int32_t kSizeMismatch = 222609;
constexpr int32_t kNoWeights = 222612;
constexpr int32_t kExponentialMean = 222613;
constexpr int32_t kNormalStdDev = 222615;
constexpr int32_t kUniformRange = 222616;
constexpr int32_t kNoMemory = 220002;

// Orders NaN first, so that sorting stays a strict weak ordering whatever the caller passes.
bool ValueLess(double a, double b)
{
    // Two NaNs compare equal and a NaN sorts before any number: ValueLess(NaN, 1) is true,
    // ValueLess(1, NaN) is false.
    if (std::isnan(a))
        return !std::isnan(b);
    return a < b;
}

}  // namespace

// The fitted statistics stay missing until CalcVariableStatistics fills them.
NPARNativeLillieforsOneSample::NPARNativeLillieforsOneSample()
    : minimum(MCMV::Missing()),
      maximum(MCMV::Missing()),
      mean(MCMV::Missing()),
      stdDev(MCMV::Missing()),
      groupValue(MCMV::Missing())
{
}

NPARNativeLillieforsOneSample::NPARNativeLillieforsOneSample(const NPARNativeLillieforsOneSample& other) =
    default;
NPARNativeLillieforsOneSample& NPARNativeLillieforsOneSample::operator=(
    const NPARNativeLillieforsOneSample& other) = default;
NPARNativeLillieforsOneSample::~NPARNativeLillieforsOneSample() = default;

MCStatus NPARNativeLillieforsOneSample::Fail(int32_t code)
{
    // Storing the error is what makes every later setter and CalcTestStatistics return it
    // unchanged.
    status = MCStatus::Error(code);
    return status;
}

MCStatus NPARNativeLillieforsOneSample::SetTestVar(std::vector<double>* testValues)
{
    if (status.IsError())
        return status;
    // A null vector counts as empty and fails below. Without weights N is the value count for now;
    // CalcVariableStatistics replaces it with the usable weight.
    valueCount = testValues != nullptr ? static_cast<int64_t>(testValues->size()) : 0;
    if (weights == nullptr)
        totalWeight = valueCount;
    if (valueCount == 0)
        return Fail(kNoValues);
    // The size check runs only if weights were set first; SetWeightVar checks the other way, so
    // either order catches a mismatch.
    if (weights != nullptr && weightCount != valueCount)
        return Fail(kSizeMismatch);
    values = testValues;
    return status;
}

MCStatus NPARNativeLillieforsOneSample::SetWeightVar(std::vector<long>* weightValues)
{
    if (status.IsError())
        return status;
    weightCount = weightValues != nullptr ? static_cast<int64_t>(weightValues->size()) : 0;
    // Summed in 64 bits; a total of zero fails even when single weights are not zero, for example
    // {2, -2}.
    totalWeight = weightValues != nullptr
                      ? std::accumulate(weightValues->begin(), weightValues->end(), int64_t{0})
                      : 0;
    if (weightCount == 0 || totalWeight == 0)
        return Fail(kNoWeights);
    if (values != nullptr && valueCount != weightCount)
        return Fail(kSizeMismatch);
    weights = weightValues;
    return status;
}

MCStatus NPARNativeLillieforsOneSample::SetDistFunc(DistributionFunc func)
{
    if (status.IsError())
        return status;
    // The member pointer chosen here is what IntermediateCalculation calls. An unknown value fails
    // and leaves the previous distribution in place.
    switch (func) {
    case UNIFORM:
        cdf = &NPARNativeLillieforsOneSample::CalcUniform;
        break;
    case NORMAL:
        cdf = &NPARNativeLillieforsOneSample::CalcNormal;
        break;
    case EXPONENTIAL:
        cdf = &NPARNativeLillieforsOneSample::CalcExponential;
        break;
    default:
        return Fail(kBadArgument);
    }
    distribution = func;
    return status;
}

MCStatus NPARNativeLillieforsOneSample::SetNSample(long count)
{
    if (status.IsError())
        return status;
    // Both bounds are inclusive: 100 and 1000000 are accepted.
    if (count < 100 || count > 1000000)
        return Fail(kBadArgument);
    simulationCount = static_cast<int32_t>(count);
    return status;
}

MCStatus NPARNativeLillieforsOneSample::SetRandomSeed(long randomSeed)
{
    if (status.IsError())
        return status;
    // The generator takes 32 bits: a larger seed would silently share a stream with another.
    if (randomSeed < 1 || randomSeed > static_cast<long>(std::numeric_limits<uint32_t>::max()))
        return Fail(kBadArgument);
    seed = static_cast<uint32_t>(randomSeed);
    return status;
}

MCStatus NPARNativeLillieforsOneSample::SetSignLevel(double level)
{
    if (status.IsError())
        return status;
    // Written as a negation so that a NaN level also fails.
    if (!(level > 0.0 && level < 1.0))
        return Fail(kBadArgument);
    signLevel = level;
    return status;
}

LillieforsFit NPARNativeLillieforsOneSample::Fit() const
{
    // Each Calc* function passes this fit to LillieforsCdf together with its own distribution.
    return {minimum, maximum, mean, stdDev};
}

double NPARNativeLillieforsOneSample::CalcUniform(double y) const
{
    return LillieforsCdf(LillieforsDistribution::kUniform, Fit(), y);
}

double NPARNativeLillieforsOneSample::CalcNormal(double y) const
{
    return LillieforsCdf(LillieforsDistribution::kNormal, Fit(), y);
}

double NPARNativeLillieforsOneSample::CalcExponential(double y) const
{
    return LillieforsCdf(LillieforsDistribution::kExponential, Fit(), y);
}

// Missing or undefined values, entries without a positive weight and, for the exponential,
// negative values take no part in the test.
bool NPARNativeLillieforsOneSample::IsUsable(std::size_t index) const
{
    const double x = (*values)[index];
    if (MCMV::IsMissing(x) || !std::isfinite(x) || WeightAt(index) <= 0)
        return false;
    return distribution != EXPONENTIAL || x >= 0.0;
}

void NPARNativeLillieforsOneSample::LFDataSort()
{
    // Without weights a plain in-place sort suffices. With weights, a stable sort of indices keeps
    // equal values in their input order, and both vectors are then rebuilt in that order so each
    // weight stays beside its value. The caller's vectors end up holding the sorted data.
    if (weights == nullptr) {
        std::sort(values->begin(), values->end(), ValueLess);
        return;
    }
    std::vector<std::size_t> order(values->size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return ValueLess((*values)[a], (*values)[b]); });
    std::vector<double> sortedValues(order.size());
    std::vector<long> sortedWeights(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sortedValues[i] = (*values)[order[i]];
        sortedWeights[i] = (*weights)[order[i]];
    }
    *values = std::move(sortedValues);
    *weights = std::move(sortedWeights);
}

MCStatus NPARNativeLillieforsOneSample::CalcVariableStatistics()
{
    LFDataSort();
    int64_t n = 0;
    double sum = 0.0;
    // Reset so that a second computation does not keep extremes from the first.
    minimum = maximum = MCMV::Missing();
    for (std::size_t i = 0; i < values->size(); ++i) {
        if (!IsUsable(i))
            continue;
        const double x = (*values)[i];
        // The values are sorted, so the first usable one is the minimum and the last the maximum;
        // NaNs sort first but are never usable.
        if (n == 0)
            minimum = x;
        maximum = x;
        // Example: values {1, 3} with weights {2, 1} give n = 3, sum = 5 and mean 5/3.
        n += WeightAt(i);
        sum += static_cast<double>(WeightAt(i)) * x;
    }
    if (n == 0)
        return Fail(kNoValues);
    // From here on N counts only usable weight, so dropped entries affect neither the grouping nor
    // the simulation.
    totalWeight = n;
    mean = sum / static_cast<double>(n);
    // Squares about the mean rather than sum x^2 - N mean^2, which cancels for large values.
    double squares = 0.0;
    for (std::size_t i = 0; i < values->size(); ++i) {
        if (IsUsable(i)) {
            const double d = (*values)[i] - mean;
            squares += static_cast<double>(WeightAt(i)) * d * d;
        }
    }
    // Sample variance divides by n - 1. A single case gives 0, which CheckFit rejects for the
    // normal.
    stdDev = n > 1 ? std::sqrt(squares / static_cast<double>(n - 1)) : 0.0;
    return CheckFit();
}

// A degenerate fit has no distribution to simulate from.
MCStatus NPARNativeLillieforsOneSample::CheckFit()
{
    switch (distribution) {
    case UNIFORM:
        // A uniform needs a range: all usable values equal (within machine epsilon) fails.
        if (MCPower::AlmostEqual(minimum, maximum, MCPower::gMachineEpsilon))
            return Fail(kUniformRange);
        break;
    case EXPONENTIAL:
        // The negation also rejects a NaN mean.
        if (!(mean > 0.0))
            return Fail(kExponentialMean);
        break;
    case NORMAL:
        if (!(stdDev > 0.0) || !std::isfinite(stdDev))
            return Fail(kNormalStdDev);
        break;
    }
    return status;
}

void NPARNativeLillieforsOneSample::IntermediateCalculation()
{
    // The fitted cdf is read at the group's value, and the statistic keeps the largest distance
    // over all groups.
    const double f = (this->*cdf)(groupValue);
    statistic = std::max(statistic, LillieforsGroupDistance(f, cumulativeCount, groupCount, totalWeight));
}

// One group per run of equal values, each evaluated when a different value arrives.
void NPARNativeLillieforsOneSample::ReadGroups()
{
    // Cleared first, because the statistic is a running maximum.
    statistic = 0.0;
    ValueGroups groups(totalWeight);
    // The callback copies the closed group's value, cumulative count and size into the members
    // that IntermediateCalculation reads.
    const auto onClose = [this](double v, int64_t c, int64_t g) {
        groupValue = v;
        cumulativeCount = c;
        groupCount = g;
        IntermediateCalculation();
    };
    for (std::size_t i = 0; i < values->size(); ++i) {
        if (!IsUsable(i))
            continue;
        currentValue = (*values)[i];
        currentWeight = WeightAt(i);
        groups.Add(currentValue, currentWeight, onClose);
    }
    // The last group is never followed by a different value, so Finish closes it.
    groups.Finish(onClose);
}

MCStatus NPARNativeLillieforsOneSample::EstimatePVauleandCI()
{
    LillieforsSimulationSetup setup;
    setup.distribution = static_cast<LillieforsDistribution>(distribution);
    setup.fit = Fit();
    setup.sampleSize = totalWeight;
    setup.observed = statistic;
    setup.simulationCount = simulationCount;
    setup.seed = seed;
    setup.alpha = signLevel;
    const LillieforsSimulationResult result = RunLillieforsSimulation(setup, simulated, {});
    exceedCount = result.exceedCount;
    pValue = result.pValue;
    ciLower = result.ciLower;
    ciUpper = result.ciUpper;
    return status;
}

MCStatus NPARNativeLillieforsOneSample::CalcTestStatistics()
{
    if (status.IsError())
        return status;
    if (values == nullptr)
        return Fail(kNoValues);
    try {
        // CalcVariableStatistics fails only through Fail, so returning status here returns that
        // error.
        if (CalcVariableStatistics().IsError())
            return status;
        ReadGroups();
        return EstimatePVauleandCI();
    } catch (const std::bad_alloc&) {
        return Fail(kNoMemory);
    }
}
