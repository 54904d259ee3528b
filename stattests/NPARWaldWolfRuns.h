// Wald-Wolfowitz runs test: whether two groups of records come from the same distribution of a
// continuous field, by the number of runs of one group in the pooled ascending order; few runs
// mean separated groups. Cases tied across the groups may be ordered either way, so the fewest
// and the most possible runs are both tested (one-sided, lower tail; exact for at most 30 cases).
// Two passes over the records sorted by the test field: runs, then each group's distribution.
#pragma once

#include <cstdint>
#include <memory>

#include "stattests/RunBounds.h"
#include "stattests/TwoSampleTest.h"

struct RunCountTest {
    int64_t runs = 0;
    double standardError = 0.0;
    double z = 0.0;
    double asymptoticSig = 1.0;
    double exactSig = 1.0;
};

class NPARWaldWolfRuns : public TwoSampleTest {
public:
    explicit NPARWaldWolfRuns(std::unique_ptr<MCSettings> settings);

    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override { return !Failed() && passNumber == 1; }
    MCStatus EndPass() override;
    std::unique_ptr<XMLElement> CreateResult() override;

    const RunCountTest& GetMinimum() const { return minimum; }
    const RunCountTest& GetMaximum() const { return maximum; }

private:
    bool ReadSettings();
    void CloseBlock();
    bool TestRunCount(RunCountTest& test) const;
    void AddRunTable(XMLElement& parent, const char* name, const RunCountTest& test) const;

    bool listsGiven = false;
    int64_t n[2] = {0, 0};
    RunBounds bounds;
    bool blockOpen = false;
    double blockValue = 0.0;
    int64_t blockCounts[2] = {0, 0};
    int64_t mixedBlocks = 0;
    int64_t mixedCases = 0;
    RunCountTest minimum;
    RunCountTest maximum;
};
