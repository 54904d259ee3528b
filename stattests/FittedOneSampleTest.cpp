#include "stattests/FittedOneSampleTest.h"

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

MCStatus FittedOneSampleTest::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    const int64_t weight = weightIndex >= 0 ? TruncatedWeight(r[static_cast<std::size_t>(weightIndex)]) : 1;
    const double value = r[static_cast<std::size_t>(variableIndex)];
    if (!Accepts(value)) {
        if (cycle == 0)
            Exclude(value, weight);
        return status;
    }
    if (cycle == 0) {
        totalN += weight;
        Count(value, weight);
        params.AddRecord(record);
    } else {
        // Records arrive in ascending order; each group of equal values is evaluated as it closes.
        groups.Add(value, weight, [this](double v, int64_t c, int64_t g) { AddGroup(v, c, g); });
    }
    return status;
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
