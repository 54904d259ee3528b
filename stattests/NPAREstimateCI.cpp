/*
 * Computes one-sample confidence intervals for the share of the first group of a field.
 * ReadSettings picks the confidence level and which methods run. Compute turns the base class's
 * two group counts into each interval asked for. CreateResult writes one table per interval that
 * was computed.
 */
#include "stattests/NPAREstimateCI.h"

#include "output/ResultTables.h"

namespace {

constexpr GroupFormationCodes kFormationCodes{221506, 221509, 221510};

}  // namespace

NPAREstimateCI::NPAREstimateCI(std::unique_ptr<MCSettings> settings_)
    : TwoGroupTest(std::move(settings_), kFormationCodes)
{
}

void NPAREstimateCI::ReadSettings()
{
    settings->GetSettingValByName("confidenceLevel", confidenceLevel);
    settings->GetSettingValByName("isDoClopperPearson", doClopperPearson);
    settings->GetSettingValByName("isDoJeffreys", doJeffreys);
    settings->GetSettingValByName("isDoProfileLikelihood", doProfileLikelihood);
}

void NPAREstimateCI::Compute()
{
    // x counts the first group and y the second.
    const int64_t x = groups.Count1();
    const int64_t y = groups.Count2();
    if (doClopperPearson) clopperPearson = proportion::ClopperPearson(x, y, confidenceLevel);
    if (doJeffreys) jeffreys = proportion::Jeffreys(x, y, confidenceLevel);
    if (doProfileLikelihood) {
        proportion::Interval interval{};
        // On failure the error is added and profile stays empty; CreateResult then stops at
        // Failed, so no interval table is written.
        if (!proportion::ProfileLikelihood(x, y, confidenceLevel, interval)) return AddError(test_codes::kCannotCompute);
        profile = interval;
    }
}

std::unique_ptr<XMLElement> NPAREstimateCI::CreateResult()
{
    auto algorithm = result_tables::CreateAlgorithm("OEstimateConfidenceInterval", result_kind::kConfidenceInterval,
                                                    result_kind::kOneSample);
    AddConditionTable(*algorithm);
    // The missing-categories table applies only when groups come from given lists.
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
    // Each group mode has its own condition key and detail text: cut point, first list, or first
    // category.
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
    // The same point estimate heads every method, for example 7 of 20 gives 0.35.
    const double estimate = static_cast<double>(groups.Count1()) / static_cast<double>(totalN);
    result_tables::AddDoubleAttribute(*table, "Estimate", estimate);
    XMLElement* bounds = result_tables::AddStructuredTable(*table, "Asymptotic");
    result_tables::AddDoubleAttribute(*bounds, "Lower", interval.lower);
    result_tables::AddDoubleAttribute(*bounds, "Upper", interval.upper);
}
