/*
 * Does the box plot's work that is not asked of every record: handing counted weight-1 values to
 * the hinge tracker, deriving the fences from the hinges, and writing the group's tables.
 */
#include "stattests/GroupBoxPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/FieldMissing.h"
#include "output/ResultTables.h"

GroupBoxPlot::GroupBoxPlot(int64_t groupWeight, int32_t valueIndex_, int32_t weightIndex_, int32_t caseIdIndex_)
    : weight(groupWeight),
      valueIndex(valueIndex_),
      weightIndex(weightIndex_),
      caseIdIndex(caseIdIndex_),
      smallestNonOutlier(std::numeric_limits<double>::max()),
      largestNonOutlier(-std::numeric_limits<double>::max())
{
    // The tracker needs the group's weight before any value, to know where the hinges lie.
    hinges.Reset(groupWeight);
}

int64_t GroupBoxPlot::WeightOf(const Record& record) const
{
    return weightIndex >= 0 ? TruncatedWeight(record[static_cast<std::size_t>(weightIndex)]) : 1;
}

void GroupBoxPlot::AddToHinges(double x, int64_t w)
{
    // Values counted so far are handed on before x, keeping the tracker's input in arrival order.
    if (skipped > 0) hinges.Skip(skipped, lastSkipped);
    skipped = 0;
    hinges.Add(x, w);
    // Once every hinge has its value no later value changes one.
    headroom = hinges.Found() ? std::numeric_limits<int64_t>::max() : hinges.Headroom();
}

void GroupBoxPlot::EndQuantilePass()
{
    // Values still counted at the end must reach the tracker before it finishes.
    if (skipped > 0) hinges.Skip(skipped, lastSkipped);
    skipped = 0;
    hinges.Finish();
    const double iqr = hinges.Upper() - hinges.Lower();
    // Hinges 2 and 6 give an interquartile range of 4 and fences -4 and 12.
    lowerFence = hinges.Lower() - 1.5 * iqr;
    upperFence = hinges.Upper() + 1.5 * iqr;
    // Without values the extremes keep the sentinels set at construction.
    if (!seen) return;
    smallestNonOutlier = maximum;
    largestNonOutlier = minimum;
}

void GroupBoxPlot::AddOutlier(double x, double id, bool high)
{
    (high ? highOutliers : lowOutliers).push_back(x);
    // Ids are kept in step with the outliers only when they are collected.
    if (caseIdIndex >= 0) (high ? highIds : lowIds).push_back(id);
}

void GroupBoxPlot::AddTables(XMLElement& groupTable) const
{
    std::vector<double> box;
    // An empty or weightless group gets an empty box.
    if (seen && weight > 0)
        box = {smallestNonOutlier, hinges.Lower(), hinges.Median(), hinges.Upper(), largestNonOutlier};
    result_tables::AddBoxTable(groupTable, box);
    result_tables::AddOutliersTable(groupTable, lowOutliers, highOutliers, lowIds, highIds);
}
