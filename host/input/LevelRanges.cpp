/*
 * Checks analysis levels against open ranges through one shared table.
 */
#include "host/input/LevelRanges.h"

#include <array>

namespace {

struct LevelRange {
    const char* element;
    double upper;  // the level lies strictly between 0 and this
    const char* what;
    const char* advice;
};

constexpr std::array<LevelRange, 3> kLevels = {{
    {"sigLevel", 1.0, "a significance level", "give a fraction between 0 and 1, such as 0.05"},
    {"confidenceLevel", 1.0, "a confidence level", "give a fraction between 0 and 1, such as 0.95"},
    {"ksSimCILevel", 100.0, "a confidence level in percent", "give a number between 0 and 100, such as 99"},
}};

}  // namespace

std::optional<std::string> LevelProblem(const std::string& element, double value) {
    for (const LevelRange& level : kLevels) {
        if (element != level.element) continue;
        // Bounds are exclusive, so sigLevel 1.0 or 0 fails and ksSimCILevel 99 passes. A NaN fails
        // both comparisons and gets the message.
        if (value > 0.0 && value < level.upper) return std::nullopt;
        return std::string("is not ") + level.what + " (the range is 0 to " + (level.upper == 1.0 ? "1" : "100") +
               ", both excluded); " + level.advice;
    }
    // An element not in the table is accepted.
    return std::nullopt;
}
