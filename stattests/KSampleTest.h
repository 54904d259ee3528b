// Shared state of the tests on k groups of records (Kruskal-Wallis, median, Jonckheere-Terpstra):
// the test, grouping and weight fields, the significance level, the groups and the request for
// follow-up comparisons.
#pragma once

#include <cstdint>
#include <memory>

#include "stattests/ComparisonRequest.h"
#include "stattests/KSampleGroups.h"
#include "stattests/NPARTest.h"

class KSampleTest : public NPARTest {
protected:
    explicit KSampleTest(std::unique_ptr<MCSettings> settings) : NPARTest(std::move(settings)) {}

    // "variableIndex", "groupVariableIndex", "weightVariableIndex", "sigLevel" and the groups;
    // false (with error 220201) when a field index or the groups are missing.
    bool ReadFieldSettings();

    double ValueOf(const Record& record) const { return record[static_cast<std::size_t>(variableIndex)]; }
    // The record's group slot, -1 outside the test's groups.
    int64_t SlotOf(const Record& record) const { return groups.SlotOf(record[static_cast<std::size_t>(groupIndex)]); }
    // The weight as given (1 without a weight field), and as a count.
    double RawWeightOf(const Record& record) const
    {
        return weightIndex >= 0 ? record[static_cast<std::size_t>(weightIndex)] : 1.0;
    }
    int64_t WeightOf(const Record& record) const;

    int32_t weightIndex = -1;
    int32_t variableIndex = -1;
    int32_t groupIndex = -1;
    double sigLevel = 0.05;
    KSampleGroups groups;
    ComparisonRequest request;
};
