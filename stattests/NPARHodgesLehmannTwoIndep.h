// Hodges-Lehmann estimate of the shift between two groups of records: the median of all
// differences between a value of the first group and a value of the second, with an asymptotic
// confidence interval read off the ordered differences at ranks from the normal approximation of
// the Mann-Whitney statistic. One pass over the records sorted by the test field; the differences
// are selected, never formed, so memory stays proportional to the records.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "stattests/ShiftDifferences.h"
#include "stattests/TieRule.h"
#include "stattests/TwoSampleTest.h"

class NPARHodgesLehmannTwoIndep : public TwoSampleTest {
public:
    explicit NPARHodgesLehmannTwoIndep(std::unique_ptr<MCSettings> settings);

    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetEstimate() const { return estimate; }
    double GetLower() const { return lower; }
    double GetUpper() const { return upper; }
    double GetStandardError() const { return standardError; }

private:
    bool ChooseGroups();
    // Room for each group's values: its number of records, when the records count one each.
    void ReserveLists();
    // Room in both lists for this many more records.
    void MakeRoom(std::size_t records);
    void CloseTieBlock();
    void Compute();

    double confidenceLevel = 0.95;
    // Distinct values of each group with their summed weights, ascending.
    ShiftDifferences::Group values[2];
    std::size_t used[2] = {0, 0};  // the lists' entries filled; the rest is room
    int64_t n[2] = {0, 0};
    // The open block of tied values across both groups, and the tie term sum(t^3 - t).
    tie_rule::GroupOpener block;
    int64_t blockSize = 0;
    double tieTerm = 0.0;
    double estimate = 0.0;
    double standardError = 0.0;
    double lower = 0.0;
    double upper = 0.0;
};
