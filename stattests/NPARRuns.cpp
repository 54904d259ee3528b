#include "stattests/NPARRuns.h"

#include <algorithm>

#include "data/FieldMissing.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"

namespace {

constexpr int32_t kCutPointMissing = 220110;
constexpr int32_t kOneGroupEmpty = 220112;
constexpr int32_t kModeCutPoint = 1;  // a cut point on a continuous field
constexpr int32_t kModeCategories = 2;
constexpr int32_t kGroupAbove = 1;  // at or above the cut point, or not listed
constexpr int32_t kGroupBelow = 2;  // below the cut point, or listed

std::string JoinValues(const std::vector<double>& values, std::size_t extraMinusOnes = 0)
{
    result_tables::RowText row;
    for (double value : values) row.AddDouble(value);
    for (std::size_t i = 0; i < extraMinusOnes; ++i) row.AddDouble(-1.0);
    return row.Text();
}

}  // namespace

NPARRuns::NPARRuns(std::unique_ptr<MCSettings> settings_) : NPARTest(std::move(settings_)) {}

MCStatus NPARRuns::Initialize()
{
    const bool hasField = settings->GetSettingValByName("variableIndex", variableIndex);
    // A test whose builder already failed only reports that failure (naming its field).
    if (Failed()) return status;
    settings->GetSettingValByName("sigLevel", sigLevel);
    if (!hasField || variableIndex < 0) {
        AddError(test_codes::kBadSetting);
        return status;
    }
    int32_t measureLevel = 0;
    settings->GetSettingValByName("measureLevel", measureLevel);
    if (measureLevel == 1) {
        ReadContinuousCutPoint();
    } else {
        ReadCategoricalGroups();
    }
    settings->GetSettingValByName("group2List", secondGroupValues);
    settings->GetSettingValByName("GivenCategoryListInvalid", invalidCategories);
    if (Failed()) return status;
    weighted = settings->GetSettingValByName("weightVariableIndex", weightIndex);
    cutWithoutWeights = mode == kModeCutPoint && !MCMV::IsMissing(cutPoint) && !weighted;
    lastGroup = 0;
    runCount = countAbove = countBelow = 0;
    passesRemaining = 1;
    return status;
}

void NPARRuns::ReadContinuousCutPoint()
{
    mode = kModeCutPoint;
    std::string source;
    if (!settings->GetSettingValByName("dataCutPoint", source)) return;
    if (source == "cutPointMedian" || source == "cutPointMean") {
        if (univariateResults == nullptr) return;
        cutPoint = source == "cutPointMedian" ? univariateResults->GetMedian(variableIndex)
                                              : univariateResults->GetMean(variableIndex);
    } else if (!settings->GetSettingValByName("givenCutPoint", cutPoint)) {
        AddError(kCutPointMissing);
    }
}

void NPARRuns::ReadCategoricalGroups()
{
    mode = kModeCategories;
    std::string source;
    settings->GetSettingValByName("dataCutPoint", source);
    if (source == "mode") return SplitAtModalCategory();
    settings->GetSettingValByName("givenCategoryList", firstGroupValues);
}

// The modal category (the first of the largest counts) forms one group and every other category
// the other, reported like a given list. The cut point stays unset: an index is no value to cut at.
void NPARRuns::SplitAtModalCategory()
{
    CategoryCounts counts;
    if (univariateResults == nullptr || !univariateResults->GetCategoryCounts(variableIndex, counts) ||
        counts.empty()) {
        return;  // no groups: every record falls in one group and the pass reports it
    }
    auto modal = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->second > modal->second) modal = it;
    }
    firstGroupValues = {static_cast<double>(modal->first)};
    for (const auto& [code, count] : counts) {
        if (code != modal->first) secondGroupValues.push_back(code);
    }
}

MCStatus NPARRuns::ProcessRecord(const Record* record)
{
    if (Failed() || record == nullptr) return status;
    const double value = (*record)[static_cast<std::size_t>(variableIndex)];
    if (!cutWithoutWeights) {
        AddRecord(*record, value);
        return status;
    }
    // Records come in file order, so neither the side of the cut nor a change of side follows a
    // pattern: counted without a branch on them.
    const bool below = value < cutPoint;
    countBelow += below ? 1 : 0;
    countAbove += below ? 0 : 1;
    const int32_t group = below ? kGroupBelow : kGroupAbove;
    runCount += group != lastGroup ? 1 : 0;
    lastGroup = group;
    return status;
}

