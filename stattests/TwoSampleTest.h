// Shared state of the tests that compare a continuous field between two groups of records: the
// test, grouping and weight fields, the significance level, and each group's value distribution
// (the "Interval" table), which takes one pass for the range and another for the intervals.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/FieldMissing.h"
#include "stattests/GroupIntervals.h"
#include "stattests/NPARTest.h"
#include "stattests/TwoGroupCodes.h"

class TwoSampleTest : public NPARTest {
public:
    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    // The test field, then the grouping field.
    void AppendVariableIndices(std::vector<int64_t>& indices) override;

protected:
    explicit TwoSampleTest(std::unique_ptr<MCSettings> settings);

    // "variableIndex", "groupVariableIndex", "weightVariableIndex" and "sigLevel"; false when a
    // field index is missing (error 220201) or the test failed already.
    bool ReadFieldSettings();
    // True when the test failed already (in its builder, or an earlier pass); the field indexes
    // are read all the same, so that the result still names the fields.
    bool FailedAlready();

    // The record's truncated weight, 1 without a weight field; of a row read in place too.
    int64_t WeightOf(const double* row) const
    {
        return weightIndex >= 0 ? TruncatedWeight(row[static_cast<std::size_t>(weightIndex)]) : 1;
    }
    int64_t WeightOf(const Record& record) const { return WeightOf(record.Data()); }
    double ValueOf(const Record& record) const { return record[static_cast<std::size_t>(variableIndex)]; }
    double GroupValueOf(const Record& record) const { return record[static_cast<std::size_t>(groupIndex)]; }

    // The group distributions: created before the first of their two passes, fed with each
    // group's records, and closed at the end of each pass.
    void StartIntervals();
    void AddToIntervals(int32_t group, const Record& record);
    // The record's group (2: neither); a record of either group also enters its distribution.
    int32_t TakeGroup(const Record& record);
    void EndIntervalPass();
    // "Group0" and "Group1" with "GroupIndex" and "N", then `extra` attributes (name, value), then
    // the group's "Interval" table.
    void AddIntervalGroupTables(XMLElement& algorithm, const std::array<std::string, 2>& groupIndex,
                                const std::array<double, 2>& n,
                                const std::array<std::vector<std::pair<std::string, double>>, 2>& extra = {}) const;

    int32_t weightIndex = -1;
    int32_t variableIndex = -1;
    int32_t groupIndex = -1;
    double sigLevel = 0.05;
    UnivariateResults* univariateResults = nullptr;
    int32_t passNumber = 0;
    TwoGroupCodes groups;

private:
    std::array<std::unique_ptr<GroupIntervals>, 2> intervals;
};
