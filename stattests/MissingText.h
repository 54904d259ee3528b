// Result values that could not be computed are written as "__MISSING__" rather than as the
// formatted system-missing number.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "algcore/MCMV.h"
#include "output/ResultTables.h"

inline bool IsMissingValue(double value)
{
    return MCMV::IsMissing(value) || std::isnan(value);
}

inline std::string FormatOrMissing(double value)
{
    return IsMissingValue(value) ? std::string("__MISSING__") : result_tables::FormatDouble(value);
}

// The decision compares sigLevel with the p-value; a p-value that could not be computed must
// not read as the most negative number and reject.
inline double PValueForDecision(double pValue)
{
    return IsMissingValue(pValue) ? std::nan("") : pValue;
}

// A field position in a Condition table; a field that was never resolved reads as missing.
inline std::string FieldIndexText(int64_t index)
{
    return index >= 0 ? result_tables::FormatInteger(index) : std::string("__MISSING__");
}
