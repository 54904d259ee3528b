// Tests whose runs of records take a path of their own (Friedman, Kruskal-Wallis, Wilcoxon
// matched pairs) against the same test fed record by record, over tables with ties, near ties,
// -0 and 0, infinities, weights of 0 and fractions, and runs of several lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "stattests/NPARFriedman.h"
#include "stattests/NPARKruskalWOneWay.h"
#include "stattests/NPARSign.h"
#include "stattests/NPARWilcoxonPairs.h"
#include "stattests/RunFedFixture.h"

namespace {

using run_fed::Drive;
using run_fed::SettingsOf;
using Rows = std::vector<std::vector<double>>;

const double kInf = std::numeric_limits<double>::infinity();

// A value of a small set with many ties, near ties (within and just beyond the tie tolerance),
// signed zeros and, unless `finite`, infinities (which leave nothing to bin).
double TiedValue(std::mt19937& random, bool finite)
{
    static const double kSpecial[] = {0.0, -0.0, 1.0, 1.0 + 1e-15, 1.0 + 1e-13, -2.5, 1e300, kInf, -kInf};
    const int pick = static_cast<int>(random() % 40);
    if (pick < (finite ? 6 : 9))
        return kSpecial[pick];
    return static_cast<double>(static_cast<int>(random() % 21) - 10) / 4.0;
}

// Rows (a, b, w, c): three related fields and a weight of 0, a fraction or a whole count.
Rows RelatedRows(std::size_t count, unsigned seed, bool finite = false)
{
    static const double kWeights[] = {1.0, 1.0, 1.0, 2.0, 0.0, 2.7, 0.4, 5.0};
    std::mt19937 random(seed);
    Rows rows;
    for (std::size_t i = 0; i < count; ++i) {
        const double a = TiedValue(random, finite);
        const double b = random() % 4 == 0 ? a : TiedValue(random, finite);
        rows.push_back({a, b, kWeights[random() % 8], TiedValue(random, finite)});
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

// Without a weight field the first pass takes its own path; with one, and with a weight field
// whose weights are all 1, the record path. Every pair tied (no difference but 0) is a case too.
TEST(RunFedTest, MatchedPairsRunsMatchRecordByRecord)
{
    const Rows rows = RelatedRows(3000, 5);
    const Rows finite = RelatedRows(3000, 6, true);
    Rows tied;
    for (const auto& row : rows)
        tied.push_back({row[0], row[0], 1.0, row[3]});
    struct Case {
        const char* name;
        const Rows* rows;
        int32_t weight;
    };
    const Case cases[] = {
        {"unweighted", &rows, -1}, {"finite", &finite, -1}, {"weighted", &rows, 2}, {"all tied", &tied, -1}};
    for (const Case& c : cases) {
        const auto settings = [&c] {
            return SettingsOf(std::pair{"variableIndex", std::vector<int32_t>{0, 1}},
                              std::pair{"weightVariableIndex", c.weight}, std::pair{"sigLevel", 0.05});
        };
        const std::string wilcoxon = Drive(*std::make_unique<NPARWilcoxonPairs>(settings()), *c.rows, 0);
        const std::string sign = Drive(*std::make_unique<NPARSign>(settings()), *c.rows, 0);
        EXPECT_NE(wilcoxon.find("TestStatistic"), std::string::npos) << c.name;
        for (std::size_t length : kRunLengths) {
            EXPECT_EQ(Drive(*std::make_unique<NPARWilcoxonPairs>(settings()), *c.rows, length), wilcoxon)
                << c.name << ", runs of " << length;
            EXPECT_EQ(Drive(*std::make_unique<NPARSign>(settings()), *c.rows, length), sign)
                << c.name << ", runs of " << length;
        }
    }
}

// Rows (x, g, w) in ascending order of x, as the keyed worker hands them over: groups 0 .. 4 and
// a code beyond them (no group), none in group 3.
Rows GroupedRows(std::size_t count, unsigned seed)
{
    static const double kCodes[] = {0, 1, 2, 4, 4, 0, 7};
    static const double kWeights[] = {1.0, 1.0, 3.0, 0.0, 2.5};
    std::mt19937 random(seed);
    Rows rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({TiedValue(random, i % 2 == 0), kCodes[random() % 7], kWeights[random() % 5]});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return rows;
}

// Without a weight field, and with the descriptive count of the test field, the main pass ranks
// by its own sums: the result must be that of the general ranking, taken record by record without
// that count. The box plots' passes take runs too.
TEST(RunFedTest, KruskalWallisRunsMatchTheGeneralRanking)
{
    const Rows rows = GroupedRows(3000, 9);
    struct Case {
        const char* name;
        int32_t weight;
        const char* comparison;
    };
    const Case cases[] = {
        {"unweighted", -1, "none"},
        {"weighted", 2, "none"},
        {"pairwise", -1, "pairwise"},
        {"stepwise", -1, "stepwise"},
    };
    run_fed::CountsOnly counts(static_cast<int64_t>(rows.size()));
    for (const Case& c : cases) {
        const auto make = [&c] {
            return std::make_unique<NPARKruskalWOneWay>(SettingsOf(
                std::pair{"variableIndex", int32_t{0}}, std::pair{"groupVariableIndex", int32_t{1}},
                std::pair{"weightVariableIndex", c.weight}, std::pair{"numberOfCategories", 5.0},
                std::pair{"sigLevel", 0.05}, std::pair{"typeOfMultipleComparison", std::string(c.comparison)}));
        };
        const std::string general = Drive(*make(), rows, 0);
        EXPECT_NE(general.find("MeanOfRank"), std::string::npos) << c.name;
        EXPECT_EQ(Drive(*make(), rows, 0, &counts), general) << c.name << ", record by record";
        for (std::size_t length : kRunLengths)
            EXPECT_EQ(Drive(*make(), rows, length, &counts), general) << c.name << ", runs of " << length;
    }
}

}  // namespace
