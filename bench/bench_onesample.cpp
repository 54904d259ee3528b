// The heaviest one-sample computations: the Lilliefors Monte Carlo simulation (samples x
// N log N) and the Kolmogorov-Smirnov and Wilcoxon tests over ten million records, driven
// directly over an in-memory source sorted by the test field, as a keyed worker reads it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/Record.h"
#include "stattests/LillieforsSimulation.h"
#include "stattests/NPARKSmirnowOneSample.h"
#include "stattests/NPARWilcoxonSR.h"
#include "data/NPARSortedIterator.h"
#include "data/UnivariateResults.h"
#include "stattests/SortedSignedRanks.h"

namespace {

constexpr std::size_t kRecords = 10'000'000;

// Ten million normal values rounded to `decimals` decimals, sorted ascending.
std::vector<double> RoundedNormal(double mean, double sd, double decimals)
{
    std::mt19937_64 random(7);
    std::normal_distribution<double> normal(mean, sd);
    const double scale = std::pow(10.0, decimals);
    std::vector<double> out(kRecords);
    for (double& v : out)
        v = std::round(normal(random) * scale) / scale;
    std::sort(out.begin(), out.end());
    return out;
}

// One decimal: about a thousand distinct values, so long runs of ties.
const std::vector<double>& SortedValues()
{
    static const std::vector<double> values = RoundedNormal(50.0, 12.0, 1);
    return values;
}

// Six decimals of N(0, 1), as the end-to-end data: about 3.7 million distinct values, in runs
// of a few, and each distance from 0 shared by a value on either side.
const std::vector<double>& FineValues()
{
    static const std::vector<double> values = RoundedNormal(0.0, 1.0, 6);
    return values;
}

// A sorted view of one field over `values`, as the engine hands it to the tests.
NPARSortedIterator ViewOf(const std::vector<double>& values)
{
    auto rows = std::make_unique<double[]>(values.size());
    std::copy(values.begin(), values.end(), rows.get());
    return NPARSortedIterator(std::move(rows), static_cast<int64_t>(values.size()), 1);
}

// Runs every cycle of a test over the sorted values, one reused record per value.
void Drive(NPARTest& test, const std::vector<double>& values)
{
    Record record(1);
    do {
        test.Initialize();
        for (double v : values) {
            record[0] = v;
            test.ProcessRecord(&record);
        }
        test.EndPass();
    } while (test.TakeRerunRequest());
}

void BM_LillieforsSimulation(benchmark::State& state)
{
    LillieforsSimulationSetup setup;
    setup.distribution = static_cast<LillieforsDistribution>(state.range(0));
    setup.fit = {0.0, 1.0, 0.5, 1.0};
    setup.sampleSize = 10000;
    setup.observed = 0.01;
    setup.simulationCount = 10000;
    std::vector<double> buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunLillieforsSimulation(setup, buffer, {}).pValue);
    const double samples = static_cast<double>(state.iterations()) * setup.simulationCount;
    state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LillieforsSimulation)->ArgName("distribution")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

void BM_KSmirnowNormal(benchmark::State& state)
{
    const std::vector<double>& values = SortedValues();
    for (auto _ : state) {
        auto settings = std::make_unique<MCSettings>();
        settings->AddSetting("variableIndex", 0.0);
        settings->AddSetting("distributionFunction", "normal");
        settings->AddSetting("isUseSample", true);
        NPARKSmirnowOneSample test(std::move(settings));
        Drive(test, values);
        benchmark::DoNotOptimize(test.GetPValue());
    }
    // Two passes: parameters, then the statistic.
    state.counters["records"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kRecords,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KSmirnowNormal)->Unit(benchmark::kSecond)->Iterations(3);

// Given parameters over the finely spaced values: the distribution function is evaluated once
// per distinct value, so its cost shows here.
void BM_KSmirnowGivenNormal(benchmark::State& state)
{
    const std::vector<double>& values = FineValues();
    for (auto _ : state) {
        auto settings = std::make_unique<MCSettings>();
        settings->AddSetting("variableIndex", 0.0);
        settings->AddSetting("distributionFunction", "normal");
        settings->AddSetting("mean", 0.0);
        settings->AddSetting("stdDev", 1.0);
        NPARKSmirnowOneSample test(std::move(settings));
        Drive(test, values);
        benchmark::DoNotOptimize(test.GetPValue());
    }
    state.counters["records"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kRecords,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KSmirnowGivenNormal)->Unit(benchmark::kSecond)->Iterations(3);

// The median and interval distribution the Wilcoxon test reads from the descriptive pass.
class MedianOnly : public UnivariateResults {
public:
    MedianOnly() : UnivariateResults(nullptr) {}
    double GetMedian(int32_t) const override { return 50.0; }
    const IntervalList& GetIntervals(int32_t) const override { return intervals_; }

private:
    IntervalList intervals_;
};

void BM_WilcoxonSR(benchmark::State& state)
{
    const std::vector<double>& values = SortedValues();
    MedianOnly described;
    for (auto _ : state) {
        auto settings = std::make_unique<MCSettings>();
        settings->AddSetting("variableIndex", 0.0);
        settings->AddSetting("userSpecifyTestValue", true);
        settings->AddSetting("testValue", 49.0);
        NPARWilcoxonSR test(std::move(settings));
        test.SetUnivariateResults(&described);
        Drive(test, values);
        benchmark::DoNotOptimize(test.GetResult().pTwoTailed);
    }
    state.counters["records"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRecords, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WilcoxonSR)->Unit(benchmark::kSecond)->Iterations(3);

// The signed-rank walk alone over a field's sorted view: the distances from 0 merged from both
// sides, grouped into ties and summed.
void BM_SignedRankWalk(benchmark::State& state)
{
    const NPARSortedIterator view = ViewOf(FineValues());
    for (auto _ : state) {
        const SortedSignedRanks ranks = RankDistancesOfSorted(view, 0, -1, 0.0);
        benchmark::DoNotOptimize(ranks.ranked);
    }
    state.counters["per_value"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRecords,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SignedRankWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
