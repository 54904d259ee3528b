// Chi-square goodness of fit of one categorical field's category counts against equal
// proportions or user-given proportions. The observed counts come from the descriptive pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCMV.h"
#include "stattests/NPARTest.h"

struct ChiSquareCell {
    int32_t code = -1;      // category index in the field, -1 for a given category it lacks
    int64_t observed = 0;
    double weight = 0.0;    // expected proportion, not normalised
};

class NPARChiSquare : public NPARTest {
public:
    explicit NPARChiSquare(std::unique_ptr<MCSettings> settings);

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetChiSquare() const { return chiSquare; }
    double GetPValue() const { return pValue; }
    const std::vector<ChiSquareCell>& GetCells() const { return cells; }

private:
    void ReadSettings();
    void ReadCategories();
    void BuildCells(const std::vector<int32_t>& codes);
    void ComputeStatistic();
    void AddExpectedNote(int64_t small, double minExpected);
    void AddCountsTable(XMLElement& algorithm) const;
    void AddMissingCategoriesTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    UnivariateResults* univariateResults = nullptr;
    int32_t measureLevel = 0;
    bool rerunRequested = false;
    int64_t totalN = 0;
    uint64_t categoryCount = 0;
    std::vector<ChiSquareCell> cells;
    int32_t variableIndex = -1;
    int32_t weightIndex = -1;
    double pValue = 0.0;
    double chiSquare = 0.0;
    bool weighted = false;
    double sigLevel = MCMV::Missing();
    bool categoriesGiven = true;
    std::vector<std::string> givenCategoryTexts;
};
