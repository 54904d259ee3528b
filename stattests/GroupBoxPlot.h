// Box-plot statistics of one group of records, for the tests that describe each group by its
// hinges, fences and outliers (Moses, Kruskal-Wallis, median, Jonckheere-Terpstra). Two passes
// over the group's records in ascending order of the value: the first finds the hinges (the
// group's weight W is known beforehand), the second the outliers beyond 1.5 interquartile
// ranges from the hinges and the extremes that are not outliers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "algcore/Record.h"
#include "algcore/XMLElement.h"
#include "data/HingeTracker.h"

// Equality and order of values up to a relative 1e-14 (100 machine epsilons), so that a value
// that meets a fence but for rounding is not taken as an outlier. Asked for every record.
namespace box_compare {
inline bool Equal(double a, double b)
{
    constexpr double kRelativeTolerance = 2.220446049250313e-14;
    if (a == b) return true;  // both +inf, or |a - b| = 0
    if (a == 0.0 || b == 0.0) return false;
    return std::max(std::fabs(a), std::fabs(b)) * kRelativeTolerance >= std::fabs(a - b);
}
// The plain order first: most values lie plainly within what they are compared with.
inline bool Greater(double a, double b) { return a > b && !Equal(a, b); }
}  // namespace box_compare

class GroupBoxPlot {
public:
    // `caseIdIndex` -1: no case identifiers are collected. `weightIndex` -1: every record counts 1.
    GroupBoxPlot(int64_t groupWeight, int32_t valueIndex, int32_t weightIndex, int32_t caseIdIndex);

    // First pass: the group's records in ascending order.
    void AddQuantileRecord(const Record& record) { AddQuantileValue(ValueOf(record), WeightOf(record)); }
    // The same for a record's value and truncated weight. Values that reach no hinge still looked
    // for only move the hinges on: ones of weight 1 are counted, and handed on together.
    void AddQuantileValue(double x, int64_t w)
    {
        minimum = seen ? std::min(minimum, x) : x;
        maximum = seen ? std::max(maximum, x) : x;
        seen = true;
        if (w == 1 && skipped < headroom) {
            ++skipped;
            lastSkipped = x;
            return;
        }
        AddToHinges(x, w);
    }
    // Hinges, median and fences; the non-outlier extremes start at the opposite ends of the range.
    void EndQuantilePass();
    // Second pass: every record of the group, in any order.
    void AddOutlierRecord(const Record& record)
    {
        AddOutlierValue(ValueOf(record), caseIdIndex >= 0 ? record[static_cast<std::size_t>(caseIdIndex)] : 0.0);
    }
    // The same for a record's value and case id (any when none are collected).
    void AddOutlierValue(double x, double id)
    {
        const bool aboveUpper = box_compare::Greater(x, upperFence);
        const bool belowLower = !aboveUpper && box_compare::Greater(lowerFence, x);
        if (aboveUpper || belowLower) AddOutlier(x, id, aboveUpper);
        if (!aboveUpper && box_compare::Greater(x, largestNonOutlier)) largestNonOutlier = x;
        if (!belowLower && box_compare::Greater(smallestNonOutlier, x)) smallestNonOutlier = x;
    }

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
    double ValueOf(const Record& record) const { return record[static_cast<std::size_t>(valueIndex)]; }
    int64_t WeightOf(const Record& record) const;
    // Hands on the values counted since the last one added, then adds this one.
    void AddToHinges(double x, int64_t w);
    void AddOutlier(double x, double id, bool high);

    int64_t weight;
    int32_t valueIndex;
    int32_t weightIndex;
    int32_t caseIdIndex;
    HingeTracker hinges;
    int64_t headroom = 0;  // of weight-1 values that can be counted instead of added
    int64_t skipped = 0;
    double lastSkipped = 0.0;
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

