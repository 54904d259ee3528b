// The yardstick of the end-to-end figures: one std::sort of 10M doubles drawn from a normal
// distribution, as many as the analysed column of the end-to-end file. end_to_end.py runs it in
// the same session as the npar jobs and divides by its median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kValues = 10'000'000;

void BM_StdSortDoubles(benchmark::State& state) {
    std::mt19937_64 generator(20240611);
    std::normal_distribution<double> normal;
    std::vector<double> source(kValues);
    for (double& value : source) value = normal(generator);
    std::vector<double> values;
    for (auto _ : state) {
        state.PauseTiming();
        values = source;
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kValues));
}
BENCHMARK(BM_StdSortDoubles)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
