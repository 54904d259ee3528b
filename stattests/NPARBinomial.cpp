/*
 * Runs the binomial test on the two groups formed by TwoGroupTest. ReadSettings takes the
 * significance level and p0. Compute turns the first group's count and the total into a z
 * statistic, an asymptotic significance, an exact one for small totals, and the percentages.
 * CreateResult writes these as XML tables, so Compute must run before it, and CreateResult skips
 * the comparison and statistics tables once the test has failed.
 */
#include "stattests/NPARBinomial.h"

#include <cmath>

#include "output/ResultTables.h"
#include "stattests/BinomialSignificance.h"

namespace {

constexpr int32_t kAboveObservedNote = 221311;
constexpr int32_t kBadProbability = 221317;
constexpr GroupFormationCodes kFormationCodes{221306, 221309, 221310};

// Usable means finite and not the system-missing value.
bool IsUsable(double value) { return std::isfinite(value) && !MCMV::IsMissing(value); }

}  // namespace

NPARBinomial::NPARBinomial(std::unique_ptr<MCSettings> settings_)
    : TwoGroupTest(std::move(settings_), kFormationCodes)
{
}

void NPARBinomial::ReadSettings()
{
    settings->GetSettingValByName("sigLevel", sigLevel);
    settings->GetSettingValByName("testProbability", testProbability);
    // The negated test also rejects NaN; a p0 of exactly 0 or exactly 1 is an error.
    if (!(testProbability > 0.0 && testProbability < 1.0)) AddError(kBadProbability);
}

void NPARBinomial::Compute()
{
    const auto normal = binomial::Standardise(groups.Count1(), totalN, testProbability);
    standardError = normal.standardError;
    zStatistic = normal.z;
    twoTailed = binomial::IsTwoTailed(testProbability);
    asymptoticP = binomial::AsymptoticSignificance(zStatistic, twoTailed);
    // The exact significance is computed only for 1 to binomial::kExactMaxN cases; otherwise
    // exactP stays missing.
    if (HasExactP()) {
        exactP = binomial::ExactSignificance(groups.Count1(), totalN, testProbability, twoTailed);
        if (!IsUsable(exactP)) AddError(test_codes::kCannotCompute);
    }
    if (!Failed() && !IsUsable(asymptoticP)) AddError(test_codes::kCannotCompute);
    // A failed test keeps percentages at zero; CreateResult does not read them in that case.
    if (Failed()) return;
    const auto n = static_cast<double>(totalN);
    // Holds the observed shares of the two groups, then p0 and 1 - p0, all in percent: 7 and 13 of
    // 20 cases with p0 = 0.4 give {35, 65, 40, 60}.
    percentages = {100.0 * static_cast<double>(groups.Count1()) / n,
                   100.0 * static_cast<double>(groups.Count2()) / n, 100.0 * testProbability,
                   100.0 * (1.0 - testProbability)};
    AddNote();
}

// Above the observed share the one-tailed significance is the lower tail's.
void NPARBinomial::AddNote()
{
    // Only a one-tailed test whose hypothesised share exceeds the first group's observed share
    // gets the note; in the example above, 40 > 35 adds it, and a NaN percentage adds none.
    if (twoTailed || !(100.0 * testProbability > percentages[0])) return;
    AddMessage(TestMessage(MCStatus::Warning(kAboveObservedNote), kMessageNote,
                           {result_tables::FormatDouble(testProbability)}));
}

bool NPARBinomial::HasExactP() const { return totalN > 0 && totalN <= binomial::kExactMaxN; }

std::unique_ptr<XMLElement> NPARBinomial::CreateResult()
{
    // The asymptotic significance is the one handed to the test element alongside sigLevel.
    auto algorithm = CreateTestElement("OBinomial", result_kind::kOneSample, sigLevel, asymptoticP);
    AddConditionTable(*algorithm);
    if (groups.Mode() == GroupMode::kGivenLists) groups.AddMissingCategoriesTable(*algorithm);
    AddMessageTable(*algorithm);
    if (Failed()) return algorithm;
    AddComparisonTable(*algorithm);
    AddStatisticsTable(*algorithm);
    return algorithm;
}

void NPARBinomial::AddConditionTable(XMLElement& algorithm) const
{
    const std::string field = std::to_string(groups.VariableIndex());
    const std::string p0 = result_tables::FormatDouble(testProbability);
    const std::string q0 = result_tables::FormatDouble(1.0 - testProbability);
    // Each condition key ends in the number of arguments passed with it; a mode outside the three
    // cases adds no condition.
    switch (groups.Mode()) {
        case GroupMode::kCutPoint:
            AddCondition(algorithm, "ACutPointIsSpecified_O_Binomial_4",
                                   {field, groups.CutPointText(), p0, q0});
            return;
        case GroupMode::kGivenLists:
            AddCondition(algorithm, "CategoryListsAreSpecified_O_Binomial_5",
                                   {field, groups.FirstListText(), groups.SecondListText(), p0, q0});
            return;
        case GroupMode::kFromData:
            AddCondition(algorithm, "ABinaryTestVariableIsSpecified_O_Binomial_5",
                                   {field, groups.FirstCategoryText(), groups.SecondCategoryText(), p0, q0});
            return;
    }
}

void NPARBinomial::AddComparisonTable(XMLElement& algorithm) const
{
    XMLElement* comparison = result_tables::AddStructuredTable(algorithm, "TwoClassComparison");
    XMLElement* content = result_tables::AddSimpleTable(*comparison, "Content", "0;1", "Observed;Hypothesized");
    // The first row holds the two observed group shares, the second p0 and 1 - p0, as filled in by
    // Compute.
    result_tables::AddRow(*content, result_tables::RowText().AddDouble(percentages[0]).AddDouble(percentages[1]).Text());
    result_tables::AddRow(*content, result_tables::RowText().AddDouble(percentages[2]).AddDouble(percentages[3]).Text());
}

void NPARBinomial::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", totalN);
    result_tables::AddIntegerAttribute(*table, "TestStatistic", groups.Count1());
    result_tables::AddDoubleAttribute(*table, "StandardError", standardError);
    result_tables::AddDoubleAttribute(*table, "StandardTestStatistic", zStatistic);
    // The attribute names follow the tails chosen in Compute, so a one-tailed test never writes
    // the two-tailed names.
    result_tables::AddDoubleAttribute(*table, twoTailed ? "AsymptoticSig2Tailed" : "AsymptoticSig1Tailed", asymptoticP);
    if (HasExactP()) {
        result_tables::AddDoubleAttribute(*table, twoTailed ? "ExactSig2Tailed" : "ExactSig1Tailed", exactP);
    }
}
