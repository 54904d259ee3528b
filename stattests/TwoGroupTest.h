// Base of the one-sample tests on the shares of two groups of one field: the groups come from
// TwoGroupFormation and one pass counts the cases of each.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "stattests/NPARTest.h"
#include "stattests/TwoGroupFormation.h"

class TwoGroupTest : public NPARTest {
public:
    void SetUnivariateResults(UnivariateResults* results) override;
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;

    const TwoGroupFormation& Groups() const { return groups; }

protected:
    TwoGroupTest(std::unique_ptr<MCSettings> settings, const GroupFormationCodes& codes);

    // The test's own settings; the group settings are read already.
    virtual void ReadSettings() = 0;
    // After the pass, when it counted at least one case.
    virtual void Compute() = 0;

    TwoGroupFormation groups;
    int64_t totalN = 0;

private:
    UnivariateResults* univariateResults = nullptr;
    GroupFormationCodes formationCodes;
};
