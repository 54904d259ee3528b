/*
 * Runs the McNemar test in one pass over a 2 x 2 table of weighted success and failure counts.
 * Initialize reads the settings and then defines which categories of each field count as success:
 * from the user's numeric or text lists, or, when no list is given, by checking the data's
 * categories and deferring the choice to the first record. ProcessRecord classifies both fields of
 * each record and adds its weight to one of four cells. EndPass computes the corrected chi-square
 * on the discordant cells and, when they are few, an exact binomial significance; CreateResult
 * writes both tables.
 */
#include "stattests/NPARMcNemar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "algcore/MCDistFun.h"
#include "data/FieldMissing.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"
#include "stattests/MissingText.h"

namespace {

constexpr int32_t kExactFailed = 221605;
constexpr int32_t kNoDescriptives = 221606;
constexpr int32_t kCategoriesUnusable = 221609;
constexpr int32_t kListUnmatched = 221611;
constexpr int32_t kExactNote = 221612;
constexpr int64_t kExactBelow = 26;

std::string JoinDoubles(const std::vector<double>& values)
{
    result_tables::RowText row;
    for (double v : values)
        row.AddDouble(v);
    return row.Text();
}

}  // namespace

NPARMcNemar::NPARMcNemar(std::unique_ptr<MCSettings> settings_) : NPARTest(std::move(settings_)) {}

// Every setting is optional here; a missing entry leaves its field at its default. The list
// settings are read only when the user chose to specify lists.
void NPARMcNemar::ReadSettings()
{
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("sigLevel", sigLevel);
    settings->GetSettingValByName("variablePairFirstIndex", firstIndex);
    settings->GetSettingValByName("variablePairSecondIndex", secondIndex);
    settings->GetSettingValByName("userSpecifyGroupList", userSpecifiesLists);
    if (!userSpecifiesLists)
        return;
    settings->GetSettingValByName("successCategoryListNum", successValues);
    settings->GetSettingValByName("successCategoryListStr", successLabels);
    settings->GetSettingValByName("UserSpecifiedSuccessfulListOriginal", successEntered);
    settings->GetSettingValByName("UserSpecifiedSuccListVar0", firstSuccessList);
    settings->GetSettingValByName("UserSpecifiedSuccListVar1", secondSuccessList);
    settings->GetSettingValByName("UserSpecifiedFailListVar0", firstFailList);
    settings->GetSettingValByName("UserSpecifiedFailListVar1", secondFailList);
}

MCStatus NPARMcNemar::Initialize()
{
    if (Failed())
        return status;
    ReadSettings();
    if (!Failed())
        DefineSuccesses();
    if (!Failed())
        passesRemaining = 1;
    return status;
}

void NPARMcNemar::DefineSuccesses()
{
    // Both the category map and the univariate results must have been set before Initialize.
    if (univariateResults == nullptr || categoryMap == nullptr)
        return AddError(kNoDescriptives);
    fields[0] = categoryMap->Find(firstIndex);
    fields[1] = categoryMap->Find(secondIndex);
    if (fields[0] == nullptr || fields[1] == nullptr)
        return AddError(kCategoriesUnusable);
    // Every category of both fields starts as a failure.
    for (int f = 0; f < 2; ++f)
        successFlags[f].assign(fields[f]->categories.size(), false);
    if (userSpecifiesLists)
        MarkListedSuccesses();
    else
        CheckDataCategories();
}

void NPARMcNemar::MarkListedSuccesses()
{
    bool marked = false;
    for (int f = 0; f < 2; ++f) {
        const FieldCategories& field = *fields[f];
        for (std::size_t c = 0; c < field.categories.size(); ++c) {
            const MCCategory& category = field.categories[c];
            // When a numeric list is given it alone is used, and only categories of numeric fields
            // can match it; otherwise the text list is used, and only categories of text fields
            // can match.
            const bool listed =
                !successValues.empty()
                    ? field.kind == kKindNumericCategorical &&
                          std::find(successValues.begin(), successValues.end(), category.numericValue) != successValues.end()
                    : field.kind == kKindStringCategorical &&
                          std::find(successLabels.begin(), successLabels.end(), category.text) != successLabels.end();
            successFlags[f][c] = listed;
            marked = marked || listed;
        }
    }
    // If no category of either field is listed, the test fails. flagsSet is still set, so no
    // record ever redefines the successes.
    if (!marked)
        AddError(kListUnmatched);
    flagsSet = true;
}

