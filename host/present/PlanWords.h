#pragma once
// The settings of a plan in the user's words: the command-line option that asks for a setting
// ("--test-value 80", "--comparisons stepwise") or a short phrase for a default the command line
// has no option for ("categories from the data"). Settings the user never gives are left out.

#include <string>
#include <utility>
#include <vector>

// One test's settings (name, value as the plan renders it) in words, in a fixed order.
std::vector<std::string> TestOptionsInWords(const std::vector<std::pair<std::string, std::string>>& settings);

// The shared settings in words ("--sig 0.05"); "" for one that is only the library's bookkeeping.
std::string SharedSettingInWords(const std::string& name, const std::string& value);
