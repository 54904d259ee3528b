// Friedman's test on one million cases of three related fields, driven directly over in-memory
// records as the default worker feeds it, against one std::sort of as many doubles as the data
// hold (three million) for reference. The stepwise variant adds one re-ranking pass per step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/Record.h"
#include "stattests/NPARFriedman.h"

namespace {

constexpr std::size_t kCases = 1'000'000;
constexpr std::size_t kFields = 3;

// Values with one decimal (ties within cases happen), field j shifted by j / 10.
const std::vector<Record>& Cases()
{
    static const std::vector<Record> cases = [] {
        std::mt19937_64 random(11);
        std::normal_distribution<double> normal(50.0, 12.0);
        std::vector<Record> out(kCases, Record(kFields));
        for (Record& record : out) {
            for (std::size_t j = 0; j < kFields; ++j)
                record[j] = std::round((normal(random) + static_cast<double>(j) / 10.0) * 10.0) / 10.0;
        }
        return out;
    }();
    return cases;
}

void Drive(NPARTest& test, const std::vector<Record>& cases)
{
    do {
        test.Initialize();
        for (const Record& record : cases)
            test.ProcessRecord(&record);
        test.EndPass();
    } while (test.TakeRerunRequest());
}

void BM_Friedman(benchmark::State& state)
{
    const std::vector<Record>& cases = Cases();
    const char* comparison = state.range(0) == 0 ? "none" : state.range(0) == 1 ? "pairWise" : "stepWise";
    for (auto _ : state) {
        auto settings = std::make_unique<MCSettings>();
        settings->AddSetting("variableIndex", std::vector<int32_t>{0, 1, 2});
        settings->AddSetting("typeOfMultipleComparison", comparison);
        NPARFriedman test(std::move(settings));
        Drive(test, cases);
        benchmark::DoNotOptimize(test.GetPValue());
    }
    state.counters["cases"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCases, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Friedman)->ArgName("comparison")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: sorting every value of the data once.
void BM_SortAllValues(benchmark::State& state)
{
    std::vector<double> values;
    for (const Record& record : Cases())
        values.insert(values.end(), record.Data(), record.Data() + record.Size());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> copy = values;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortAllValues)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
