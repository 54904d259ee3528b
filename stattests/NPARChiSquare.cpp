/*
 * Computes a chi-square goodness of fit without reading records. Initialize reads the settings and
 * builds one cell per category, holding its observed count from the univariate results and its
 * expected proportion. The single pass's EndPass then turns the cells into the statistic and its
 * significance. The univariate results must be set before Initialize, which builds the cells, and
 * ProcessRecord only returns the status.
 */
#include "stattests/NPARChiSquare.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "algcore/MCDistFun.h"
#include "algcore/MCVarList.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"

namespace {
constexpr int32_t kExpectedNote = 220211;
constexpr int32_t kManyCategories = 220213;
// Expected counts below this are counted as small in the note.
constexpr double kSmallExpected = 5.0;
// More categories than anyone reads in a table: the field is likely a measurement.
constexpr std::size_t kReadableCategories = 1000;
}  // namespace

NPARChiSquare::NPARChiSquare(std::unique_ptr<MCSettings> settings_) : NPARTest(std::move(settings_)) {}

MCStatus NPARChiSquare::Initialize() {
    // A test whose builder already failed only reports that failure, naming its field.
    if (Failed()) {
        settings->GetSettingValByName("variableIndex", variableIndex);
        return status;
    }
    // Cleared so that a repeated Initialize does not append to the cells of an earlier run.
    cells.clear();
    ReadSettings();
    // One pass is requested only when the settings and cells were read without error.
    if (!Failed()) passesRemaining = 1;
    return status;
}

void NPARChiSquare::ReadSettings() {
    const bool hasField = settings->GetSettingValByName("variableIndex", variableIndex);
    if (!hasField) AddError(test_codes::kBadSetting);
    weighted = settings->GetSettingValByName("weightVariableIndex", weightIndex);
    if (status.IsOK()) settings->GetSettingValByName("sigLevel", sigLevel);
    // measureLevel is demanded only when the field was found, so a missing field reports one
    // bad-setting error rather than two.
    if (hasField && !settings->GetSettingValByName("measureLevel", measureLevel)) AddError(test_codes::kBadSetting);
    if (Failed()) return;
    // A continuous field has no classes to compare: the categories must come from a
    // categorical field.
    if (measureLevel != kKindNumericCategorical && measureLevel != kKindStringCategorical) {
        return AddError(test_codes::kBadSetting);
    }
    ReadCategories();
}

void NPARChiSquare::ReadCategories() {
    std::string formation = "getFromData";
    settings->GetSettingValByName("classFormation", formation);
    if (formation == "getFromData") {
        // Codes 0 to n - 1 stand for the field's categories; without univariate results n is 0, no
        // cells are built and EndPass reports no valid cases.
        const int32_t n = univariateResults != nullptr ? univariateResults->GetCategoryCount(variableIndex) : 0;
        std::vector<int32_t> codes;
        for (int32_t code = 0; code < n; ++code) codes.push_back(code);
        categoriesGiven = false;
        return BuildCells(codes);
    }
    // Any formation other than getFromData is read as given categories, and categoriesGiven keeps
    // its default of true.
    std::vector<double> given;
    if (!settings->GetSettingValByName("originalGivenCategoryList", givenCategoryTexts) ||
        !settings->GetSettingValByName("givenCategoryList", given)) {
        return;  // no cells: the pass ends with "no valid cases"
    }
    std::vector<int32_t> codes;
    // A negative given code becomes -1, a given category the field lacks; it gets observed 0 but
    // still an expected share.
    for (double code : given) codes.push_back(code >= 0.0 ? static_cast<int32_t>(code) : -1);
    BuildCells(codes);
}

void NPARChiSquare::BuildCells(const std::vector<int32_t>& codes) {
    // Set before the checks, so the degrees of freedom count every category, including given ones
    // absent from the field.
    categoryCount = codes.size();
    std::vector<double> expected;
    const bool hasExpected = settings->GetSettingValByName("expectedValue", expected);
    if (hasExpected && expected.size() != codes.size()) return AddError(test_codes::kExpectedMismatch);
    // A zero or negative proportion has no expected frequency to divide by.
    const bool unusable = std::any_of(expected.begin(), expected.end(),
                                      [](double value) { return !(value > 0.0) || !std::isfinite(value); });
    if (unusable) return AddError(test_codes::kExpectedMismatch);
    CategoryCounts counts;
    if (univariateResults != nullptr) univariateResults->GetCategoryCounts(variableIndex, counts);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        ChiSquareCell cell;
        cell.code = codes[i];
        auto it = counts.find(cell.code);
        cell.observed = (cell.code >= 0 && it != counts.end()) ? it->second : 0;
        // Weights stay unnormalised, and ComputeStatistic divides by their sum; without given
        // proportions each of k categories gets 1/k.
        cell.weight = hasExpected ? expected[i] : 1.0 / static_cast<double>(codes.size());
        cells.push_back(cell);
    }
}

MCStatus NPARChiSquare::ProcessRecord(const Record*) { return status; }

