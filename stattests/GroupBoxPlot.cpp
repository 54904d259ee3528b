#include "stattests/GroupBoxPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/FieldMissing.h"
#include "output/ResultTables.h"

namespace box_compare {

namespace {
constexpr double kRelativeTolerance = 2.220446049250313e-14;
}  // namespace

bool Equal(double a, double b)
{
    if (a == b) return true;  // both +inf, or |a - b| = 0
    if (a == 0.0 || b == 0.0) return false;
    return std::max(std::fabs(a), std::fabs(b)) * kRelativeTolerance >= std::fabs(a - b);
}

// The plain order first: most values lie plainly within what they are compared with.
bool Greater(double a, double b) { return a > b && !Equal(a, b); }

}  // namespace box_compare

GroupBoxPlot::GroupBoxPlot(int64_t groupWeight, int32_t valueIndex_, int32_t weightIndex_, int32_t caseIdIndex_)
    : weight(groupWeight),
      valueIndex(valueIndex_),
      weightIndex(weightIndex_),
      caseIdIndex(caseIdIndex_),
      smallestNonOutlier(std::numeric_limits<double>::max()),
      largestNonOutlier(-std::numeric_limits<double>::max())
{
    hinges.Reset(groupWeight);
}

double GroupBoxPlot::ValueOf(const Record& record) const { return record[static_cast<std::size_t>(valueIndex)]; }

void GroupBoxPlot::AddQuantileRecord(const Record& record)
{
    const double x = ValueOf(record);
    const int64_t w = weightIndex >= 0 ? TruncatedWeight(record[static_cast<std::size_t>(weightIndex)]) : 1;
    hinges.Add(x, w);
    minimum = seen ? std::min(minimum, x) : x;
    maximum = seen ? std::max(maximum, x) : x;
    seen = true;
}

void GroupBoxPlot::EndQuantilePass()
{
    hinges.Finish();
    const double iqr = hinges.Upper() - hinges.Lower();
    lowerFence = hinges.Lower() - 1.5 * iqr;
    upperFence = hinges.Upper() + 1.5 * iqr;
    if (!seen) return;
    smallestNonOutlier = maximum;
    largestNonOutlier = minimum;
}

void GroupBoxPlot::AddOutlierRecord(const Record& record)
{
    const double x = ValueOf(record);
    const double id = caseIdIndex >= 0 ? record[static_cast<std::size_t>(caseIdIndex)] : 0.0;
    const bool aboveUpper = box_compare::Greater(x, upperFence);
    const bool belowLower = !aboveUpper && box_compare::Greater(lowerFence, x);
    if (aboveUpper) {
        highOutliers.push_back(x);
        if (caseIdIndex >= 0) highIds.push_back(id);
    } else if (belowLower) {
        lowOutliers.push_back(x);
        if (caseIdIndex >= 0) lowIds.push_back(id);
    }
    if (!aboveUpper && box_compare::Greater(x, largestNonOutlier)) largestNonOutlier = x;
    if (!belowLower && box_compare::Greater(smallestNonOutlier, x)) smallestNonOutlier = x;
}

void GroupBoxPlot::AddTables(XMLElement& groupTable) const
{
    std::vector<double> box;
    if (seen && weight > 0)
        box = {smallestNonOutlier, hinges.Lower(), hinges.Median(), hinges.Upper(), largestNonOutlier};
    result_tables::AddBoxTable(groupTable, box);
    result_tables::AddOutliersTable(groupTable, lowOutliers, highOutliers, lowIds, highIds);
}
