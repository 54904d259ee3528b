#include "planner/NPARTestWorker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/FieldMissing.h"
#include "data/SortCache.h"
#include "planner/CancelCheck.h"
#include "planner/NPARReporter.h"

namespace {
constexpr int32_t kStopRun = 220012;
// Shares are sums of decimal fractions; without this a worker ending at 90% could print 89.
constexpr double kRoundingSlack = 1e-9;
// Records asked of a source at once; a run's rows are views, so its length costs no memory.
constexpr std::size_t kFeedRun = 4096;
constexpr std::size_t kNoWidth = std::numeric_limits<std::size_t>::max();

bool StopsRun(const MCStatus& status) { return status.IsError() && status.GetErrorCode() == kStopRun; }
}  // namespace

NPARTestWorker::NPARTestWorker(int32_t sortKey_, MultiPassRecordIter* recordSource_, const MCVarList* varList_,
                               bool analysisByAnalysis_)
    : recordSource(recordSource_), sortKey(sortKey_), varList(varList_), analysisByAnalysis(analysisByAnalysis_) {}

NPARTestWorker::~NPARTestWorker() = default;

void NPARTestWorker::SetProgressRange(ProgressListener* listener_, double start, double share) {
    listener = listener_;
    progressStart = start;
    progressShare = share;
}

void NPARTestWorker::SetUnivariateResults(std::unique_ptr<UnivariateResults> results) {
    univariateResults = std::move(results);
}

MCStatus NPARTestWorker::Run(CancelCheck& cancelled) {
    MCStatus status;
    totalPasses = 0;
    passesLeft = 0;
    for (auto& test : tests) test->SetUnivariateResults(univariateResults.get());
    std::vector<NPARTest*> list;
    for (auto& test : tests) list.push_back(test.get());
    while (!list.empty()) {
        if (cancelled()) break;
        status = RunCycle(list, cancelled);
        if (StopsRun(status) || cancelled()) break;
        list.clear();
        for (auto& test : tests) {
            if (test->TakeRerunRequest()) list.push_back(test.get());
        }
    }
    passesLeft = 0;
    ReportProgress();
    std::vector<MissingCheck>().swap(checkedFields);
    std::vector<MissingCheck>().swap(runChecks);
    return status;
}

void NPARTestWorker::CollectResults() {
    for (auto& test : tests) results.push_back(test->CreateResult());
}

// Null when the sorted view could not be built (memory), or when there is no source at all.
MultiPassRecordIter* NPARTestWorker::CycleSource() {
    if (sortCache != nullptr && sortKey >= 0 && sortKey < sortCache->GetFieldCount()) {
        if (NPARSortedIterator* sorted = sortCache->Lookup(sortKey)) return sorted;
        if (sortCache->Failed()) return nullptr;
    }
    return recordSource;
}

// Only the fields whose missing value can change what a test receives are looked at: the tests'
// own fields, and under listwise deletion every field of records that no earlier pass filtered.
// A keyed worker reads the store, where listwise deletion already removed such records; so a
// run of thousands of keyed workers costs each of them its own fields, not all of them.
void NPARTestWorker::ChooseCheckedFields(const std::vector<CycleEntry>& entries) {
    std::vector<int64_t> indices;
    const int32_t count = varList != nullptr ? varList->Size() : 0;
    if (!analysisByAnalysis && !readsStore) {
        for (int32_t i = 0; i < count; ++i) indices.push_back(i);
    } else if (analysisByAnalysis) {
        for (const CycleEntry& entry : entries) indices.insert(indices.end(), entry.indices.begin(), entry.indices.end());
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    }
    checkedFields.clear();
    if (varList == nullptr) return;
    // Kinds without a missing value need no look.
    for (int64_t index : indices) {
        if (auto check = MissingCheckOf(*varList, index)) checkedFields.push_back(*check);
    }
}