// Without a list each field must hold one or two categories, and together just two values (a
// third distinct value needs a third field, which this test never has).
void NPARMcNemar::CheckDataCategories()
{
    const int32_t k[2] = {univariateResults->GetCategoryCount(firstIndex),
                          univariateResults->GetCategoryCount(secondIndex)};
    for (int32_t count : k)
        if (count != 1 && count != 2)
            return AddError(kCategoriesUnusable);
    // The reference is the field with more categories, or field 0 when both have the same number.
    const int reference = k[1] > k[0] ? 1 : 0;
    // Example: first field {A, B}, second field {B}. Field 0 is the reference, and each category
    // matches A or B, so the check passes. With {A, C} the second field's C matches neither, and
    // the test fails.
    if (k[reference] == 2) {
        for (int f = 0; f < 2; ++f)
            for (int32_t c = 0; c < k[f]; ++c)
                if (!CategoryMap::Match(*fields[f], c, *fields[reference], 0) &&
                    !CategoryMap::Match(*fields[f], c, *fields[reference], 1))
                    return AddError(kCategoriesUnusable);
        return;
    }
    // One category each: they must differ, or there is nothing to compare.
    if (CategoryMap::Match(*fields[0], 0, *fields[1], 0))
        AddError(kCategoriesUnusable);
}

void NPARMcNemar::SetSuccessesFromFirstRecord(int32_t firstCategory)
{
    // The first record's category in the first field is the only success for that field.
    for (std::size_t c = 0; c < successFlags[0].size(); ++c)
        successFlags[0][c] = static_cast<int32_t>(c) == firstCategory;
    // In the second field, success is whichever category matches that first-field category, if
    // any. Example: first record has first-field category 1, so field 0's flags become {false,
    // true}, and field 1 is flagged at the category that matches it.
    for (std::size_t c = 0; c < successFlags[1].size(); ++c)
        successFlags[1][c] = CategoryMap::Match(*fields[0], firstCategory, *fields[1], static_cast<int32_t>(c));
    flagsSet = true;
}

bool NPARMcNemar::IsSuccess(std::size_t field, double value) const
{
    const auto category = static_cast<int64_t>(value);
    // Negative or out-of-range category codes count as failure.
    return category >= 0 && static_cast<std::size_t>(category) < successFlags[field].size() &&
           successFlags[field][static_cast<std::size_t>(category)];
}

MCStatus NPARMcNemar::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    const int64_t w = weightIndex >= 0 ? TruncatedWeight(r[static_cast<std::size_t>(weightIndex)]) : 1;
    const double first = r[static_cast<std::size_t>(firstIndex)];
    const double second = r[static_cast<std::size_t>(secondIndex)];
    // Runs once, on the first record processed, and only when no user list set the flags.
    if (!flagsSet)
        SetSuccessesFromFirstRecord(static_cast<int32_t>(first));
    const bool s1 = IsSuccess(0, first);
    const bool s2 = IsSuccess(1, second);
    (s1 ? (s2 ? bothSuccess : successThenFailure) : (s2 ? failureThenSuccess : bothFailure)) += w;
    return status;
}

MCStatus NPARMcNemar::EndPass()
{
    passesRemaining = 0;
    if (Failed())
        return status;
    // Zero total weight fails the test, even when the other steps succeeded.
    if (bothSuccess + successThenFailure + failureThenSuccess + bothFailure == 0) {
        AddError(test_codes::kNoValidCases);
        return status;
    }
    const int64_t b = successThenFailure;
    const int64_t c = failureThenSuccess;
    const auto n = static_cast<double>(b + c);
    const double excess = static_cast<double>(std::llabs(c - b)) - 1.0;
    // Example: b = 3, c = 10 gives (7 - 1)^2 / 13 ≈ 2.77. With |c - b| = 1 the excess is 0, so the
    // statistic is 0 as well. With c == b it is set to 0 directly, which also covers b + c = 0.
    chiSquare = c != b ? excess * excess / n : 0.0;
    pAsymptotic = std::min(1.0, MCDistFun::UpperChi(chiSquare, 1.0));
    // This threshold must stay equal to the 26 in ExactReported, or the exact significance is
    // reported without being computed, or computed without being reported.
    if (b + c >= kExactBelow)
        return status;
    AddMessage(TestMessage(MCStatus::Warning(kExactNote), kMessageNote));
    // With no discordant records the exact significance is 1, without calling CdfBin.
    if (b + c == 0) {
        pExact = 1.0;
        return status;
    }
    int flag = MCDistFun::kFlagOk;
    const double tail = MCDistFun::CdfBin(static_cast<double>(std::min(b, c)), n, 0.5, flag);
    if (flag != MCDistFun::kFlagOk)
        AddError(kExactFailed);
    // Example: b = 3, c = 10, so n = 13 and P(X <= 3) = (1 + 13 + 78 + 286) / 8192 ≈ 0.0461,
    // giving pExact ≈ 0.0923. When CdfBin reports a failure an error is added, but the value is
    // still stored.
    pExact = std::min(1.0, 2.0 * tail);
    return status;
}

