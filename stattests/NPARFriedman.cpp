#include "stattests/NPARFriedman.h"

#include <algorithm>
#include <cmath>

#include "data/FieldMissing.h"
#include "output/ResultTables.h"
#include "stattests/MissingText.h"

namespace {

std::vector<std::string> Formatted(const std::vector<int32_t>& values)
{
    std::vector<std::string> cells;
    for (int32_t v : values)
        cells.push_back(result_tables::FormatInteger(v));
    return cells;
}

// Sorts the (value, weight) entries and sums the weights of equal values.
IntervalList DistinctValueCounts(std::vector<std::pair<double, int64_t>>& entries)
{
    std::sort(entries.begin(), entries.end());
    IntervalList counts;
    for (const auto& [value, weight] : entries) {
        if (!counts.empty() && counts.back().second == value)
            counts.back().first += weight;
        else
            counts.emplace_back(weight, value);
    }
    return counts;
}

}  // namespace

NPARFriedman::NPARFriedman(std::unique_ptr<MCSettings> settings_)
    : NPARFriedman(std::move(settings_), {"RFriedmansTwoWayByRanks", "R_FriedmansTwoWayByRanks_1", 221809,
                                          221815, 221816})
{
}

NPARFriedman::NPARFriedman(std::unique_ptr<MCSettings> settings_, const Variant& variant_)
    : NPARTest(std::move(settings_)), variant(variant_)
{
}

NPARFriedman::~NPARFriedman() = default;

void NPARFriedman::ReadSettings()
{
    settingsRead = true;
    settings->GetSettingValByName("sigLevel", sigLevel);
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("variableIndex", fieldIndices);
    std::string comparison = "none";
    settings->GetSettingValByName("typeOfMultipleComparison", comparison);
    pairwiseRequested = comparison == "pairWise";
    stepwiseRequested = comparison == "stepWise";
    if (fieldIndices.size() < 2)
        AddError(variant.tooFewFieldsCode);
}

MCStatus NPARFriedman::Initialize()
{
    if (Failed())
        return status;
    if (!settingsRead) {
        ReadSettings();
        if (Failed())
            return status;
        main.Reset(fieldIndices);
        fieldValues.assign(fieldIndices.size(), {});
        passesRemaining = stepwiseRequested ? static_cast<uint32_t>(fieldIndices.size()) : 1;
    }
    return status;
}

MCStatus NPARFriedman::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const int64_t w = weightIndex >= 0 ? TruncatedWeight((*record)[static_cast<std::size_t>(weightIndex)]) : 1;
    if (w <= 0)
        return status;
    if (phase == kMainPass) {
        main.AddCase(*record, w);
        for (std::size_t j = 0; j < fieldIndices.size(); ++j)
            fieldValues[j].emplace_back((*record)[static_cast<std::size_t>(fieldIndices[j])], w);
    }
    return status;
}

bool NPARFriedman::TakeRerunRequest()
{
    return !Failed() && stepwiseRequested && (phase == kStepwiseSetUp || phase == kStepwisePass);
}

MCStatus NPARFriedman::EndPass()
{
    if (Failed())
        return status;
    if (phase == kMainPass) {
        EndMainPass();
    }
    return status;
}

void NPARFriedman::EndMainPass()
{
    if (main.TotalN() <= 0.0) {
        AddError(test_codes::kNoValidCases);
        return;
    }
    meanRanks = main.MeanRanks();
    statistic = main.Statistic();
    pValue = main.Significance();
    valueCounts.clear();
    for (auto& entries : fieldValues) {
        valueCounts.push_back(DistinctValueCounts(entries));
        std::vector<std::pair<double, int64_t>>().swap(entries);
    }
    phase = kFinished;
    if (fieldIndices.size() <= 2) {
        if (pairwiseRequested)
            AddStatus(MCStatus::Warning(variant.pairwiseCancelledCode), kMessageWarning);
        if (stepwiseRequested)
            AddStatus(MCStatus::Warning(variant.stepwiseCancelledCode), kMessageWarning);
        pairwiseRequested = stepwiseRequested = false;
        passesRemaining = 0;
        return;
    }
    passesRemaining = 0;
}

void NPARFriedman::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.clear();
    for (int32_t field : fieldIndices)
        indices.push_back(field);
}

void NPARFriedman::AddVariableInformation(XMLElement& algorithm) const
{
    for (std::size_t j = 0; j < fieldIndices.size(); ++j) {
        XMLElement* table = result_tables::AddStructuredTable(algorithm, "VariableInformation");
        result_tables::AddIntegerAttribute(*table, "GroupIndex", fieldIndices[j]);
        result_tables::AddDoubleAttribute(*table, "MeanOfRank", meanRanks[j]);
        result_tables::AddIntervalTable(*table, valueCounts[j]);
    }
}

void NPARFriedman::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddDoubleAttribute(*table, "TotalN", main.TotalN());
    result_tables::AddDoubleAttribute(*table, "TestStatistic", statistic);
    result_tables::AddIntegerAttribute(*table, "DegreeOfFreedom", static_cast<int64_t>(fieldIndices.size()) - 1);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", pValue);
}

std::unique_ptr<XMLElement> NPARFriedman::CreateResult()
{
    auto algorithm = CreateTestElement(variant.name, result_kind::kRelatedSamples, sigLevel, pValue);
    AddCondition(*algorithm, variant.conditionKey, {result_tables::JoinRow(Formatted(fieldIndices))});
    if (Failed()) {
        AddMessageTable(*algorithm);
        return algorithm;
    }
    AddVariableInformation(*algorithm);
    AddStatisticsTable(*algorithm);
    AddMessageTable(*algorithm);
    return algorithm;
}