MCStatus NPARTestWorker::StartCycle(const std::vector<NPARTest*>& list, std::vector<CycleEntry>& entries) {
    passesLeft = 0;
    for (NPARTest* test : list) {
        const MCStatus status = test->Initialize();
        if (StopsRun(status)) return status;
        CycleEntry entry{test, {}, !status.IsError()};
        test->AppendVariableIndices(entry.indices);
        entries.push_back(std::move(entry));
        passesLeft = std::max(passesLeft, static_cast<int32_t>(test->GetPassesRemaining()));
    }
    ChooseCheckedFields(entries);
    runChecksWidth = kNoWidth;
    if (firstCycle) {
        totalPasses = passesLeft;
        lastReported = passesLeft + 1;
        firstCycle = false;
    }
    return MCStatus();
}

MCStatus NPARTestWorker::RunCycle(const std::vector<NPARTest*>& list, CancelCheck& cancelled) {
    std::vector<CycleEntry> entries;
    MCStatus status = StartCycle(list, entries);
    if (StopsRun(status)) return status;
    ReportProgress();
    if (recordSource != nullptr || sortCache != nullptr) {
        MultiPassRecordIter* source = CycleSource();
        if (source == nullptr && sortCache != nullptr && sortCache->Failed()) return MCStatus::Error(kStopRun);
        if (source != nullptr) {
            source->Reset();
            status = FeedRecords(*source, entries, cancelled);
            if (StopsRun(status)) return status;
        }
    }
    if (cancelled()) {
        passesLeft = 0;
    } else {
        status = EndCycle(entries);
        if (StopsRun(status)) return status;
    }
    ReportProgress();
    return MCStatus();
}

inline MCStatus NPARTestWorker::FeedOne(const Record& record, std::vector<CycleEntry>& entries) {
    const auto missing = [&record](const MissingCheck& check) { return record[check.index] == check.code; };
    const auto firstMissing = std::find_if(runChecks.begin(), runChecks.end(), missing);
    const bool anyMissing = firstMissing != runChecks.end();
    if (anyMissing) {
        if (!analysisByAnalysis) return MCStatus();
        missingFields.clear();
        for (auto check = firstMissing; check != runChecks.end(); ++check) {
            if (missing(*check)) missingFields.push_back(static_cast<int64_t>(check->index));
        }
    }
    for (CycleEntry& entry : entries) {
        if (!entry.active) continue;
        if (anyMissing && Blocked(entry)) continue;
        const MCStatus status = entry.test->ProcessRecord(&record);
        if (StopsRun(status)) return status;
        if (status.IsError()) entry.active = false;
    }
    return MCStatus();
}

// Records come in runs of rows, so that the source is asked once per run and the cancel request
// before each. A stretch of a run with no missing value among the checked fields goes to each test
// whole; a record with one goes record by record, to the tests it does not block.
MCStatus NPARTestWorker::FeedRecords(MultiPassRecordIter& source, std::vector<CycleEntry>& entries,
                                     CancelCheck& cancelled) {
    RecordRun run;
    Record record;
    const int64_t ascending = source.AscendingField();
    while (source.HasMore()) {
        if (cancelled()) break;
        if (source.NextRun(run, kFeedRun) == 0) break;
        ChecksWithin(run.width);
        std::size_t start = 0;
        while (start < run.count) {
            const std::size_t end = feedsRuns ? CleanEnd(run, start, ascending) : start;
            if (end > start) {
                const MCStatus status = FeedRun(RecordRun{run.Row(start), run.width, end - start, run.kept, run.stored}, entries);
                if (StopsRun(status)) return status;
            }
            if (end == run.count) break;
            record.View(run.Row(end), run.width);
            const MCStatus status = FeedOne(record, entries);
            if (StopsRun(status)) return status;
            start = end + 1;
        }
    }
    return MCStatus();
}

