// Collects the translation's warnings, each argument a joined name list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/NPARTranslator.h"

// Warning codes of the translation.
namespace warning_code {
constexpr int32_t kRelatedContinuousUnused = 220014;
constexpr int32_t kRelatedOrdinalUnused = 220015;
constexpr int32_t kRelatedNominalUnused = 220016;
constexpr int32_t kRelatedOrdinalCount = 220018;
constexpr int32_t kRelatedNominalCount = 220019;
constexpr int32_t kRelatedNoField = 220020;
constexpr int32_t kChiSquareContinuous = 220021;
constexpr int32_t kOneSampleNoField = 220022;
constexpr int32_t kOneSampleRejected = 220023;
constexpr int32_t kGroupNotCategorical = 220024;
constexpr int32_t kIndependentUnusable = 220025;
constexpr int32_t kRelatedRankCount = 220027;
constexpr int32_t kUnknownEntry = 220028;
}  // namespace warning_code

class WarningList {
public:
    // Adds a warning with one argument, only when there is a name to report.
    void AddWhenAny(int32_t code, const std::vector<std::string>& names);
    // Adds a warning with two arguments, only when the first list has a name.
    void AddWhenAny(int32_t code, const std::vector<std::string>& names,
                    const std::vector<std::string>& more);

    const std::vector<TranslationWarning>& Items() const { return items_; }

private:
    std::vector<TranslationWarning> items_;
};
