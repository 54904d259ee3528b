#pragma once
// The ranges of the analysis levels, checked alike whether a level comes from the command line
// or from a parameter document.

#include <optional>
#include <string>

// Why `value` cannot be the level named by the parameter document element `element`
// ("sigLevel", "confidenceLevel", "ksSimCILevel"): "is not a significance level; give ...".
// Nothing for an acceptable value or an element that is not a level.
std::optional<std::string> LevelProblem(const std::string& element, double value);