// A cut point without weights a run at a time, the counts in locals; it cannot fail.
MCStatus NPARRuns::ProcessRun(const RecordRun& run)
{
    if (Failed() || !cutWithoutWeights)
        return EachRow(run, [this](const Record* record) { return NPARRuns::ProcessRecord(record); });
    int64_t below = 0;
    int64_t runs = 0;
    int32_t last = lastGroup;
    const double* x = run.rows + static_cast<std::size_t>(variableIndex);
    for (std::size_t i = 0; i < run.count; ++i, x += run.width) {
        const bool isBelow = *x < cutPoint;
        below += isBelow ? 1 : 0;
        const int32_t group = isBelow ? kGroupBelow : kGroupAbove;
        runs += group != last ? 1 : 0;
        last = group;
    }
    countBelow += below;
    countAbove += static_cast<int64_t>(run.count) - below;
    runCount += runs;
    lastGroup = last;
    return status;
}

void NPARRuns::AddRecord(const Record& record, double value)
{
    const int64_t weight = weighted ? TruncatedWeight(record[static_cast<std::size_t>(weightIndex)]) : 1;
    LearnGroupsFromData(value);
    const int32_t group = Classify(value);
    (group == kGroupBelow ? countBelow : countAbove) += weight;
    // A weighted record counts its cases but is one element of the sequence.
    if (group != lastGroup) {
        ++runCount;
        lastGroup = group;
    }
}

// Without a cut point or given lists, the first value seen and the first different one define
// the two groups.
void NPARRuns::LearnGroupsFromData(double value)
{
    if (!MCMV::IsMissing(cutPoint)) return;
    if (firstGroupValues.empty()) firstGroupValues.push_back(value);
    if (value != firstGroupValues.front() && secondGroupValues.empty()) secondGroupValues.push_back(value);
}

int32_t NPARRuns::Classify(double value) const
{
    if (mode == kModeCutPoint) return value < cutPoint ? kGroupBelow : kGroupAbove;
    const bool listed = std::find(firstGroupValues.begin(), firstGroupValues.end(), value) != firstGroupValues.end();
    return listed ? kGroupBelow : kGroupAbove;
}

MCStatus NPARRuns::EndPass()
{
    if (!Failed()) {
        if (countAbove < 1 || countBelow < 1) {
            AddError(kOneGroupEmpty);
        } else {
            outcome = runs::TestRuns(countAbove, countBelow, runCount);
            computed = true;
        }
    }
    passesRemaining = 0;
    return status;
}

void NPARRuns::AppendVariableIndices(std::vector<int64_t>& indices) { indices.push_back(variableIndex); }

std::unique_ptr<XMLElement> NPARRuns::CreateResult()
{
    auto algorithm = CreateTestElement("ORuns", result_kind::kOneSample, sigLevel, outcome.significance);
    AddConditionTable(*algorithm);
    AddInvalidCategoriesTable(*algorithm);
    AddMessageTable(*algorithm);
    if (Failed() || !computed) return algorithm;
    AddStatisticsTables(*algorithm);
    return algorithm;
}

void NPARRuns::AddConditionTable(XMLElement& algorithm) const
{
    const std::string field = std::to_string(variableIndex);
    if (!MCMV::IsMissing(cutPoint)) {
        AddCondition(algorithm, "ACutPointIsSpecified_O_Runs_2", {field, result_tables::FormatDouble(cutPoint)});
        return;
    }
    const char* key = firstGroupValues.empty() ? "ABinaryTestVariableIsSpecified_O_Runs_3"
                                               : "CategoryListsAreSpecified_O_Runs_3";
    AddCondition(algorithm, key,
                 {field, JoinValues(firstGroupValues, invalidCategories.size()), JoinValues(secondGroupValues)});
}

void NPARRuns::AddInvalidCategoriesTable(XMLElement& algorithm) const
{
    if (invalidCategories.empty()) return;
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "ValsNotInTheCategoreis");
    for (std::size_t i = 0; i < invalidCategories.size(); ++i) {
        result_tables::AddAttribute(*table, std::to_string(i), invalidCategories[i]);
    }
}

void NPARRuns::AddStatisticsTables(XMLElement& algorithm) const
{
    XMLElement* parameters = result_tables::AddStructuredTable(algorithm, "RunsParameters");
    result_tables::AddDoubleAttribute(*parameters, "Mean", outcome.expected);
    result_tables::AddDoubleAttribute(*parameters, "StdDev", outcome.standardDeviation);
    result_tables::AddIntegerAttribute(*parameters, "ObservedRunNumber", runCount);
    XMLElement* statistics = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*statistics, "TotalN", countAbove + countBelow);
    result_tables::AddIntegerAttribute(*statistics, "TestStatistic", runCount);
    result_tables::AddDoubleAttribute(*statistics, "StandardError", outcome.standardDeviation);
    result_tables::AddDoubleAttribute(*statistics, "StandardTestStatistic", outcome.z);
    result_tables::AddDoubleAttribute(*statistics, "AsymptoticSig2Tailed", outcome.significance);
}
