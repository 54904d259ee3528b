/*
 * Runs a two-group test in one data pass: Initialize reads and prepares the group formation,
 * ProcessRecord and ProcessRun count records into it, and EndPass passes the totals to Compute
 * unless there are none. After a failure, records are not counted and Compute is not called.
 */
#include "stattests/TwoGroupTest.h"

#include <utility>

TwoGroupTest::TwoGroupTest(std::unique_ptr<MCSettings> settings_, const GroupFormationCodes& codes)
    : NPARTest(std::move(settings_)), formationCodes(codes)
{
}

void TwoGroupTest::SetUnivariateResults(UnivariateResults* results)
{
    // A null pointer keeps the results set before.
    if (results != nullptr) univariateResults = results;
}

MCStatus TwoGroupTest::Initialize()
{
    const bool usable = groups.ReadSettings(*settings);
    // A test whose builder already failed only reports that failure (naming its field).
    if (Failed()) return status;
    if (!usable) AddError(test_codes::kBadSetting);
    // The test's own settings are read even after a bad formation setting.
    ReadSettings();
    if (!Failed()) {
        const int32_t code = groups.Prepare(*settings, univariateResults, formationCodes);
        if (code != 0) AddError(code);
    }
    // One pass is wanted, and none after a failure.
    passesRemaining = Failed() ? 0 : 1;
    return status;
}

MCStatus TwoGroupTest::ProcessRecord(const Record* record)
{
    if (!Failed() && record != nullptr) groups.Count(*record);
    return status;
}

MCStatus TwoGroupTest::ProcessRun(const RecordRun& run)
{
    if (!Failed()) groups.CountRun(run);
    return status;
}

MCStatus TwoGroupTest::EndPass()
{
    if (!Failed()) {
        totalN = groups.Total();
        // No cases is the whole story: nothing else was attempted that could fail.
        if (totalN == 0)
            AddError(test_codes::kNoValidCases);
        else
            Compute();
    }
    passesRemaining = 0;
    return status;
}

void TwoGroupTest::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(groups.VariableIndex());
}
