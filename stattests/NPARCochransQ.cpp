#include "stattests/NPARCochransQ.h"

#include <algorithm>

#include "algcore/MCDistFun.h"
#include "algcore/MCVarList.h"
#include "data/FieldMissing.h"
#include "output/ResultTables.h"

namespace {

constexpr int32_t kNoUnivariateResults = 221206;
constexpr int32_t kNoContrast = 221210;
constexpr int32_t kTooFewFields = 221214;
constexpr int32_t kPairwiseCancelled = 221219;
constexpr int32_t kStepwiseCancelled = 221217;

}  // namespace

NPARCochransQ::NPARCochransQ(std::unique_ptr<MCSettings> settings_, const MCVarList* variables_)
    : NPARTest(std::move(settings_)), variables(variables_)
{
}

NPARCochransQ::~NPARCochransQ() = default;

void NPARCochransQ::ReadSettings()
{
    settingsRead = true;
    settings->GetSettingValByName("sigLevel", sigLevel);
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("variableIndex", fieldIndices);
    settings->GetSettingValByName("userSpecifyGroupList", userSuccesses);
    double requested = 0.0;
    pairwiseRequested = settings->GetSettingValByName("pairWise", requested) && requested == 1.0;
    requested = 0.0;
    stepwiseRequested = settings->GetSettingValByName("stepWise", requested) && requested == 1.0;
}

void NPARCochransQ::CheckFields()
{
    if (univariateResults == nullptr || variables == nullptr)
        return AddError(kNoUnivariateResults);
    if (fieldIndices.size() < 2)
        return AddError(kTooFewFields);
    int32_t code = 0;
    if (userSuccesses) {
        std::vector<double> numbers;
        std::vector<std::string> texts;
        settings->GetSettingValByName("successCategoryListNum", numbers);
        settings->GetSettingValByName("successCategoryListStr", texts);
        code = numbers.empty() && texts.empty() ? kNoContrast
                                                : successes.UseListed(*variables, fieldIndices, numbers, texts);
    } else {
        code = successes.CheckDichotomous(*variables, fieldIndices);
    }
    if (code != 0)
        AddError(code);
}

MCStatus NPARCochransQ::Initialize()
{
    if (Failed())
        return status;
    if (!settingsRead) {
        ReadSettings();
        CheckFields();
        if (Failed())
            return status;
        successCounts.assign(fieldIndices.size(), 0);
        passesRemaining = stepwiseRequested ? static_cast<uint32_t>(fieldIndices.size() - 1) : 1;
    }
    return status;
}

MCStatus NPARCochransQ::ProcessRecord(const Record* record)
{
    if (Failed() || phase != kMainPass)
        return status;
    const Record& r = *record;
    if (!successes.Fixed())
        successes.UseFirstRecord(*variables, fieldIndices, r[static_cast<std::size_t>(fieldIndices[0])]);
    const int64_t w = weightIndex >= 0 ? TruncatedWeight(r[static_cast<std::size_t>(weightIndex)]) : 1;
    if (w <= 0)
        return status;
    const auto k = static_cast<int64_t>(fieldIndices.size());
    totalN += w;
    int64_t caseCount = 0;
    for (std::size_t j = 0; j < fieldIndices.size(); ++j) {
        if (successes.IsSuccess(j, r[static_cast<std::size_t>(fieldIndices[j])])) {
            successCounts[j] += w;
            ++caseCount;
        }
    }
    totalSuccesses += caseCount * w;
    caseSpread += static_cast<double>(w) * static_cast<double>(caseCount * (k - caseCount));
    return status;
}

bool NPARCochransQ::TakeRerunRequest() { return false; }

MCStatus NPARCochransQ::EndPass()
{
    if (Failed())
        return status;
    if (phase == kMainPass)
        EndMainPass();
    return status;
}

// Q = (k - 1) (k sum C_j^2 - T^2) / (k T - sum R^2) (Cochran 1950; Conover, Practical
// Nonparametric Statistics, 3rd ed., 4.6), the numerator written as k sum (C_j - T / k)^2 so
// that it cannot cancel. Every case all successes or all failures gives Q = 0.
void NPARCochransQ::EndMainPass()
{
    passesRemaining = 0;
    phase = kFinished;
    if (totalSuccesses == 0)
        return AddError(test_codes::kNoValidCases);
    const bool someShort = std::any_of(successCounts.begin(), successCounts.end(),
                                       [this](int64_t c) { return c < totalN; });
    const bool someSuccess = std::any_of(successCounts.begin(), successCounts.end(), [](int64_t c) { return c > 0; });
    if (!someShort || !someSuccess)
        return AddError(kNoContrast);
    const double k = static_cast<double>(fieldIndices.size());
    const double mean = static_cast<double>(totalSuccesses) / k;
    double spread = 0.0;
    for (int64_t c : successCounts)
        spread += (static_cast<double>(c) - mean) * (static_cast<double>(c) - mean);
    statistic = caseSpread != 0.0 ? (k - 1.0) * k * spread / caseSpread : 0.0;
    pValue = MCDistFun::UpperChi(statistic, k - 1.0);
    if (fieldIndices.size() < 3) {
        if (pairwiseRequested)
            AddStatus(MCStatus::Warning(kPairwiseCancelled), kMessageWarning);
        if (stepwiseRequested)
            AddStatus(MCStatus::Warning(kStepwiseCancelled), kMessageWarning);
        pairwiseRequested = stepwiseRequested = false;
    }
}

void NPARCochransQ::AppendVariableIndices(std::vector<int64_t>& indices)
{
    for (int32_t field : fieldIndices)
        indices.push_back(field);
}

// Percentages of successes and failures per field, truncated (not rounded) to whole numbers, in
// the order of category codes 0 and 1.
void NPARCochransQ::AddTwoClassTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "TwoClassComparison");
    std::vector<std::string> names;
    for (int32_t field : fieldIndices)
        names.push_back(result_tables::FormatInteger(field));
    XMLElement* content = result_tables::AddSimpleTable(*table, "Content", result_tables::JoinRow(names), "0;1");
    for (std::size_t j = 0; j < fieldIndices.size(); ++j) {
        const int64_t percent = successCounts[j] * 100 / totalN;
        result_tables::RowText row;
        if (successes.FirstCategoryIsSuccess(j))
            row.AddInteger(percent).AddInteger(100 - percent);
        else
            row.AddInteger(100 - percent).AddInteger(percent);
        result_tables::AddRow(*content, row.Text());
    }
}

void NPARCochransQ::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", totalN);
    result_tables::AddDoubleAttribute(*table, "TestStatistic", statistic);
    result_tables::AddIntegerAttribute(*table, "DegreeOfFreedom", static_cast<int64_t>(fieldIndices.size()) - 1);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", pValue);
}

std::unique_ptr<XMLElement> NPARCochransQ::CreateResult()
{
    auto algorithm = CreateTestElement("RCochransQ", result_kind::kRelatedSamples, sigLevel, pValue);
    std::vector<std::string> names;
    for (int32_t field : fieldIndices)
        names.push_back(result_tables::FormatInteger(field));
    AddCondition(*algorithm,
                 userSuccesses ? "CategoryListsAreSpecified_R_CochransQ_1" : "DefaultAllDistinctValuesUsed_R_CochransQ_1",
                 {result_tables::JoinRow(names)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    AddTwoClassTable(*algorithm);
    AddStatisticsTable(*algorithm);
    return algorithm;
}
