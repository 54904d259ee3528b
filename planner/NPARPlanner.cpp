/*
 * Runs the analysis in a fixed order inside Execute. It reads the global keys, copies every field
 * of the host's records into memory, builds the sort cache, univariate store and default worker
 * over that copy, lets the builders turn each nested-list setting into tests, computes statistics,
 * then runs the workers. Builders call back into AddTest, AddDefaultTest and the Request methods,
 * and GetFieldKind can set the status that BuildTests returns. WriteResults needs a run that ended
 * without error.
 */
#include "planner/NPARPlanner.h"

#include <new>

#include "data/DescriptiveTypes.h"
#include "output/ResultWriter.h"
#include "planner/Builders.h"
#include "planner/CancelCheck.h"
#include "planner/NPARWarning.h"
#include "planner/RunWorkers.h"

using namespace planner_codes;

// Only pointers are kept, so the settings and variable list must outlive the planner.
NPARPlanner::NPARPlanner(MCSettings& settings_, MCVarList& varList_) : settings(&settings_), varList(&varList_) {}

NPARPlanner::~NPARPlanner() { Clear(); }

// A null listener is ignored, leaving any earlier one in place.
void NPARPlanner::SetProgressListener(ProgressListener* listener) {
    if (listener != nullptr) progressListener = listener;
}

void NPARPlanner::SetQueryCancel(MCQueryCancel* cancel) {
    if (cancel != nullptr) queryCancel = cancel;
}

// Each call makes a new CancelCheck. A positive answer is written to cancelled, so later polls
// return true without asking the host.
bool NPARPlanner::PollCancel() {
    return CancelCheck(cancelled, queryCancel)();
}

std::string NPARPlanner::GetDescription() {
    return "npar nonparametric hypothesis tests. Copyright (C) the npar authors.";
}

void NPARPlanner::Clear() {
    univariateStore.reset();
    defaultWorker.reset();
    workers.clear();
    status = MCStatus();
}

void NPARPlanner::ReadGlobalKeys() {
    std::string treatment;
    // "analysis" selects analysis by analysis and any other value selects listwise deletion. An
    // absent key, like each key here, keeps its default.
    if (settings->GetSettingValByName("missingTreatment", treatment)) analysisByAnalysis = treatment == "analysis";
    settings->GetSettingValByName("sigLevel", sigLevel);
    settings->GetSettingValByName("confidenceLevel", confidenceLevel);
    settings->GetSettingValByName("ksSimCILevel", ksSimCILevel);
    std::string caseIdName;
    if (settings->GetSettingValByName("caseIDVariableName", caseIdName)) caseIdIndex = varList->FindVariable(caseIdName);
}

MCStatus NPARPlanner::ReadData() {
    fieldIndices.clear();
    for (int32_t i = 0; i < varList->Size(); ++i) fieldIndices.push_back(i);
    // The reader is asked to drop records listwise exactly when analysis by analysis is off.
    // nothrow turns a failed allocation into kNoMemory.
    reader.reset(new (std::nothrow) InitialDataReader(source, !analysisByAnalysis, &fieldIndices, varList));
    if (!reader) return MCStatus::Error(kNoMemory);
    return reader->Read();
}

MCStatus NPARPlanner::PrepareStore() {
    // The sort cache, the store and the workers all read records through memoIterator, so it must
    // point at the reader first.
    memoIterator.SetStore(reader.get());
    sortCache.reset(new (std::nothrow) SortCache(&memoIterator, static_cast<int32_t>(reader->GetWidth())));
    if (!sortCache) return MCStatus::Error(kNoMemory);
    univariateStore.reset(new (std::nothrow) UnivariateStore(&memoIterator, varList));
    if (!univariateStore) return MCStatus::Error(kNoMemory);
    // Given at once, so that hinge requests made before the first keyed test still find it.
    univariateStore->SetSortCache(sortCache.get());
    weightIndex = varList->GetFreqWeightIndex();
    if (weightIndex != -1) {
        weighted = true;
        univariateStore->SetWeightIndex(weightIndex);
    }
    // The default worker reads the in-memory copy rather than the host's records a second time:
    // the same records in the same order (listwise deletion already applied), without the cost
    // of the host's iterator.
    defaultWorker.reset(new (std::nothrow) NPARTestWorker(-1, &memoIterator, varList, analysisByAnalysis));
    if (!defaultWorker) return MCStatus::Error(kNoMemory);
    defaultWorker->SetReadsStore(true);
    return MCStatus();
}

MCStatus NPARPlanner::BuildTests() {
    int32_t requests = 0;
    for (std::size_t i = 0; i < settings->Size(); ++i) {
        const MCSetting& entry = settings->GetSettingAt(i);
        const MCSettings* nested = entry.GetListValue();
        if (nested == nullptr) continue;
        // Every nested-list entry counts as a request, even one with no builder, so kNoTests comes
        // only when no entry is a list. Otherwise the status the builders may have set, such as
        // GetFieldKind's 220004, is returned.
        ++requests;
        if (const BuilderEntry* builder = FindBuilder(entry.GetName())) {
            builder->builder(*this, *nested, builder->distribution);
        }
    }
    return requests == 0 ? MCStatus::Error(kNoTests) : status;
}

