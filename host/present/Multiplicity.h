#pragma once
// Adjusting the significances of several tests of one run for their number.

#include <optional>
#include <string>
#include <vector>

enum class Adjustment { None, Holm, BenjaminiHochberg, Bonferroni };

// "none", "holm", "bh" or "bonferroni"; nothing for any other word.
std::optional<Adjustment> AdjustmentNamed(const std::string& word);
// The word the command line takes ("holm"), and the method in words ("Holm").
std::string AdjustmentWord(Adjustment method);
std::string AdjustmentTitle(Adjustment method);

// The adjusted significances, in the order given. A missing significance stays missing and does
// not count among the tests. Bonferroni multiplies by the count; Holm is the step-down and
// Benjamini-Hochberg the step-up procedure (as R's p.adjust); all are capped at 1. With None the
// values are returned as given.
std::vector<std::optional<double>> AdjustSignificances(const std::vector<std::optional<double>>& raw, Adjustment method);
