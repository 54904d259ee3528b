/*
 * Runs a marginal homogeneity test in one pass over a k x k table of weighted counts. Initialize
 * reads the weight, field pair and significance settings, then builds the scores, and the length
 * of the scores vector fixes k. ProcessRecord adds each record's weight to the cell given by the
 * first field's category and by the second field's category mapped into the common order. EndPass
 * turns the off-diagonal cells into an observed score sum, its expectation and variance, then z
 * and a two-tailed normal p. CreateResult writes the statistics and the table, row by row.
 */
#include "stattests/NPARMargHomo.h"

#include <cmath>

#include "algcore/MCDistFun.h"
#include "data/FieldMissing.h"
#include "output/ResultTables.h"
#include "stattests/MissingText.h"

namespace {

constexpr int32_t kUnusableSettings = 221701;

}  // namespace

NPARMargHomo::NPARMargHomo(std::unique_ptr<MCSettings> settings_) : NPARTest(std::move(settings_)) {}

// Scores from "scoreList", else per common category: its value for numeric fields, its position
// for text fields (whose categories have no value to score by).
void NPARMargHomo::ReadScores()
{
    scores.clear();
    // Without a category map, no common categories are counted, so any scoreList length passes the
    // check below.
    const int32_t covered = categoryMap != nullptr ? categoryMap->CommonCount() : 0;
    if (settings->GetSettingValByName("scoreList", scores)) {
        if (static_cast<int32_t>(scores.size()) < covered)
            AddError(kUnusableSettings);  // some categories would have no cell
        return;
    }
    int32_t count = 0;
    // Both numberOfCategories and a category map are required when no scoreList is given.
    if (!settings->GetSettingValByName("numberOfCategories", count) || categoryMap == nullptr)
        return AddError(kUnusableSettings);
    const FieldCategories* first = categoryMap->Find(firstIndex);
    const bool numeric = first != nullptr && first->kind == kKindNumericCategorical;
    // Example: three categories with common values 1, 2 and 5 score {1, 2, 5} on a numeric field
    // and {0, 1, 2} on a text field. Positions past the common count fall back to their index.
    for (int32_t c = 0; c < count; ++c)
        scores.push_back(numeric && c < covered ? categoryMap->CommonValue(c) : static_cast<double>(c));
}

MCStatus NPARMargHomo::Initialize()
{
    if (Failed())
        return status;
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    if (settings->GetSettingValByName("variablePairFirstIndex", firstIndex))
        settings->GetSettingValByName("variablePairSecondIndex", secondIndex);
    if (!settings->GetSettingValByName("sigLevel", sigLevel))
        AddError(kUnusableSettings);
    if (!Failed())
        ReadScores();
    if (Failed())
        return status;
    const std::size_t k = scores.size();
    // The table is rebuilt zeroed at every Initialize, so counts never carry over between runs.
    table.assign(k, std::vector<int64_t>(k, 0));
    totalN = 0;
    passesRemaining = 1;
    return status;
}

MCStatus NPARMargHomo::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    const int64_t w = weightIndex >= 0 ? TruncatedWeight(r[static_cast<std::size_t>(weightIndex)]) : 1;
    // The common categories begin with the first field's, in its order.
    const auto i = static_cast<int64_t>(r[static_cast<std::size_t>(firstIndex)]);
    // Only the second field's value goes through CommonIndex, because the first field's category
    // code is already its common index.
    int64_t j = categoryMap != nullptr
                    ? categoryMap->CommonIndex(secondIndex, static_cast<int32_t>(r[static_cast<std::size_t>(secondIndex)]))
                    : static_cast<int64_t>(r[static_cast<std::size_t>(secondIndex)]);
    // A negative mapped index is counted in column 0.
    if (j < 0)
        j = 0;
    const auto k = static_cast<int64_t>(table.size());
    if (i < 0 || i >= k || j >= k)
        return status;  // only a scoreList shorter than the categories leaves a record without a cell
    table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] += w;
    totalN += w;
    return status;
}

MCStatus NPARMargHomo::EndPass()
{
    // No further pass is requested, even if this pass fails.
    passesRemaining = 0;
    if (Failed())
        return status;
    if (totalN < 1) {
        AddError(test_codes::kNoValidCases);
        return status;
    }
    observed = expected = variance = 0.0;
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = 0; j < table.size(); ++j) {
            // Diagonal cells add n * s_i to both observed and expected and nothing to the
            // variance, so skipping them leaves z unchanged.
            if (i == j)
                continue;
            const auto n = static_cast<double>(table[i][j]);
            const double half = (scores[i] - scores[j]) / 2.0;
            observed += n * scores[i];
            expected += n * (scores[i] + scores[j]);
            variance += half * half * n;
        }
    // Example: scores {0, 1}, 3 records in cell (0,1) and 1 in cell (1,0). Observed is 1, expected
    // is (3 + 1) / 2 = 2, and variance is 0.25 * 3 + 0.25 * 1 = 1, so z = -1 and p ≈ 0.317.
    expected /= 2.0;
    standardError = std::sqrt(variance);
    // With all weight on the diagonal the variance is 0, so z is set to 0 instead of dividing by
    // zero.
    zStatistic = variance != 0.0 ? (observed - expected) / standardError : 0.0;
    pTwoTailed = 2.0 * MCDistFun::UpperStdNorm(std::fabs(zStatistic));
    return status;
}

void NPARMargHomo::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(firstIndex);
    indices.push_back(secondIndex);
}

void NPARMargHomo::AddComparisonTable(XMLElement& algorithm) const
{
    XMLElement* comparison = result_tables::AddStructuredTable(algorithm, "CategoryFieldsComparison");
    result_tables::AddIntegerAttribute(*comparison, "RowNames", firstIndex);
    result_tables::AddIntegerAttribute(*comparison, "ColumnNames", secondIndex);
    XMLElement* content = result_tables::AddSimpleTable(*comparison, "Content", "", "");
    // One output row per category of the first field, holding the counts for each category of the
    // second field in order.
    for (const auto& row : table) {
        result_tables::RowText text;
        for (int64_t count : row)
            text.AddInteger(count);
        result_tables::AddRow(*content, text.Text());
    }
}

std::unique_ptr<XMLElement> NPARMargHomo::CreateResult()
{
    auto algorithm = CreateTestElement("RMarginalHomogeneity", result_kind::kRelatedSamples, sigLevel, pTwoTailed);
    AddCondition(*algorithm, "AllDistinctValuesUsed_R_MarginalHomogeneity_2",
                 {FieldIndexText(firstIndex), FieldIndexText(secondIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    // TestStatistic reports the observed score sum, not z.
    XMLElement* statistics = result_tables::AddStructuredTable(*algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*statistics, "TotalN", totalN);
    result_tables::AddDoubleAttribute(*statistics, "TestStatistic", observed);
    result_tables::AddDoubleAttribute(*statistics, "StandardError", standardError);
    result_tables::AddDoubleAttribute(*statistics, "StandardTestStatistic", zStatistic);
    result_tables::AddDoubleAttribute(*statistics, "AsymptoticSig2Tailed", pTwoTailed);
    AddComparisonTable(*algorithm);
    return algorithm;
}
