// The k-sample tests over ten million records in four groups, driven directly over records
// sorted by the test field, as a keyed worker reads them, beside one std::sort of as many doubles
// as their yardstick.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/Record.h"
#include "data/UnivariateResults.h"
#include "stattests/NPARJonckTer.h"
#include "stattests/NPARKruskalWOneWay.h"

namespace {

constexpr std::size_t kRecords = 10'000'000;
constexpr int kGroups = 4;

// (value, group): normal values with one decimal (so there are ties), each group shifted a
// little, sorted by value.
const std::vector<std::pair<double, double>>& SortedRecords()
{
    static const std::vector<std::pair<double, double>> records = [] {
        std::mt19937_64 random(11);
        std::normal_distribution<double> normal(50.0, 12.0);
        std::vector<std::pair<double, double>> out(kRecords);
        for (std::size_t i = 0; i < kRecords; ++i) {
            const auto group = static_cast<double>(i % kGroups);
            out[i] = {std::round((normal(random) + group * 0.2) * 10.0) / 10.0, group};
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return records;
}

std::unique_ptr<MCSettings> Settings()
{
    auto settings = std::make_unique<MCSettings>();
    settings->AddSetting("variableIndex", 0.0);
    settings->AddSetting("groupVariableIndex", 1.0);
    settings->AddSetting("numberOfCategories", static_cast<double>(kGroups));
    return settings;
}

// Every cycle of a test over the sorted records, one reused record.
void Drive(NPARTest& test)
{
    Record record(2);
    do {
        test.Initialize();
        for (const auto& [value, group] : SortedRecords()) {
            record[0] = value;
            record[1] = group;
            test.ProcessRecord(&record);
        }
        test.EndPass();
    } while (test.TakeRerunRequest());
}

void BM_StdSortSameSize(benchmark::State& state)
{
    std::vector<double> source;
    for (const auto& [value, group] : SortedRecords())
        source.push_back(value);
    std::shuffle(source.begin(), source.end(), std::mt19937_64(3));
    std::vector<double> values;
    for (auto _ : state) {
        state.PauseTiming();
        values = source;
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_StdSortSameSize)->Unit(benchmark::kSecond)->Iterations(3);

void BM_KruskalWallis(benchmark::State& state)
{
    for (auto _ : state) {
        NPARKruskalWOneWay test(Settings());
        Drive(test);
        benchmark::DoNotOptimize(test.GetOutcome().significance);
    }
}
BENCHMARK(BM_KruskalWallis)->Unit(benchmark::kSecond)->Iterations(3);

void BM_JonckheereTerpstra(benchmark::State& state)
{
    UnivariateResults described(nullptr);
    for (auto _ : state) {
        NPARJonckTer test(Settings());
        test.SetUnivariateResults(&described);
        Drive(test);
        benchmark::DoNotOptimize(test.GetOutcome().significance);
    }
}
BENCHMARK(BM_JonckheereTerpstra)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
