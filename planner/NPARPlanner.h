// The analysis object: reads the data once into memory, builds one test object per test entry
// of its settings (through the builders), sorts and describes the data once, runs the test
// workers and writes the result document.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "algcore/IMCAlgorithm.h"
#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"
#include "data/InitialDataReader.h"
#include "data/NParMemoIterator.h"
#include "data/SortCache.h"
#include "data/UnivariateStore.h"
#include "planner/NPARTestWorker.h"
#include "config/OptionDefaults.h"

// Run status codes of the planner.
namespace planner_codes {
inline constexpr int32_t kCancelled = 1;
inline constexpr int32_t kNotExecuted = 6;
inline constexpr int32_t kNoTests = 220001;
inline constexpr int32_t kNoMemory = 220002;
inline constexpr int32_t kNoRecords = 220003;
inline constexpr int32_t kBadFieldKind = 220004;
inline constexpr int32_t kNoSource = 220005;
inline constexpr int32_t kStopRun = 220012;
inline constexpr int32_t kWeightTooLarge = 220026;
}  // namespace planner_codes

class NPARPlanner : public IMCAlgorithm {
public:
    NPARPlanner(MCSettings& settings, MCVarList& varList);
    ~NPARPlanner() override;
    NPARPlanner(const NPARPlanner&) = delete;
    NPARPlanner& operator=(const NPARPlanner&) = delete;

    MCStatus Execute(MultiPassRecordIter& source, int64_t reserved) override;
    bool IsExecuted() override { return executed; }
    MCStatus Finalize() override { return MCStatus(); }
    MCStatus WriteResults(std::ostream& out, const HostInformation* header) override;
    MCStatus GetStatus() override { return status; }
    void SetProgressListener(ProgressListener* listener) override;
    void SetQueryCancel(MCQueryCancel* cancel) override;
    void Cancel() override { cancelled = true; }
    // False: the workers hand the tests one record at a time (NPARTestWorker::SetFeedsRuns).
    void SetFeedsRuns(bool value) { feedsRuns = value; }
    std::string GetDescription() override;
    std::vector<MCStatus>& GetWarnings() override { return warnings; }
    void Flush() override {}

    // --- Used by the builders while Execute builds the tests. ---
    // Hands a test to the keyed worker of `sortKey` (one worker per key). A test whose builder
    // failed gets a worker of its own that reads the stored records unsorted.
    void AddTest(std::unique_ptr<NPARTest> test, int32_t sortKey, MCStatus builderStatus);
    // Hands a test that needs no ordering to the worker over the host's records.
    void AddDefaultTest(std::unique_ptr<NPARTest> test);
    // Asks statistics 6, 2, 3, 0 and 1 of the field (none of them needs it sorted).
    void RequestFieldStatistics(int32_t field);
    // Asks one statistic of a field (codes in data/DescriptiveTypes.h); false when unsupported.
    bool RequestStatistic(int32_t field, int32_t code);
    // Registers the field as a sort key (ignored outside the field range or when present).
    void RegisterSortKey(int32_t field);
    // True once the run is cancelled (by Cancel or the host's cancel object); for tests whose
    // own loops are long enough to need polling between records.
    bool PollCancel();
    // 1, 2 or 3 for the named field; any other kind makes the run fail with 220004 and gives 0.
    int32_t GetFieldKind(const std::string& fieldName);

    const MCVarList& GetVarList() const { return *varList; }
    bool IsWeighted() const { return weighted; }
    int32_t GetWeightIndex() const { return weightIndex; }
    int32_t GetCaseIdIndex() const { return caseIdIndex; }
    bool IsAnalysisByAnalysis() const { return analysisByAnalysis; }
    double GetSigLevel() const { return sigLevel; }
    double GetConfidenceLevel() const { return confidenceLevel; }
    double GetKsSimCILevel() const { return ksSimCILevel; }

    // The workers as they stand after Execute (for inspection).
    const NPARTestWorker* GetDefaultWorker() const { return defaultWorker.get(); }
    const std::vector<std::unique_ptr<NPARTestWorker>>& GetWorkers() const { return workers; }
    const UnivariateStore* GetUnivariateStore() const { return univariateStore.get(); }

    void Clear();

private:
    void ReadGlobalKeys();
    MCStatus ReadData();
    MCStatus PrepareStore();
    MCStatus BuildTests();
    MCStatus RunAllWorkers();
    std::vector<const XMLElement*> GatherResults() const;

    MCSettings* settings;
    ProgressListener* progressListener = nullptr;
    MCVarList* varList;
    std::unique_ptr<UnivariateStore> univariateStore;
    MultiPassRecordIter* source = nullptr;
    NParMemoIterator memoIterator;
    std::unique_ptr<SortCache> sortCache;
    bool executed = false;
    MCQueryCancel* queryCancel = nullptr;
    bool cancelled = false;
    std::vector<MCStatus> warnings;
    MCStatus status;
    std::unique_ptr<NPARTestWorker> defaultWorker;
    std::vector<std::unique_ptr<NPARTestWorker>> workers;
    std::unique_ptr<InitialDataReader> reader;
    int32_t caseIdIndex = -1;
    int32_t weightIndex = -1;
    bool weighted = false;
    bool analysisByAnalysis = true;
    bool feedsRuns = true;
    double sigLevel = option_defaults::kSigLevel;
    double ksSimCILevel = option_defaults::kKsSimCILevel;
    double confidenceLevel = option_defaults::kConfidenceLevel;
    std::vector<int32_t> fieldIndices;
};
