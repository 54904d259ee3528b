// The system-missing value: a continuous value equal to it is missing.
#pragma once

#include <cfloat>

class MCMV {
public:
    static constexpr double Missing() { return -DBL_MAX; }
    static constexpr bool IsMissing(double value) { return value == -DBL_MAX; }
};
