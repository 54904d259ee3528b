#include "stattests/KSampleTest.h"

#include "data/FieldMissing.h"

bool KSampleTest::ReadFieldSettings()
{
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("sigLevel", sigLevel);
    if (!settings->GetSettingValByName("variableIndex", variableIndex) ||
        !settings->GetSettingValByName("groupVariableIndex", groupIndex) || variableIndex < 0 || groupIndex < 0 ||
        !groups.Read(*settings)) {
        AddError(test_codes::kBadSetting);
        return false;
    }
    return true;
}

double KSampleTest::RawWeightOf(const Record& record) const
{
    return weightIndex >= 0 ? record[static_cast<std::size_t>(weightIndex)] : 1.0;
}

int64_t KSampleTest::WeightOf(const Record& record) const { return TruncatedWeight(RawWeightOf(record)); }
