// The running minimum and maximum of a field's values, as the descriptive statistics keep them:
// the first value that is not missing, replaced only by a strictly smaller (larger) one. So of
// equal values (-0 and 0) the first stays, and so does a NaN met first.
#pragma once

#include "algcore/MCMV.h"

namespace running_range {

inline void TakeMinimum(double& minimum, double x)
{
    if (MCMV::IsMissing(minimum) || minimum > x)
        minimum = x;
}

inline void TakeMaximum(double& maximum, double x)
{
    if (MCMV::IsMissing(maximum) || x > maximum)
        maximum = x;
}

}  // namespace running_range
