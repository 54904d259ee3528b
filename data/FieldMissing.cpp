#include "data/FieldMissing.h"

#include <cmath>

int64_t TruncatedWeight(double value) {
    // Weights above 2^31-1 are refused when the data are read; the bound here only keeps the
    // conversion defined for direct callers.
    if (!std::isfinite(value) || MCMV::IsMissing(value) || std::fabs(value) > 9.0e18) return 0;
    return static_cast<int64_t>(value);
}

std::optional<MissingCheck> MissingCheckOf(const MCVarList& varList, int64_t index) {
    if (index < 0 || index >= varList.Size()) return std::nullopt;
    const IMCVariable* variable = varList.GetVarAt(static_cast<int32_t>(index));
    if (variable == nullptr) return std::nullopt;
    // Each kind has at most one missing value, so comparing with it is the whole test.
    for (double code : {MCMV::Missing(), -1.0}) {
        if (IsMissingValue(variable->GetKind(), code)) return MissingCheck{static_cast<std::size_t>(index), code};
    }
    return std::nullopt;
}