namespace {

// In records ascending in the check's field, the values equal to its missing value are one
// stretch, after every smaller value and before the larger ones and NaN: bisection finds it.
std::size_t FirstMissingAscending(const RecordRun& run, std::size_t start, const MissingCheck& check) {
    std::size_t low = start;
    std::size_t high = run.count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (run.Row(mid)[check.index] < check.code) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low < run.count && run.Row(low)[check.index] == check.code ? low : run.count;
}

}  // namespace

// Blocks of records are looked at whole, a comparison per record and field with no branch on it,
// since a block without a missing value is the usual case; a block with one is then searched. A
// check of the field the records ascend in needs no look at each record.
std::size_t NPARTestWorker::CleanEnd(const RecordRun& run, std::size_t start, int64_t ascending) const {
    constexpr std::size_t kBlock = 64;
    std::size_t stop = run.count;
    bool scanned = false;
    for (const MissingCheck& check : runChecks) {
        if (static_cast<int64_t>(check.index) == ascending) {
            stop = std::min(stop, FirstMissingAscending(run, start, check));
        } else {
            scanned = true;
        }
    }
    if (!scanned) return stop;
    const auto missingAt = [ascending](const double* row, const MissingCheck& check) {
        return static_cast<int64_t>(check.index) != ascending && row[check.index] == check.code;
    };
    std::size_t first = start;
    for (; first < stop; first += kBlock) {
        const std::size_t end = std::min(first + kBlock, stop);
        bool any = false;
        for (const MissingCheck& check : runChecks) {
            const double* row = run.Row(first);
            for (std::size_t i = first; i < end; ++i, row += run.width) any |= missingAt(row, check);
        }
        if (any) break;
    }
    for (; first < stop; ++first) {
        const double* row = run.Row(first);
        for (const MissingCheck& check : runChecks) {
            if (missingAt(row, check)) return first;
        }
    }
    return stop;
}

MCStatus NPARTestWorker::FeedRun(const RecordRun& run, std::vector<CycleEntry>& entries) {
    for (CycleEntry& entry : entries) {
        if (!entry.active) continue;
        const MCStatus status = entry.test->ProcessRun(run);
        if (StopsRun(status)) return status;
        if (status.IsError()) entry.active = false;
    }
    return MCStatus();
}

// Values beyond the record belong to no field and are never missing.
void NPARTestWorker::ChecksWithin(std::size_t width) {
    if (runChecksWidth == width) return;
    runChecks.clear();
    for (const MissingCheck& check : checkedFields) {
        if (check.index < width) runChecks.push_back(check);
    }
    runChecksWidth = width;
}

bool NPARTestWorker::Blocked(const CycleEntry& entry) const {
    return std::any_of(entry.indices.begin(), entry.indices.end(), [this](int64_t index) {
        return std::find(missingFields.begin(), missingFields.end(), index) != missingFields.end();
    });
}

MCStatus NPARTestWorker::EndCycle(std::vector<CycleEntry>& entries) {
    passesLeft = 0;
    for (CycleEntry& entry : entries) {
        if (!entry.active) continue;
        const MCStatus status = entry.test->EndPass();
        if (StopsRun(status)) return status;
        if (status.IsError()) entry.active = false;
        passesLeft = std::max(passesLeft, static_cast<int32_t>(entry.test->GetPassesRemaining()));
    }
    return MCStatus();
}

void NPARTestWorker::ReportProgress() {
    double fraction = 1.0;
    if (totalPasses > 0 && passesLeft >= 0 && passesLeft <= totalPasses) {
        fraction = static_cast<double>(totalPasses - passesLeft) / static_cast<double>(totalPasses);
    }
    const auto percent =
        static_cast<int32_t>(std::trunc((fraction * progressShare + progressStart) * 100.0 + kRoundingSlack));
    if (passesLeft >= lastReported) return;
    if (listener != nullptr) {
        NPARReporter reporter;
        reporter.SetCurrentStepNum(percent);
        listener->OnProgress(reporter);
    }
    lastReported = passesLeft;
}