MCStatus NPARPlanner::RunAllWorkers() {
    std::vector<NPARTestWorker*> toRun;
    // The default worker runs only when a test reached it; each keyed worker was created holding
    // one.
    if (defaultWorker->TestCount() > 0) toRun.push_back(defaultWorker.get());
    for (auto& worker : workers) toRun.push_back(worker.get());
    for (NPARTestWorker* worker : toRun) {
        worker->SetUnivariateResults(std::make_unique<UnivariateResults>(univariateStore.get()));
        worker->SetFeedsRuns(feedsRuns);
    }
    CancelCheck check(cancelled, queryCancel);
    return RunWorkers(toRun, progressListener, check);
}

MCStatus NPARPlanner::Execute(MultiPassRecordIter& source_, int64_t) {
    Clear();
    source = &source_;
    executed = false;
    // The list is process-wide, so the previous run's warnings are cleared first.
    NPARWarning::Instance().List().clear();
    try {
        ReadGlobalKeys();
        status = ReadData();
        if (status.IsOK()) status = PrepareStore();
        if (status.IsOK()) status = BuildTests();
        // Each key is sorted when first read in order (hinges, a keyed worker), not here: a key
        // registered only for its statistics then costs no sort.
        if (!status.IsError()) univariateStore->Run();
        // A sort that failed while the store ran stops the run, even though Run reported no error.
        if (sortCache && sortCache->Failed()) status = MCStatus::Error(kStopRun);
        if (!status.IsError()) status = RunAllWorkers();
    } catch (const std::bad_alloc&) {
        status = MCStatus::Error(kNoMemory);
    } catch (...) {
        status = MCStatus::Error(kStopRun);
    }
    executed = !status.IsError();
    // The in-memory records and sorted views live only for the run; nothing may reach them later.
    if (univariateStore) univariateStore->SetSortCache(nullptr);
    // The store itself is kept, so WriteResults can still read its statistics.
    for (auto& worker : workers) worker->SetSortCache(nullptr);
    memoIterator.SetStore(nullptr);
    sortCache.reset();
    reader.reset();
    return status;
}

void NPARPlanner::RegisterSortKey(int32_t field) {
    if (sortCache) sortCache->AddKey(field);
}

void NPARPlanner::AddTest(std::unique_ptr<NPARTest> test, int32_t sortKey, MCStatus builderStatus) {
    // Example: tests with keys 3, 5 and 3 give two workers, and the one for key 3 holds two tests.
    // A failed builder's worker keeps the -1 it was constructed with.
    for (auto& worker : workers) {
        if (worker->GetSortKey() == sortKey) {
            worker->AddTest(std::move(test));
            return;
        }
    }
    auto worker = std::make_unique<NPARTestWorker>(-1, &memoIterator, varList, analysisByAnalysis);
    worker->SetReadsStore(true);
    if (!builderStatus.IsError()) {
        worker->SetSortKey(sortKey);
        RegisterSortKey(sortKey);
    }
    // Every new worker gets the cache, but CycleSource uses a sorted view only when the key is
    // within the cache's field range.
    worker->SetSortCache(sortCache.get());
    worker->AddTest(std::move(test));
    workers.push_back(std::move(worker));
}

void NPARPlanner::AddDefaultTest(std::unique_ptr<NPARTest> test) { defaultWorker->AddTest(std::move(test)); }

// A sort is registered only by what reads the sorted view (keyed tests, hinges), so a field that
// only the default worker reads is never sorted.
void NPARPlanner::RequestFieldStatistics(int32_t field) {
    for (int32_t code : {kStatIntervals, kStatMinimum, kStatMaximum, kStatMoments, kStatMeanStdDev}) {
        univariateStore->Request(field, code);
    }
}

bool NPARPlanner::RequestStatistic(int32_t field, int32_t code) { return univariateStore->Request(field, code); }

int32_t NPARPlanner::GetFieldKind(const std::string& fieldName) {
    const IMCVariable* variable = varList->GetVariable(fieldName);
    // A missing field reads as kind 0. The error goes into the run status while the builder gets 0
    // back.
    const int32_t kind = variable != nullptr ? variable->GetKind() : 0;
    if (kind == kKindContinuous || kind == kKindNumericCategorical || kind == kKindStringCategorical) return kind;
    status = MCStatus::Error(kBadFieldKind);
    return 0;
}

std::vector<const XMLElement*> NPARPlanner::GatherResults() const {
    std::vector<const XMLElement*> results;
    if (defaultWorker) {
        // The default worker's results come first, then those of the keyed workers in creation
        // order.
        for (const auto& result : defaultWorker->GetResults()) results.push_back(result.get());
    }
    for (const auto& worker : workers) {
        for (const auto& result : worker->GetResults()) results.push_back(result.get());
    }
    return results;
}

MCStatus NPARPlanner::WriteResults(std::ostream& out, const HostInformation* header) {
    if (!executed) return MCStatus::Error(kNotExecuted);
    int32_t modelId = 0;
    settings->GetSettingValByName("NParStatXMLModelID", modelId);
    UnivariateResults results(univariateStore.get());
    DocumentSettings document{analysisByAnalysis, sigLevel, ksSimCILevel, confidenceLevel, weightIndex, caseIdIndex};
    ResultWriter writer(*varList, results, GatherResults(), document);
    // Only allocation failure becomes a status; any other exception leaves the method.
    try {
        return writer.Write(out, modelId, header);
    } catch (const std::bad_alloc&) {
        return MCStatus::Error(kNoMemory);
    }
}
