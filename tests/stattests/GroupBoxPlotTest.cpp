// Per-group box plots: hinges at Tukey's depths, fences at 1.5 interquartile ranges, outliers with
// their case ids, and the tables they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KSmirnowLillieforsWilcoxonFixture.h"
#include "algcore/Record.h"
#include "stattests/GroupBoxPlot.h"

namespace {

struct Row {
    double value;
    double weight;
    double id;
};

Record MakeRecord(const Row& row)
{
    Record record;
    const double cells[3] = {row.value, row.weight, row.id};
    record.Assign(cells, 3);
    return record;
}

GroupBoxPlot Plot(const std::vector<Row>& rows, bool weighted)
{
    int64_t total = 0;
    for (const Row& row : rows) total += weighted ? static_cast<int64_t>(row.weight) : 1;
    GroupBoxPlot box(total, 0, weighted ? 1 : -1, 2);
    for (const Row& row : rows) box.AddQuantileRecord(MakeRecord(row));
    box.EndQuantilePass();
    for (const Row& row : rows) box.AddOutlierRecord(MakeRecord(row));
    return box;
}

// R: fivenum(c(1:10, 100)) is 1, 3.5, 6, 8.5, 100; the fences are -4 and 16.
TEST(GroupBoxPlot, HingesFencesAndOutliersAsTukey)
{
    std::vector<Row> rows;
    for (int i = 1; i <= 10; ++i) rows.push_back({static_cast<double>(i), 1.0, 100.0 + i});
    rows.push_back({100.0, 1.0, 7.0});
    rows.push_back({-30.0, 1.0, 8.0});
    rows.push_back({-40.0, 1.0, 9.0});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.value < b.value; });
    const GroupBoxPlot box = Plot(rows, false);
    // 13 values: depth floor(16 / 2) / 2 = 4, so the hinges are the 4th and 10th values.
    EXPECT_EQ(box.LowerHinge(), 2.0);
    EXPECT_EQ(box.Median(), 5.0);
    EXPECT_EQ(box.UpperHinge(), 8.0);
    EXPECT_EQ(box.LowerFence(), -7.0);
    EXPECT_EQ(box.UpperFence(), 17.0);
    EXPECT_EQ(box.SmallestNonOutlier(), 1.0);
    EXPECT_EQ(box.LargestNonOutlier(), 10.0);
    EXPECT_EQ(box.LowOutliers(), (std::vector<double>{-40.0, -30.0}));
    EXPECT_EQ(box.HighOutliers(), std::vector<double>{100.0});

    XMLElement group("StructuredTable");
    box.AddTables(group);
    const XMLElement* table = one_sample::Table(group, "Box");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(one_sample::Rows(*table), std::vector<std::string>{"1;2;5;8;10"});
    const XMLElement* outliers = one_sample::Table(group, "Outliers");
    ASSERT_NE(outliers, nullptr);
    // Each list is written from its last entry to its first, the low ones before the high ones.
    EXPECT_EQ(one_sample::Rows(*outliers), (std::vector<std::string>{"-30;-40;100", "8;9;7"}));
}

TEST(GroupBoxPlot, FractionalDepthInterpolatesAndWeightsCountAsRepeats)
{
    // 11 values 1..10, 100: depth 3.5, so the hinges fall half-way between neighbours.
    std::vector<Row> plain;
    for (int i = 1; i <= 10; ++i) plain.push_back({static_cast<double>(i), 1.0, 0.0});
    plain.push_back({100.0, 1.0, 0.0});
    const GroupBoxPlot a = Plot(plain, false);
    EXPECT_EQ(a.LowerHinge(), 3.5);
    EXPECT_EQ(a.Median(), 6.0);
    EXPECT_EQ(a.UpperHinge(), 8.5);

    // 1, 1, 1, 2, 5, 5, 9 as weights; fivenum gives 1, 1, 2, 5, 9.
    const GroupBoxPlot b = Plot({{1.0, 3.0, 0.0}, {2.0, 1.0, 0.0}, {5.0, 2.9, 0.0}, {9.0, 1.0, 0.0}}, true);
    EXPECT_EQ(b.LowerHinge(), 1.0);
    EXPECT_EQ(b.Median(), 2.0);
    EXPECT_EQ(b.UpperHinge(), 5.0);
}

TEST(GroupBoxPlot, ValueAtAFenceButForRoundingIsNoOutlier)
{
    EXPECT_TRUE(box_compare::Equal(17.0, 17.0 * (1.0 + 1e-15)));
    EXPECT_FALSE(box_compare::Greater(17.0 * (1.0 + 1e-15), 17.0));
    EXPECT_TRUE(box_compare::Greater(17.0 * (1.0 + 1e-12), 17.0));
    EXPECT_FALSE(box_compare::Equal(0.0, 1e-300));
}

TEST(GroupBoxPlot, EmptyGroupWritesEmptyTables)
{
    GroupBoxPlot box(0, 0, -1, -1);
    box.EndQuantilePass();
    XMLElement group("StructuredTable");
    box.AddTables(group);
    EXPECT_EQ(one_sample::Rows(*one_sample::Table(group, "Box")), std::vector<std::string>{";;;;"});
    EXPECT_EQ(one_sample::Rows(*one_sample::Table(group, "Outliers")), (std::vector<std::string>{"", ""}));
}

}  // namespace
