// Reading and parsing a large CSV file as `npar` does before a run: the RFC 4180 reader with
// every column kept (numbers parsed, texts coded) and their level inference, or with only the
// one column an analysis of one field keeps (the others checked only); in one reading or in two
// halves at once.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "host/input/CsvReader.h"
#include "host/input/ModelInference.h"

namespace {

constexpr std::size_t kRows = 1'000'000;

std::filesystem::path TestFileName() {
    return std::filesystem::temp_directory_path() / ("npar_bench_" + std::to_string(::getpid()) + ".csv");
}

// id, two real columns, a short text group and a quoted text column with an escaped quote now
// and then; written once per process, on first use.
const std::filesystem::path& TestFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = TestFileName();
        std::ofstream out(file, std::ios::binary);
        std::mt19937_64 random(42);
        std::normal_distribution<double> normal(50.0, 12.0);
        static const char* const kGroups[] = {"control", "low", "medium", "high"};
        out << "id,score,dose,group,comment\n";
        char line[160];
        for (std::size_t i = 0; i < kRows; ++i) {
            const int length = std::snprintf(line, sizeof line, "%zu,%.6f,%.2f,%s,%s\n", i + 1, normal(random), static_cast<double>(random() % 1000) / 10.0,
                                              kGroups[random() % 4], i % 10 == 0 ? "\"said \"\"ok\"\", left\"" : "fine");
            out.write(line, length);
        }
        return file;
    }();
    return path;
}

// Arguments: 1 to keep every column (else the score only), 1 to read in two halves at once.
void BM_ReadCsvAndInfer(benchmark::State& state) {
    const std::filesystem::path& path = TestFile();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    CsvColumnChoice choice;
    choice.all = state.range(0) != 0;
    choice.names = {"score"};
    if (state.range(1) == 0) choice.halvesFrom = std::size_t{1} << 40;
    for (auto _ : state) {
        const CsvTable table = ReadCsvFile(path.string(), {}, choice);
        const std::vector<ColumnProfile> profiles = ProfileColumns(table);
        benchmark::DoNotOptimize(profiles.data());
        if (table.RowCount() != kRows) state.SkipWithError("wrong number of records");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}
BENCHMARK(BM_ReadCsvAndInfer)->ArgNames({"all", "halves"})->Args({1, 0})->Args({1, 1})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// By name: a run whose filter selects no benchmark must not write the file only to remove it.
struct RemoveFile {
    ~RemoveFile() { std::filesystem::remove(TestFileName()); }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const RemoveFile cleanup;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
