// The library's work on one analysed field of ten million records between storing and testing:
// sorting the key (a store of the field alone, and one with a weight beside it), the hinges from
// the sorted view, and the two descriptive passes (moments and range, then the 400 intervals).
// The values are normal with six decimals, as the end-to-end file holds them, or with one
// decimal for many ties.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "algcore/MCVarList.h"
#include "data/AscendingOrder.h"
#include "data/DescriptiveTypes.h"
#include "data/InitialDataReader.h"
#include "data/MCContUnivariateVariable.h"
#include "data/NParMemoIterator.h"
#include "data/SortCache.h"

namespace {

constexpr int64_t kRecords = 10'000'000;

// Hands out the values (and a whole weight 1..3 when asked) without holding the records.
class GeneratedSource : public MultiPassRecordIter {
public:
    GeneratedSource(bool weighted, double decimals) : record_(weighted ? 2 : 1), weighted_(weighted), scale_(decimals) {}
    bool HasMore() override { return next_ < kRecords; }
    const Record* Next() override {
        if (next_ >= kRecords) return nullptr;
        ++next_;
        record_[0] = std::round(normal_(random_) * scale_) / scale_;
        if (weighted_) record_[1] = static_cast<double>(1 + random_() % 3);
        return &record_;
    }
    int32_t GetState() override { return next_ >= kRecords ? 1 : 0; }
    int32_t Reset() override {
        next_ = 0;
        random_.seed(7);
        return 0;
    }

private:
    int64_t next_ = 0;
    Record record_;
    bool weighted_;
    double scale_;
    std::mt19937_64 random_{7};
    std::normal_distribution<double> normal_;
};

// The stored records, built once per shape.
struct Stored {
    MCVarList list;
    std::vector<int32_t> fields;
    GeneratedSource source;
    std::unique_ptr<InitialDataReader> store;
    NParMemoIterator memo;

    Stored(bool weighted, double decimals) : source(weighted, decimals) {
        list.AddNewVar(std::make_unique<MCContVar>("x", "", kStorageReal));
        fields.push_back(0);
        if (weighted) {
            list.AddNewVar(std::make_unique<MCContVar>("w", "", kStorageReal));
            fields.push_back(1);
        }
        store = std::make_unique<InitialDataReader>(&source, false, &fields, &list);
        if (!store->Read().IsOK()) throw std::runtime_error("store");
        memo.SetStore(store.get());
    }
};

Stored& Shape(int shape) {
    static Stored plain(false, 1e6), ties(false, 10.0), weighted(true, 1e6);
    return shape == 0 ? plain : shape == 1 ? ties : weighted;
}

// CPU seconds of this thread, which other work on a shared machine disturbs least.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

const char* ShapeName(int shape) { return shape == 0 ? "six_decimals" : shape == 1 ? "one_decimal" : "weighted"; }

void BM_SortKey(benchmark::State& state) {
    Stored& stored = Shape(static_cast<int>(state.range(0)));
    state.SetLabel(ShapeName(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::unique_ptr<double[]> rows = SortedRows(*stored.store, 0);
        benchmark::DoNotOptimize(rows.get());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_SortKey)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Pass 1, the hinges and pass 2 of every statistic a field can be asked for, timed apart (CPU);
// when the range comes from the sorted view, pass 1 also fills the intervals and pass 2 is none.
void BM_Describe(benchmark::State& state) {
    Stored& stored = Shape(static_cast<int>(state.range(0)));
    state.SetLabel(ShapeName(static_cast<int>(state.range(0))));
    SortCache cache(&stored.memo, static_cast<int32_t>(stored.fields.size()));
    cache.AddKey(0);
    cache.Lookup(0);
    double firstPass = 0.0, hinges = 0.0, secondPass = 0.0;
    for (auto _ : state) {
        MCContUnivariateVariable field(0, stored.fields.size() > 1 ? 1 : -1);
        field.SetSortedSource(&cache);
        field.RequestStatistic(kStatAll);
        const auto start = ThreadSeconds();
        field.AddStore(*stored.store);
        const auto endFirst = ThreadSeconds();
        field.EndPass();
        const auto endHinges = ThreadSeconds();
        if (field.IsActive()) {
            field.AddStore(*stored.store);
            field.EndPass();
        }
        const auto end = ThreadSeconds();
        firstPass += endFirst - start;
        hinges += endHinges - endFirst;
        secondPass += end - endHinges;
        benchmark::DoNotOptimize(field.GetMean());
    }
    const auto per = [&state](double seconds) { return 1000.0 * seconds / static_cast<double>(state.iterations()); };
    state.counters["pass1_ms"] = per(firstPass);
    state.counters["hinges_ms"] = per(hinges);
    state.counters["pass2_ms"] = per(secondPass);
}
BENCHMARK(BM_Describe)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
