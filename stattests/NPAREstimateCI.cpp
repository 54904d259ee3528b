#include "stattests/NPAREstimateCI.h"

#include "output/ResultTables.h"

namespace {

constexpr int32_t kCannotCompute = 220007;
constexpr GroupFormationCodes kFormationCodes{221506, 221509, 221510};

}  // namespace

NPAREstimateCI::NPAREstimateCI(std::unique_ptr<MCSettings> settings_) : NPARTest(std::move(settings_)) {}

void NPAREstimateCI::SetUnivariateResults(UnivariateResults* results)
{
    if (results != nullptr) univariateResults = results;
}

MCStatus NPAREstimateCI::Initialize()
{
    const bool usable = groups.ReadSettings(*settings);
    // A test whose builder already failed only reports that failure (naming its field).
    if (Failed()) return status;
    settings->GetSettingValByName("confidenceLevel", confidenceLevel);
    settings->GetSettingValByName("isDoClopperPearson", doClopperPearson);
    settings->GetSettingValByName("isDoJeffreys", doJeffreys);
    settings->GetSettingValByName("isDoProfileLikelihood", doProfileLikelihood);
    if (!usable) AddError(test_codes::kBadSetting);
    if (!Failed()) {
        const int32_t code = groups.Prepare(*settings, univariateResults, kFormationCodes);
        if (code != 0) AddError(code);
    }
    passesRemaining = Failed() ? 0 : 1;
    return status;
}

MCStatus NPAREstimateCI::ProcessRecord(const Record* record)
{
    if (!Failed() && record != nullptr) groups.Count(*record);
    return status;
}

MCStatus NPAREstimateCI::EndPass()
{
    if (!Failed()) ComputeIntervals();
    passesRemaining = 0;
    return status;
}

void NPAREstimateCI::ComputeIntervals()
{
    totalN = groups.Total();
    if (totalN == 0) return AddError(test_codes::kNoValidCases);
    const int64_t x = groups.Count1();
    const int64_t y = groups.Count2();
    if (doClopperPearson) clopperPearson = proportion::ClopperPearson(x, y, confidenceLevel);
    if (doJeffreys) jeffreys = proportion::Jeffreys(x, y, confidenceLevel);
    if (doProfileLikelihood) {
        proportion::Interval interval{};
        if (!proportion::ProfileLikelihood(x, y, confidenceLevel, interval)) return AddError(kCannotCompute);
        profile = interval;
    }
}

void NPAREstimateCI::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(groups.VariableIndex());
}

std::unique_ptr<XMLElement> NPAREstimateCI::CreateResult()
{
    auto algorithm = result_tables::CreateAlgorithm("OEstimateConfidenceInterval", result_kind::kConfidenceInterval,
                                                    result_kind::kOneSample);
    AddConditionTable(*algorithm);
    if (groups.Mode() == GroupMode::kGivenLists) groups.AddMissingCategoriesTable(*algorithm);
    AddMessageTable(*algorithm);
    if (Failed()) return algorithm;
    if (clopperPearson) AddMethodTable(*algorithm, "ClopperPearson", *clopperPearson);
    if (jeffreys) AddMethodTable(*algorithm, "Jeffreys", *jeffreys);
    if (profile) AddMethodTable(*algorithm, "ProfileLikelihood", *profile);
    return algorithm;
}

void NPAREstimateCI::AddConditionTable(XMLElement& algorithm) const
{
    const std::string field = std::to_string(groups.VariableIndex());
    switch (groups.Mode()) {
        case GroupMode::kCutPoint:
            AddCondition(algorithm, "ACutPointIsSpecified_O_Binomial_2", {field, groups.CutPointText()});
            return;
        case GroupMode::kGivenLists:
            AddCondition(algorithm, "CategoryListsAreSpecified_O_Binomial_2", {field, groups.FirstListText()});
            return;
        case GroupMode::kFromData:
            AddCondition(algorithm, "ABinaryTestVariableIsSpecified_O_Binomial_2", {field, groups.FirstCategoryText()});
            return;
    }
}

void NPAREstimateCI::AddMethodTable(XMLElement& algorithm, const char* method,
                                    const proportion::Interval& interval) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, method);
    result_tables::AddAttribute(*table, "computeECIMethod", method);
    const double estimate = static_cast<double>(groups.Count1()) / static_cast<double>(totalN);
    result_tables::AddDoubleAttribute(*table, "Estimate", estimate);
    XMLElement* bounds = result_tables::AddStructuredTable(*table, "Asymptotic");
    result_tables::AddDoubleAttribute(*bounds, "Lower", interval.lower);
    result_tables::AddDoubleAttribute(*bounds, "Upper", interval.upper);
}
