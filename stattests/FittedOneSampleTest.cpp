#include "stattests/FittedOneSampleTest.h"

#include <algorithm>
#include <utility>

#include "data/FieldMissing.h"

FittedOneSampleTest::FittedOneSampleTest(std::unique_ptr<MCSettings> settings_)
    : NPARTest(std::move(settings_))
{
}

void FittedOneSampleTest::ReadFieldSettings()
{
    if (!settings->GetSettingValByName("variableIndex", variableIndex))
        AddError(test_codes::kBadSetting);
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("sigLevel", sigLevel);
    field = static_cast<std::size_t>(variableIndex);
    weightField = static_cast<std::size_t>(std::max(weightIndex, 0));
}

MCStatus FittedOneSampleTest::Initialize()
{
    if (Failed())
        return status;
    if (cycle == 0) {
        ReadFieldSettings();
        ReadSettings();
        if (!Failed())
            PrepareFirstCycle();
        plain = weightIndex < 0 && !RefusesValues() && !CountsValues();
        if (!Failed())
            passesRemaining = 2;
        return status;
    }
    params.TakeEstimates();
    if (!params.Representable()) {
        AddError(test_codes::kCannotCompute);
        return status;
    }
    PrepareSecondCycle();
    ResetStatistic();
    groups.Reset(totalN);
    if (!Failed())
        passesRemaining = 1;
    return status;
}

void FittedOneSampleTest::Exclude(double, int64_t w)
{
    ++excludedRecords;
    excludedWeight += w;
}

// Records without a weight, of a distribution that takes every value, are the usual case: their
// path only counts, extends the open group of equal values or follows the range, and leaves
// the rest (closing a group, the general case) to functions apart, so that it saves no registers.
MCStatus FittedOneSampleTest::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    if (!plain) {
        AddRecord(record);
        return status;
    }
    const double value = (*record)[field];
    if (cycle == 0) {
        ++totalN;
        params.AddRecord(record);
    } else if (!groups.Extends(value, 1)) {
        StartGroup(value, 1);
    }
    return status;
}

// The plain path a run at a time: nothing in it can fail, so the run is seen whole.
MCStatus FittedOneSampleTest::ProcessRun(const RecordRun& run)
{
    if (Failed() || !plain)
        return NPARTest::ProcessRun(run);
    if (cycle == 0) {
        totalN += static_cast<int64_t>(run.count);
        params.AddRun(run);
        return status;
    }
    groups.AddUnitWeights(run.rows + field, run.width, run.count,
                          [this](double v, int64_t c, int64_t g) { AddGroup(v, c, g); });
    return status;
}

void FittedOneSampleTest::StartGroup(double value, int64_t weight)
{
    // Records arrive in ascending order; each group of equal values is evaluated as it closes.
    groups.Add(value, weight, [this](double v, int64_t c, int64_t g) { AddGroup(v, c, g); });
}

void FittedOneSampleTest::AddRecord(const Record* record)
{
    const double* row = record->Data();
    const int64_t weight = weightIndex >= 0 ? TruncatedWeight(row[weightField]) : 1;
    const double value = row[field];
    if (!Accepts(value)) {
        if (cycle == 0)
            Exclude(value, weight);
        return;
    }
    if (cycle != 0) {
        StartGroup(value, weight);
        return;
    }
    totalN += weight;
    Count(value, weight);
    params.AddRecord(record);
}

bool FittedOneSampleTest::TakeRerunRequest()
{
    return cycle++ == 0;
}

MCStatus FittedOneSampleTest::EndPass()
{
    if (Failed())
        return status;
    if (cycle == 0) {
        params.EndPass();
        if (totalN > 0)
            passesRemaining = 1;
        else
            AddError(NoValidCasesCode());
        return status;
    }
    groups.Finish([this](double v, int64_t c, int64_t g) { AddGroup(v, c, g); });
    ComputeSignificance();
    passesRemaining = 0;
    return status;
}

void FittedOneSampleTest::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(variableIndex);
}
