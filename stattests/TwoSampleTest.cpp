/*
 * Holds the field reading and per-group value distributions shared by the two-sample tests.
 * ReadFieldSettings fills the weight, test and grouping indexes and the significance level.
 * StartIntervals creates one GroupIntervals per group before a pass, and TakeGroup feeds each
 * record to its group's distribution. EndIntervalPass closes both distributions, and
 * AddIntervalGroupTables writes each group's table with its interval list. A distribution that was
 * never created is skipped when fed or closed, and is written as an empty interval table.
 */
#include "stattests/TwoSampleTest.h"

#include <utility>

#include "data/FieldMissing.h"
#include "output/ResultTables.h"

TwoSampleTest::TwoSampleTest(std::unique_ptr<MCSettings> settings_) : NPARTest(std::move(settings_)) {}

void TwoSampleTest::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(variableIndex);
    indices.push_back(groupIndex);
}

bool TwoSampleTest::ReadFieldSettings()
{
    // Without a weight setting the index is -1, so WeightOf gives every record weight 1.
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("sigLevel", sigLevel);
    // The && chain stops at the first missing setting, so a missing "variableIndex" leaves
    // groupIndex unread at its previous value; negative indexes count as missing too.
    const bool hasFields = settings->GetSettingValByName("variableIndex", variableIndex) &&
                           settings->GetSettingValByName("groupVariableIndex", groupIndex) && variableIndex >= 0 &&
                           groupIndex >= 0;
    // A test whose builder failed reports that failure alone, naming whichever fields it has.
    if (!hasFields && !Failed())
        AddError(test_codes::kBadSetting);
    // False whenever the test has failed, even with both fields present, so callers stop before
    // any pass.
    return hasFields && !Failed();
}

bool TwoSampleTest::FailedAlready()
{
    if (!Failed())
        return false;
    // Read only so the failed result still names its fields; the outcome does not matter once the
    // test has failed.
    ReadFieldSettings();
    return true;
}

void TwoSampleTest::StartIntervals()
{
    for (auto& group : intervals)
        group = std::make_unique<GroupIntervals>(variableIndex, weightIndex);
}

void TwoSampleTest::AddToIntervals(int32_t group, const Record& record)
{
    // Group 2 (neither group), a negative group and a distribution not yet started are all
    // ignored, so records may arrive before StartIntervals.
    if (group >= 0 && group < 2 && intervals[static_cast<std::size_t>(group)])
        intervals[static_cast<std::size_t>(group)]->Add(record);
}

int32_t TwoSampleTest::TakeGroup(const Record& record)
{
    const int32_t group = groups.GroupOf(GroupValueOf(record));
    // Records of neither group are only counted by the caller, never entered into a distribution.
    if (group <= 1)
        AddToIntervals(group, record);
    return group;
}

void TwoSampleTest::EndIntervalPass()
{
    for (auto& group : intervals) {
        if (group)
            group->EndPass();
    }
}

void TwoSampleTest::AddIntervalGroupTables(XMLElement& algorithm, const std::array<std::string, 2>& groupIndexText,
                                           const std::array<double, 2>& n,
                                           const std::array<std::vector<std::pair<std::string, double>>, 2>& extra) const
{
    for (std::size_t i = 0; i < 2; ++i) {
        XMLElement* table = AddGroupTable(algorithm, static_cast<int32_t>(i), groupIndexText[i], n[i]);
        for (const auto& [name, value] : extra[i])
            result_tables::AddDoubleAttribute(*table, name, value);
        // A group whose distribution was never started still gets an Interval table, an empty one,
        // so both group tables have the same shape.
        result_tables::AddIntervalTable(*table, intervals[i] ? intervals[i]->Intervals() : IntervalList{});
    }
}
