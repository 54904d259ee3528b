// The two-group tests over ten million records sorted by the test field, as a keyed worker reads
// them, against one std::sort of the same number of doubles: Mann-Whitney and the two-sample
// Kolmogorov-Smirnov test on values with ties (one decimal), the Hodges-Lehmann estimate on
// 2 x 5 million distinct values (its n1 n2 = 2.5e13 differences are selected, never formed).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/Record.h"
#include "data/UnivariateResults.h"
#include "stattests/NPARHodgesLehmannTwoIndep.h"
#include "stattests/NPARKSmirnowTwoSample.h"
#include "stattests/NPARMannWU.h"

namespace {

constexpr std::size_t kRecords = 10'000'000;

// (value, group) pairs: the second group shifted a little, sorted by value.
std::vector<std::pair<double, double>> MakeCases(bool rounded)
{
    std::mt19937_64 random(11);
    std::normal_distribution<double> normal(50.0, 12.0);
    std::vector<std::pair<double, double>> cases(kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
        const double group = static_cast<double>(i % 2);
        double v = normal(random) + group * 0.05;
        if (rounded)
            v = std::round(v * 10.0) / 10.0;
        cases[i] = {v, group};
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

const std::vector<std::pair<double, double>>& TiedCases()
{
    static const auto cases = MakeCases(true);
    return cases;
}

const std::vector<std::pair<double, double>>& DistinctCases()
{
    static const auto cases = MakeCases(false);
    return cases;
}

// The grouping field's two categories, as the descriptive pass would count them.
class TwoCategories : public UnivariateResults {
public:
    TwoCategories() : UnivariateResults(nullptr) {}
    bool GetCategoryCounts(int32_t, CategoryCounts& counts) const override
    {
        counts = {{0, static_cast<int64_t>(kRecords / 2)}, {1, static_cast<int64_t>(kRecords / 2)}};
        return true;
    }
    int32_t GetCategoryCount(int32_t) const override { return 2; }
};

std::unique_ptr<MCSettings> TwoGroupSettings()
{
    auto settings = std::make_unique<MCSettings>();
    settings->AddSetting("variableIndex", 0.0);
    settings->AddSetting("groupVariableIndex", 1.0);
    settings->AddSetting("groupVariableValue1", 0.0);
    settings->AddSetting("groupVariableValue2", 1.0);
    settings->AddSetting("sigLevel", 0.05);
    settings->AddSetting("confidenceLevel", 0.95);
    return settings;
}

// Every cycle of a test over the sorted cases, one reused record.
void Drive(NPARTest& test, const std::vector<std::pair<double, double>>& cases)
{
    static TwoCategories described;
    test.SetUnivariateResults(&described);
    Record record(2);
    do {
        test.Initialize();
        for (const auto& [value, group] : cases) {
            record[0] = value;
            record[1] = group;
            test.ProcessRecord(&record);
        }
        test.EndPass();
    } while (test.TakeRerunRequest());
}

void Records(benchmark::State& state, int passes)
{
    state.counters["records"] = benchmark::Counter(static_cast<double>(state.iterations()) * passes * kRecords,
                                                   benchmark::Counter::kIsRate);
}

void BM_StdSort(benchmark::State& state)
{
    std::mt19937_64 random(3);
    std::normal_distribution<double> normal(50.0, 12.0);
    std::vector<double> unsorted(kRecords);
    for (double& v : unsorted) v = normal(random);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> values = unsorted;
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kSecond)->Iterations(3);

void BM_MannWU(benchmark::State& state)
{
    const auto& cases = TiedCases();
    for (auto _ : state) {
        NPARMannWU test(TwoGroupSettings());
        Drive(test, cases);
        benchmark::DoNotOptimize(test.GetAsymptoticSig());
    }
    Records(state, 2);  // ranks, then the group distributions
}
BENCHMARK(BM_MannWU)->Unit(benchmark::kSecond)->Iterations(3);

void BM_KSmirnowTwoSample(benchmark::State& state)
{
    const auto& cases = TiedCases();
    for (auto _ : state) {
        NPARKSmirnowTwoSample test(TwoGroupSettings());
        Drive(test, cases);
        benchmark::DoNotOptimize(test.GetSig());
    }
    Records(state, 2);
}
BENCHMARK(BM_KSmirnowTwoSample)->Unit(benchmark::kSecond)->Iterations(3);

void BM_HodgesLehmannTwoIndep(benchmark::State& state)
{
    const auto& cases = DistinctCases();
    for (auto _ : state) {
        NPARHodgesLehmannTwoIndep test(TwoGroupSettings());
        Drive(test, cases);
        benchmark::DoNotOptimize(test.GetEstimate());
    }
    Records(state, 1);
}
BENCHMARK(BM_HodgesLehmannTwoIndep)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
