/*
 * Reads the field settings shared by the k-sample tests and turns a record's weight into a count.
 */
#include "stattests/KSampleTest.h"

#include "data/FieldMissing.h"

bool KSampleTest::ReadFieldSettings()
{
    // Without a weight setting the test is unweighted, and every record then weighs 1.
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    // When "sigLevel" is absent, sigLevel keeps its current value (0.05 unless set before).
    settings->GetSettingValByName("sigLevel", sigLevel);
    if (!settings->GetSettingValByName("variableIndex", variableIndex) ||
        !settings->GetSettingValByName("groupVariableIndex", groupIndex) || variableIndex < 0 || groupIndex < 0 ||
        !groups.Read(*settings)) {
        AddError(test_codes::kBadSetting);
        return false;
    }
    return true;
}

int64_t KSampleTest::WeightOf(const Record& record) const { return TruncatedWeight(RawWeightOf(record)); }