bool NPARChiSquare::TakeRerunRequest() {
    // Returns the request and clears it, so each request is answered once.
    const bool requested = rerunRequested;
    rerunRequested = false;
    return requested;
}

MCStatus NPARChiSquare::EndPass() {
    ComputeStatistic();
    passesRemaining = 0;
    return status;
}

void NPARChiSquare::ComputeStatistic() {
    totalN = 0;
    double weightSum = 0.0;
    for (const auto& cell : cells) {
        totalN += cell.observed;
        weightSum += cell.weight;
    }
    // Reached both with no cells and with only zero counts.
    if (totalN == 0) return AddError(test_codes::kNoValidCases);
    const auto n = static_cast<double>(totalN);
    double minExpected = DBL_MAX;
    int64_t small = 0;
    chiSquare = 0.0;
    for (const auto& cell : cells) {
        // Weights are positive and n is at least 1, so each expected count is positive. For
        // example, weights {1, 1, 2} with counts {10, 20, 30} give n = 60, expected 15, 15 and 30,
        // and a chi-square of 25/15 + 25/15 + 0 ≈ 3.33 on 2 degrees of freedom.
        const double expected = cell.weight / weightSum * n;
        minExpected = std::min(minExpected, expected);
        if (expected < kSmallExpected) ++small;
        const double difference = static_cast<double>(cell.observed) - expected;
        chiSquare += difference * difference / expected;
    }
    // The note is added to every computed test, even when no expected count is small.
    AddExpectedNote(small, minExpected);
    if (categoryCount > kReadableCategories) {
        AddMessage(TestMessage(MCStatus::Warning(kManyCategories), kMessageWarning, {std::to_string(categoryCount)}));
    }
    // With one category the observed count is the expected one: nothing departs from it.
    pValue = categoryCount > 1 ? MCDistFun::UpperChi(chiSquare, static_cast<double>(categoryCount - 1)) : 1.0;
}

void NPARChiSquare::AddExpectedNote(int64_t small, double minExpected) {
    // The share of categories, in percent, expecting fewer than 5: 2 of 8 give 25.
    const double percent = static_cast<double>(small) / static_cast<double>(categoryCount) * 100.0;
    AddMessage(TestMessage(MCStatus::Warning(kExpectedNote), kMessageNote,
                           {std::to_string(small), result_tables::FormatDouble(percent),
                            result_tables::FormatDouble(minExpected)}));
}

void NPARChiSquare::AppendVariableIndices(std::vector<int64_t>& indices) { indices.push_back(variableIndex); }

std::unique_ptr<XMLElement> NPARChiSquare::CreateResult() {
    auto algorithm = CreateTestElement("OChiSquare", result_kind::kOneSample, sigLevel, pValue);
    // The equal-proportions key is used only when the categories came from the data.
    AddCondition(*algorithm,
                 categoriesGiven ? "UserSpecifiesProbabilities_O_ChiSquare_1" : "DefaultEqualProbabilities_O_ChiSquare_1",
                 {std::to_string(variableIndex)});
    AddMessageTable(*algorithm);
    // A failed test reports only its condition and messages.
    if (Failed()) return algorithm;
    AddCountsTable(*algorithm);
    AddMissingCategoriesTable(*algorithm);
    AddStatisticsTable(*algorithm);
    return algorithm;
}

void NPARChiSquare::AddCountsTable(XMLElement& algorithm) const {
    XMLElement* comparison = result_tables::AddStructuredTable(algorithm, "TwoClassComparison");
    result_tables::RowText rowNames;
    // Row names are the cell codes, with -1 for a given category absent from the field.
    for (const auto& cell : cells) rowNames.AddInteger(cell.code);
    XMLElement* content = result_tables::AddSimpleTable(*comparison, "Content", rowNames.Text(), "0;1");
    for (const auto& cell : cells) {
        result_tables::RowText row;
        row.AddInteger(cell.observed).AddDouble(static_cast<double>(totalN) * cell.weight);
        result_tables::AddRow(*content, row.Text());
    }
}

void NPARChiSquare::AddMissingCategoriesTable(XMLElement& algorithm) const {
    XMLElement* table = nullptr;
    int64_t running = 0;
    // The table is created at the first absent category and its attributes are numbered 0, 1, 2 in
    // cell order; the text comes from the given list at the cell's own position, and is empty when
    // that list is shorter.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].code != -1) continue;
        if (table == nullptr) table = result_tables::AddStructuredTable(algorithm, "ValsNotInTheCategoreis");
        const std::string text = i < givenCategoryTexts.size() ? givenCategoryTexts[i] : std::string();
        result_tables::AddAttribute(*table, std::to_string(running++), text);
    }
}

void NPARChiSquare::AddStatisticsTable(XMLElement& algorithm) const {
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", totalN);
    result_tables::AddDoubleAttribute(*table, "TestStatistic", chiSquare);
    // Degrees of freedom are the category count minus one, absent given categories included.
    result_tables::AddIntegerAttribute(*table, "DegreeOfFreedom", static_cast<int64_t>(categoryCount) - 1);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", pValue);
}
