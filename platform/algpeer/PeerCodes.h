// Message codes of the peer layer itself (the host's catalogue holds their texts).
#pragma once

#include <cstdint>

namespace algpeer {

// The parameter document is missing or not in the parameter-document form.
inline constexpr int32_t kBadParameterDocument = 240050;
// The host's data model (input fields or prepared records) cannot be read.
inline constexpr int32_t kBadDataModel = 240051;
// The host failed to deliver a record, or delivered one that does not fit its data model.
inline constexpr int32_t kRecordReadFailed = 240052;

}  // namespace algpeer