void NPARMcNemar::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(firstIndex);
    indices.push_back(secondIndex);
}

void NPARMcNemar::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN",
                                       bothSuccess + successThenFailure + failureThenSuccess + bothFailure);
    result_tables::AddDoubleAttribute(*table, "TestStatistic", chiSquare);
    result_tables::AddIntegerAttribute(*table, "DegreeOfFreedom", 1);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", pAsymptotic);
    if (ExactReported())
        result_tables::AddDoubleAttribute(*table, "ExactSig2Tailed", pExact);
}

namespace {

// "...SuccessList", the values not among the field's categories (when any), "...FailList".
void AddFieldLists(XMLElement& table, const std::string& prefix, const std::string& missingTable,
                   const std::vector<double>& successes, const std::vector<double>& failures,
                   const std::vector<std::string>& entered)
{
    result_tables::AddAttribute(table, prefix + "SuccessList", JoinDoubles(successes));
    // Each entry equal to -1.0 is written under keys 0, 1, ... with the entered text at the same
    // position, or empty text when there is none. Example: successes {2, -1, -1} with entered
    // {"x", "y", "z"} writes 0 = "y", 1 = "z".
    if (std::find(successes.begin(), successes.end(), -1.0) != successes.end()) {
        XMLElement* missing = result_tables::AddStructuredTable(table, missingTable);
        int64_t k = 0;
        for (std::size_t i = 0; i < successes.size(); ++i)
            if (successes[i] == -1.0)
                result_tables::AddAttribute(*missing, result_tables::FormatInteger(k++),
                                            i < entered.size() ? entered[i] : std::string());
    }
    result_tables::AddAttribute(table, prefix + "FailList", JoinDoubles(failures));
}

}  // namespace

void NPARMcNemar::AddComparisonTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "CategoryFieldsComparison");
    result_tables::AddIntegerAttribute(*table, "RowNames", firstIndex);
    // The row field and the column field are both given the same entered-text list,
    // successEntered.
    AddFieldLists(*table, "Row", "RowValsNotInTheCategoreis", firstSuccessList, firstFailList, successEntered);
    result_tables::AddIntegerAttribute(*table, "ColumnNames", secondIndex);
    AddFieldLists(*table, "Column", "ColValsNotInTheCategoreis", secondSuccessList, secondFailList, successEntered);
    XMLElement* content = result_tables::AddSimpleTable(*table, "Content", "", "");
    // Row 1 is the first field's successes and row 2 its failures; the columns are the second
    // field's success then failure, so b and c are the off-diagonal cells.
    result_tables::AddRow(*content, result_tables::RowText().AddInteger(bothSuccess).AddInteger(successThenFailure).Text());
    result_tables::AddRow(*content, result_tables::RowText().AddInteger(failureThenSuccess).AddInteger(bothFailure).Text());
}

std::unique_ptr<XMLElement> NPARMcNemar::CreateResult()
{
    // The decision uses the asymptotic significance, even when the exact one is reported.
    auto algorithm = CreateTestElement("RMcNemar", result_kind::kRelatedSamples, sigLevel, pAsymptotic);
    AddCondition(*algorithm,
                 userSpecifiesLists ? "CategoryListsAreSpecified_R_McNemar_2" : "AllDistinctValuesUsed_R_McNemar_2",
                 {FieldIndexText(firstIndex), FieldIndexText(secondIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    AddStatisticsTable(*algorithm);
    AddComparisonTable(*algorithm);
    return algorithm;
}
