// McNemar test: whether the share of "success" differs between two related categorical fields.
// Each field's categories are split into success and failure, by the user's list or, without one,
// by the first record (the first field's category there is the success). One pass fills the 2 x 2
// table; the continuity-corrected chi-square on the discordant cells b and c decides, and for
// b + c < 26 the exact binomial significance is reported as well.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stattests/CategoryMap.h"
#include "stattests/NPARTest.h"

class NPARMcNemar : public NPARTest {
public:
    explicit NPARMcNemar(std::unique_ptr<MCSettings> settings);

    // The builder's copy of the two fields' categories; required.
    void SetCategoryMap(std::shared_ptr<const CategoryMap> map) { categoryMap = std::move(map); }

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetChiSquare() const { return chiSquare; }
    double GetAsymptoticP() const { return pAsymptotic; }
    double GetExactP() const { return pExact; }

private:
    void ReadSettings();
    void DefineSuccesses();
    void MarkListedSuccesses();
    void CheckDataCategories();
    void SetSuccessesFromFirstRecord(int32_t firstCategory);
    bool IsSuccess(std::size_t field, double value) const;
    void AddStatisticsTable(XMLElement& algorithm) const;
    void AddComparisonTable(XMLElement& algorithm) const;
    bool ExactReported() const { return successThenFailure + failureThenSuccess < 26; }

    int32_t weightIndex = -1;
    int32_t firstIndex = -1;
    int32_t secondIndex = -1;
    double sigLevel = 0.05;
    bool userSpecifiesLists = false;
    std::vector<double> successValues;
    std::vector<std::string> successLabels;
    std::vector<std::string> successEntered;
    std::vector<double> firstSuccessList, secondSuccessList, firstFailList, secondFailList;
    std::shared_ptr<const CategoryMap> categoryMap;
    UnivariateResults* univariateResults = nullptr;
    const FieldCategories* fields[2] = {nullptr, nullptr};
    std::vector<bool> successFlags[2];
    bool flagsSet = false;
    // Weighted cells in 64 bits: large frequency weights must not wrap.
    int64_t bothSuccess = 0;
    int64_t successThenFailure = 0;  // b
    int64_t failureThenSuccess = 0;  // c
    int64_t bothFailure = 0;
    double chiSquare = 0.0;
    double pAsymptotic = 0.0;
    double pExact = 0.0;
};
