// The paired tests over ten million record pairs, driven directly as the default worker drives
// them (every pass over the records in their own order), against one std::sort of as many doubles.
// The peak resident memory of the process is reported with each run: run one benchmark at a time
// (--benchmark_filter) to read a test's own peak.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/Record.h"
#include "stattests/NPARHodgesLehmannPairs.h"
#include "stattests/NPARSign.h"
#include "stattests/NPARWilcoxonPairs.h"

namespace {

constexpr std::size_t kPairs = 10'000'000;

// Pairs (a, b) with one decimal, so that differences tie and some are zero.
const std::vector<std::pair<double, double>>& Pairs()
{
    static const std::vector<std::pair<double, double>> pairs = [] {
        std::mt19937_64 random(11);
        std::normal_distribution<double> level(50.0, 12.0);
        std::normal_distribution<double> change(0.3, 3.0);
        std::vector<std::pair<double, double>> out(kPairs);
        for (auto& [a, b] : out) {
            a = std::round(level(random) * 10.0) / 10.0;
            b = std::round((a + change(random)) * 10.0) / 10.0;
        }
        return out;
    }();
    return pairs;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<MCSettings> PairSettings()
{
    auto settings = std::make_unique<MCSettings>();
    settings->AddSetting("variableIndex", std::vector<int32_t>{0, 1});
    return settings;
}

// Runs every cycle of a test over the pairs, one reused record per pair; counts the records read.
double Drive(NPARTest& test)
{
    Record record(2);
    double read = 0.0;
    do {
        test.Initialize();
        for (const auto& [a, b] : Pairs()) {
            record[0] = a;
            record[1] = b;
            test.ProcessRecord(&record);
        }
        test.EndPass();
        read += static_cast<double>(kPairs);
    } while (test.TakeRerunRequest());
    return read;
}

void Report(benchmark::State& state, double records)
{
    state.counters["records"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_SortReference(benchmark::State& state)
{
    std::vector<double> values(kPairs);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < kPairs; ++i)
            values[i] = Pairs()[i].second - Pairs()[i].first;
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, static_cast<double>(state.iterations()) * kPairs);
}
BENCHMARK(BM_SortReference)->Unit(benchmark::kSecond)->Iterations(2);

void BM_Sign(benchmark::State& state)
{
    double records = 0.0;
    for (auto _ : state) {
        NPARSign test(PairSettings());
        records += Drive(test);
        benchmark::DoNotOptimize(test.GetAsymptoticP());
    }
    Report(state, records);
}
BENCHMARK(BM_Sign)->Unit(benchmark::kSecond)->Iterations(2);

void BM_WilcoxonPairs(benchmark::State& state)
{
    double records = 0.0;
    for (auto _ : state) {
        NPARWilcoxonPairs test(PairSettings());
        records += Drive(test);
        benchmark::DoNotOptimize(test.GetResult().pTwoTailed);
    }
    Report(state, records);
}
BENCHMARK(BM_WilcoxonPairs)->Unit(benchmark::kSecond)->Iterations(2);

void BM_HodgesLehmannPairs(benchmark::State& state)
{
    double records = 0.0;
    for (auto _ : state) {
        NPARHodgesLehmannPairs test(PairSettings());
        records += Drive(test);
        benchmark::DoNotOptimize(test.GetEstimate());
    }
    Report(state, records);
}
BENCHMARK(BM_HodgesLehmannPairs)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
