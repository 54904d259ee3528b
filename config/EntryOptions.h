// How a test entry's options pass into the test trees.
#pragma once

#include <span>
#include <string>

#include "algcore/MCSettings.h"

enum class OptionKind {
    Copy,    // copied when present; booleans become the numbers 1 and 0
    Flag,    // read as a boolean when present, written as 1 or 0
    Number,  // read as a number; `fallback` is written when absent
    Fixed,   // `text` is written whatever the entry holds
};

struct OptionRule {
    const char* key;
    OptionKind kind;
    double fallback = 0.0;
    const char* text = nullptr;
};

// Writes the options in the order of the rules.
void ApplyOptions(const MCSettings& entry, std::span<const OptionRule> rules, MCSettings& tree);

// The entry's nested settings when it is a tree whose "isSelected" is true, otherwise null.
const MCSettings* SelectedEntry(const MCSetting& entry);
