// Base of the one-sample goodness-of-fit tests of a continuous field. Distribution parameters not
// given are estimated in a first pass; the statistic is built in a second pass over the records
// sorted by the field's value, one group of equal values at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "stattests/DistributionParameters.h"
#include "stattests/NPARTest.h"
#include "stattests/ValueGroups.h"

class FittedOneSampleTest : public NPARTest {
public:
    void SetUnivariateResults(UnivariateResults*) override {}
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;

    int64_t GetTotalN() const { return totalN; }

protected:
    explicit FittedOneSampleTest(std::unique_ptr<MCSettings> settings);

    // The test's own settings; the field, weight and significance level are read already.
    virtual void ReadSettings() = 0;
    // Requests the estimates the first pass has to make.
    virtual void PrepareFirstCycle() = 0;
    // With the estimates in place: checks the fit and sets up the distribution function.
    virtual void PrepareSecondCycle() = 0;
    virtual void ResetStatistic() = 0;
    // Whether the distribution can produce x at all; other values are left out. RefusesValues:
    // whether it may answer false, with the settings read (otherwise the records take a path
    // that does not ask).
    virtual bool Accepts(double x) const = 0;
    virtual bool RefusesValues() const = 0;
    // Counts a value left out in the first pass.
    virtual void Exclude(double x, int64_t w);
    // Sees every value the first pass counts, where CountsValues.
    virtual void Count(double, int64_t) {}
    virtual bool CountsValues() const { return false; }
    // The error of a first pass that found no usable value.
    virtual int32_t NoValidCasesCode() const = 0;
    // One group of equal values: its value, the weighted count up to and including it, its weight.
    virtual void AddGroup(double v, int64_t c, int64_t g) = 0;
    // After the last group.
    virtual void ComputeSignificance() = 0;

    int32_t variableIndex = -1;
    int32_t weightIndex = -1;
    double sigLevel = 0.05;
    DistributionParameters params;
    // Weighted counts in 64 bits: large frequency weights must not wrap.
    int64_t totalN = 0;
    int64_t excludedRecords = 0;
    int64_t excludedWeight = 0;
    uint64_t cycle = 0;

private:
    void ReadFieldSettings();
    [[gnu::noinline]] void AddRecord(const Record* record);
    [[gnu::noinline]] void StartGroup(double value, int64_t weight);

    // The per-record work, settled once the settings are read.
    std::size_t field = 0;
    std::size_t weightField = 0;
    bool plain = false;  // no weight; every value accepted and none counted apart

    ValueGroups groups;
};
