// The whole planner run on a million records of five fields: first pass into the record store,
// sort and describe, chi-square on two categorical fields, result document. Reports the time
// and the growth of the process's peak resident memory against the size of the record store.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <ostream>
#include <streambuf>

#include "algcore/MCVarList.h"
#include "data/InitialDataReader.h"
#include "planner/NPARPlanner.h"

namespace {

// Each iteration plans and runs over this many records, and the store size and the records_per_s
// counter below are derived from it.
constexpr int64_t kRecords = 1'000'000;
constexpr int32_t kFields = 5;

// Generates the records on the fly, so the source itself holds no data.
class GeneratedSource : public MultiPassRecordIter {
public:
    // The single record_ is overwritten by every Next call and its address returned, so a caller
    // must finish with one record before asking for the next.
    GeneratedSource() : record_(kFields) {}
    bool HasMore() override { return next_ < kRecords; }
    const Record* Next() override {
        if (next_ >= kRecords) return nullptr;
        const auto i = static_cast<uint64_t>(next_++);
        // Every field depends only on the record index, so each pass after Reset yields the same
        // records without any stored data.
        const uint64_t mixed = i * 2654435761ULL;
        record_[0] = static_cast<double>(mixed % 5);
        record_[1] = static_cast<double>((mixed >> 8) % 3);
        record_[2] = static_cast<double>(mixed % 1000) / 10.0;
        record_[3] = static_cast<double>(i % 97);
        // Records whose mixed value is a multiple of 17 get -1.0e300 in place of a whole number
        // from 0 to 30.
        record_[4] = (mixed % 17 == 0) ? -1.0e300 : static_cast<double>(mixed % 31);
        return &record_;
    }
    int32_t GetState() override { return next_ >= kRecords ? 1 : 0; }
    int32_t Reset() override {
        next_ = 0;
        return 0;
    }

private:
    int64_t next_ = 0;
    Record record_;
};

MCVarList FiveFields() {
    MCVarList list;
    std::vector<MCCategory> five;
    // These are codes 1 to 5 with labels "1" to "5", and field b takes only the first three.
    for (int i = 0; i < 5; ++i) five.push_back({double(i + 1), std::to_string(i + 1), ""});
    std::vector<MCCategory> three(five.begin(), five.begin() + 3);
    list.AddNewVar(std::make_unique<MCCatVar>("a", "", kStorageInteger, false, false, five));
    list.AddNewVar(std::make_unique<MCCatVar>("b", "", kStorageInteger, false, false, three));
    for (const char* name : {"x", "y", "z"}) list.AddNewVar(std::make_unique<MCContVar>(name, "", kStorageReal));
    return list;
}

MCSettings ChiSquareOnTwoFields() {
    MCSettings settings;
    for (const char* field : {"a", "b"}) {
        MCSettings entry;
        entry.AddSetting("variableName", field);
        entry.AddSetting("classFormation", "getFromData");
        settings.AddSetting("OChiSquare", entry);
    }
    return settings;
}

class NullBuffer : public std::streambuf {
protected:
    // Returning c rather than EOF reports each character as written, so the stream never fails
    // while all output is dropped.
    int overflow(int c) override { return c; }
};

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_EngineRun(benchmark::State& state) {
    MCVarList list = FiveFields();
    MCSettings settings = ChiSquareOnTwoFields();
    GeneratedSource source;
    NullBuffer buffer;
    std::ostream out(&buffer);
    // This is read before the loop because ru_maxrss never falls, so the difference at the end
    // covers the highest peak of any iteration.
    const double before = PeakRssMegabytes();
    for (auto _ : state) {
        NPARPlanner planner(settings, list);
        if (!planner.Execute(source, 0).IsOK() || !planner.WriteResults(out, nullptr).IsOK()) {
            state.SkipWithError("run failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    // Records are rounded up to whole blocks: with a block size of 4096, for instance, 1,000,000
    // records fill 245 blocks.
    const double storeBlocks = static_cast<double>((kRecords + InitialDataReader::kDefaultBlockSize - 1) /
                                                   InitialDataReader::kDefaultBlockSize);
    const double storeMegabytes =
        storeBlocks * InitialDataReader::kDefaultBlockSize * kFields * sizeof(double) / (1024.0 * 1024.0);
    const double peakDelta = PeakRssMegabytes() - before;
    state.counters["store_MB"] = storeMegabytes;
    state.counters["peak_rss_delta_MB"] = peakDelta;
    // A value above 1 means the peak grew by more than the record store itself.
    state.counters["peak_over_store"] = peakDelta / storeMegabytes;
    // The count is multiplied by the iterations and divided by the elapsed time.
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_EngineRun)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
