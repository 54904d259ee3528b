// Wrapping a long value into a summary cell: a single 10 MB word, as a category label that is
// never shortened would be, and a long paragraph of ordinary words.

#include <benchmark/benchmark.h>

#include <string>

#include "host/present/TextTable.h"

namespace {

void BM_WrapOneLongWord(benchmark::State& state) {
    const std::string word(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) benchmark::DoNotOptimize(WrapText(word, 34));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrapOneLongWord)->Arg(1 << 20)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_WrapManyWords(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "category ";
    for (auto _ : state) benchmark::DoNotOptimize(WrapText(text, 34));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrapManyWords)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
