// The yardstick of the end-to-end figures: one std::sort of as many doubles, drawn from a normal
// distribution, as the analysed column of the end-to-end file (10M by default). end_to_end.py
// runs it in the same session as the npar jobs and divides by its median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

void BM_StdSortDoubles(benchmark::State& state) {
    std::mt19937_64 generator(20240611);
    std::normal_distribution<double> normal;
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<double> source(count);
    for (double& value : source) value = normal(generator);
    std::vector<double> values;
    for (auto _ : state) {
        state.PauseTiming();
        values = source;
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StdSortDoubles)
    ->Arg(200'000)
    ->Arg(2'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
