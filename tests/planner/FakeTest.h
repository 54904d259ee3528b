// A test that records how the worker drives it and fails or asks for reruns on demand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/ResultTables.h"
#include "stattests/NPARTest.h"

struct FakeTestScript {
    std::vector<int64_t> fields = {};  // what AppendVariableIndices reports
    int32_t initializeError = 0;   // error code returned by Initialize
    int32_t recordError = 0;       // error code returned by ProcessRecord ...
    int64_t recordErrorAt = -1;    // ... at this record of the pass (0-based)
    int32_t reruns = 0;            // cycles asked for after the first
    uint32_t passes = 1;           // passesRemaining after Initialize
    std::function<void(int64_t)> onRecord = {};  // called with each record's number in the pass
};

struct FakeTestLog {
    int initializes = 0;
    int endPasses = 0;
    int results = 0;
    std::vector<std::vector<double>> firstValuesPerCycle;  // value of field 0 of each record seen
    std::vector<std::size_t> runSizes;                     // records of each run handed over whole
};

class FakeTest : public NPARTest {
public:
    FakeTest(FakeTestScript script, FakeTestLog& log)
        : NPARTest(std::make_unique<MCSettings>()), script_(std::move(script)), log_(log) {}

    void SetUnivariateResults(UnivariateResults*) override {}
    MCStatus Initialize() override {
        ++log_.initializes;
        log_.firstValuesPerCycle.emplace_back();
        seen_ = 0;
        if (script_.initializeError != 0) AddError(script_.initializeError);
        if (!Failed()) passesRemaining = script_.passes;
        return status;
    }
    MCStatus ProcessRecord(const Record* record) override {
        log_.firstValuesPerCycle.back().push_back((*record)[0]);
        if (script_.onRecord) script_.onRecord(seen_);
        if (seen_++ == script_.recordErrorAt) AddError(script_.recordError);
        return status;
    }
    MCStatus ProcessRun(const RecordRun& run) override {
        log_.runSizes.push_back(run.count);
        return NPARTest::ProcessRun(run);
    }
    bool TakeRerunRequest() override { return !Failed() && script_.reruns-- > 0; }
    MCStatus EndPass() override {
        ++log_.endPasses;
        passesRemaining = passesRemaining > 0 ? passesRemaining - 1 : 0;
        return status;
    }
    void AppendVariableIndices(std::vector<int64_t>& indices) override {
        indices.insert(indices.end(), script_.fields.begin(), script_.fields.end());
    }
    std::unique_ptr<XMLElement> CreateResult() override {
        ++log_.results;
        auto element = CreateTestElement("Fake", result_kind::kOneSample, 0.05, 0.5);
        AddCondition(*element, "FakeKey", {"0"});
        AddMessageTable(*element);
        return element;
    }

private:
    FakeTestScript script_;
    FakeTestLog& log_;
    int64_t seen_ = 0;
};
