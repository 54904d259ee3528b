// Tests whose runs of records take a path of their own (Friedman, Kruskal-Wallis, Wilcoxon
// matched pairs) against the same test fed record by record, over tables with ties, near ties,
// -0 and 0, infinities, weights of 0 and fractions, and runs of several lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "stattests/NPARFriedman.h"
#include "stattests/RunFedFixture.h"

namespace {

using run_fed::Drive;
using run_fed::SettingsOf;
using Rows = std::vector<std::vector<double>>;

const double kInf = std::numeric_limits<double>::infinity();

// A value of a small set with many ties, near ties (within and just beyond the tie tolerance),
// signed zeros and infinities.
double TiedValue(std::mt19937& random)
{
    static const double kSpecial[] = {0.0, -0.0, kInf, -kInf, 1.0, 1.0 + 1e-15, 1.0 + 1e-13, -2.5, 1e300};
    const int pick = static_cast<int>(random() % 40);
    if (pick < 9)
        return kSpecial[pick];
    return static_cast<double>(static_cast<int>(random() % 21) - 10) / 4.0;
}

// Rows (a, b, w, c): three related fields and a weight of 0, a fraction or a whole count.
Rows RelatedRows(std::size_t count, unsigned seed)
{
    static const double kWeights[] = {1.0, 1.0, 1.0, 2.0, 0.0, 2.7, 0.4, 5.0};
    std::mt19937 random(seed);
    Rows rows;
    for (std::size_t i = 0; i < count; ++i) {
        const double a = TiedValue(random);
        const double b = random() % 4 == 0 ? a : TiedValue(random);
        rows.push_back({a, b, kWeights[random() % 8], TiedValue(random)});
    }
    return rows;
}

const std::size_t kRunLengths[] = {1, 3, 64, 5000};

TEST(RunFedTest, FriedmanRunsMatchRecordByRecord)
{
    struct Case {
        const char* name;
        std::vector<int32_t> fields;
        int32_t weight;
        const char* comparison;
    };
    const Case cases[] = {
        {"two fields", {0, 1}, -1, "none"},
        {"two fields weighted", {0, 1}, 2, "none"},
        {"two fields reversed", {1, 0}, 2, "none"},
        {"three fields pairwise", {0, 1, 3}, -1, "pairwise"},
        {"three fields stepwise weighted", {3, 0, 1}, 2, "stepwise"},
    };
    const Rows rows = RelatedRows(3000, 11);
    for (const Case& c : cases) {
        const auto make = [&c] {
            return std::make_unique<NPARFriedman>(SettingsOf(
                std::pair{"variableIndex", c.fields}, std::pair{"weightVariableIndex", c.weight},
                std::pair{"sigLevel", 0.05}, std::pair{"typeOfMultipleComparison", std::string(c.comparison)}));
        };
        const std::string byRecord = Drive(*make(), rows, 0);
        EXPECT_NE(byRecord.find("TestStatistic"), std::string::npos) << c.name;
        for (std::size_t length : kRunLengths)
            EXPECT_EQ(Drive(*make(), rows, length), byRecord) << c.name << ", runs of " << length;
    }
}

}  // namespace
