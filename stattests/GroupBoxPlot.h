// Box-plot statistics of one group of records, for the tests that describe each group by its
// hinges, fences and outliers (Moses, Kruskal-Wallis, median, Jonckheere-Terpstra). Two passes
// over the group's records in ascending order of the value: the first finds the hinges (the
// group's weight W is known beforehand), the second the outliers beyond 1.5 interquartile
// ranges from the hinges and the extremes that are not outliers.
#pragma once

#include <cstdint>
#include <vector>

#include "algcore/Record.h"
#include "algcore/XMLElement.h"
#include "data/HingeTracker.h"

class GroupBoxPlot {
public:
    // `caseIdIndex` -1: no case identifiers are collected. `weightIndex` -1: every record counts 1.
    GroupBoxPlot(int64_t groupWeight, int32_t valueIndex, int32_t weightIndex, int32_t caseIdIndex);

    // First pass: the group's records in ascending order.
    void AddQuantileRecord(const Record& record);
    // Hinges, median and fences; the non-outlier extremes start at the opposite ends of the range.
    void EndQuantilePass();
    // Second pass: every record of the group, in any order.
    void AddOutlierRecord(const Record& record);

    double LowerHinge() const { return hinges.Lower(); }
    double Median() const { return hinges.Median(); }
    double UpperHinge() const { return hinges.Upper(); }
    double LowerFence() const { return lowerFence; }
    double UpperFence() const { return upperFence; }
    double SmallestNonOutlier() const { return smallestNonOutlier; }
    double LargestNonOutlier() const { return largestNonOutlier; }
    const std::vector<double>& LowOutliers() const { return lowOutliers; }
    const std::vector<double>& HighOutliers() const { return highOutliers; }

    // The "Box" and "Outliers" tables of the group under `groupTable`.
    void AddTables(XMLElement& groupTable) const;

private:
    double ValueOf(const Record& record) const;

    int64_t weight;
    int32_t valueIndex;
    int32_t weightIndex;
    int32_t caseIdIndex;
    HingeTracker hinges;
    bool seen = false;
    double minimum = 0.0;
    double maximum = 0.0;
    double lowerFence = 0.0;
    double upperFence = 0.0;
    double smallestNonOutlier;
    double largestNonOutlier;
    std::vector<double> lowOutliers;
    std::vector<double> highOutliers;
    std::vector<double> lowIds;
    std::vector<double> highIds;
};

// Equality and order of values up to a relative 1e-14 (100 machine epsilons), so that a value
// that meets a fence but for rounding is not taken as an outlier.
namespace box_compare {
bool Equal(double a, double b);
bool Greater(double a, double b);
}  // namespace box_compare
