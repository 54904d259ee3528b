#include "data/FieldMissing.h"

#include <cmath>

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
