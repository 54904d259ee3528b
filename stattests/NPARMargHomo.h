// Marginal homogeneity test of two related ordinal fields: the records are cross-tabulated on the
// fields' common categories, the categories are scored (numeric fields by their values, text
// fields by their position in the category order), and the score sum of the first field over the
// off-diagonal cells is compared with its expectation under homogeneity (normal approximation).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "stattests/CategoryMap.h"
#include "stattests/NPARTest.h"

class NPARMargHomo : public NPARTest {
public:
    explicit NPARMargHomo(std::unique_ptr<MCSettings> settings);

    // The builder's copy of the two fields' categories; required unless "scoreList" is given.
    void SetCategoryMap(std::shared_ptr<const CategoryMap> map) { categoryMap = std::move(map); }

    void SetUnivariateResults(UnivariateResults*) override {}
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    const std::vector<double>& GetScores() const { return scores; }
    double GetZ() const { return zStatistic; }
    double GetP() const { return pTwoTailed; }

private:
    void ReadScores();
    void AddComparisonTable(XMLElement& algorithm) const;

    int32_t weightIndex = -1;
    int32_t firstIndex = -1;
    int32_t secondIndex = -1;
    double sigLevel = 0.05;
    std::shared_ptr<const CategoryMap> categoryMap;
    std::vector<double> scores;
    // k x k weighted counts, row = first field's category, column = second field's, in 64 bits.
    std::vector<std::vector<int64_t>> table;
    int64_t totalN = 0;
    double observed = 0.0;
    double expected = 0.0;
    double variance = 0.0;
    double standardError = 0.0;
    double zStatistic = 0.0;
    double pTwoTailed = 0.0;
};
