// Drives a group of tests over one record source in cycles of one pass each, filtering missing
// values test by test or listwise, and reports its share of the run's progress.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"
#include "algcore/Progress.h"
#include "algcore/RecordIterator.h"
#include "algcore/XMLElement.h"
#include "data/FieldMissing.h"
#include "data/UnivariateResults.h"
#include "stattests/NPARTest.h"

class SortCache;
class CancelCheck;

class NPARTestWorker {
public:
    // sortKey -1 reads `recordSource`; a key within the sort cache's fields reads that sorted view.
    NPARTestWorker(int32_t sortKey, MultiPassRecordIter* recordSource, const MCVarList* varList,
                   bool analysisByAnalysis);
    virtual ~NPARTestWorker();

    virtual void SetProgressRange(ProgressListener* listener, double start, double share);

    void AddTest(std::unique_ptr<NPARTest> test) { tests.push_back(std::move(test)); }
    void SetSortKey(int32_t key) { sortKey = key; }
    void SetSortCache(SortCache* cache) { sortCache = cache; }
    // The worker reads the planner's store, which under listwise deletion holds no record with
    // a missing value.
    void SetReadsStore(bool value) { readsStore = value; }
    void SetUnivariateResults(std::unique_ptr<UnivariateResults> results);
    // False: every record goes to the tests one at a time through ProcessRecord, the reference
    // that handing them runs of records must match.
    void SetFeedsRuns(bool value) { feedsRuns = value; }

    // All cycles of the worker's tests. Returns OK, or the 220012 status of a test.
    MCStatus Run(CancelCheck& cancelled);
    // CreateResult of every test, in order, appended to the results.
    void CollectResults();

    int32_t GetSortKey() const { return sortKey; }
    std::size_t TestCount() const { return tests.size(); }
    const std::vector<std::unique_ptr<NPARTest>>& GetTests() const { return tests; }
    const std::vector<std::unique_ptr<XMLElement>>& GetResults() const { return results; }

private:
    struct CycleEntry {
        NPARTest* test;
        std::vector<int64_t> indices;
        bool active;
    };

    MCStatus RunCycle(const std::vector<NPARTest*>& list, CancelCheck& cancelled);
    MCStatus StartCycle(const std::vector<NPARTest*>& list, std::vector<CycleEntry>& entries);
    MCStatus FeedRecords(MultiPassRecordIter& source, std::vector<CycleEntry>& entries,
                         CancelCheck& cancelled);
    void ChecksWithin(std::size_t width);
    // The first record of the run at or after `start` with a missing value in a checked field
    // (run.count when none). `ascending`: the field the records ascend in, or -1.
    std::size_t CleanEnd(const RecordRun& run, std::size_t start, int64_t ascending) const;
    MCStatus FeedRun(const RecordRun& run, std::vector<CycleEntry>& entries);
    // One record to the tests it does not block: one with a missing value among the checked
    // fields, or any record when runs are not fed. Inlined into the loop over a run's records.
    [[gnu::always_inline]] inline MCStatus FeedOne(const Record& record, std::vector<CycleEntry>& entries);
    // Whether one of the entry's fields is among the record's missing fields.
    bool Blocked(const CycleEntry& entry) const;
    MCStatus EndCycle(std::vector<CycleEntry>& entries);
    MultiPassRecordIter* CycleSource();
    void ChooseCheckedFields(const std::vector<CycleEntry>& entries);
    void ReportProgress();

    std::vector<std::unique_ptr<NPARTest>> tests;
    MultiPassRecordIter* recordSource;
    std::vector<std::unique_ptr<XMLElement>> results;
    std::unique_ptr<UnivariateResults> univariateResults;
    int32_t sortKey = -1;
    SortCache* sortCache = nullptr;
    const MCVarList* varList;
    bool analysisByAnalysis;
    ProgressListener* listener = nullptr;
    double progressStart = 0.0;
    double progressShare = 0.0;
    bool firstCycle = true;
    int32_t totalPasses = 0;
    int32_t passesLeft = 0;
    int32_t lastReported = 0;
    bool readsStore = false;
    bool feedsRuns = true;
    // The fields looked at for missing values in the current cycle, each with its missing value;
    // and those of them within the width of the current run's records.
    std::vector<MissingCheck> checkedFields;
    std::vector<MissingCheck> runChecks;
    std::size_t runChecksWidth = 0;
    // Per-record scratch: the missing fields of the current record.
    std::vector<int64_t> missingFields;
};
