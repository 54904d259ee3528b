/*
 * Passes a test entry's options into a test tree: each rule reads one key from the entry's
 * settings and writes it under the same key into the tree, converted or defaulted as its kind
 * says. SelectedEntry decides which entries take part at all, by their nested "isSelected" flag.
 */
#include "config/EntryOptions.h"

#include <cstdint>
#include <vector>

namespace {

// The planner's trees carry booleans as numbers.
MCSettingValue AsNumbers(const MCSettingValue& value) {
    // A single boolean and a list of booleans are both converted, e.g. {true, false, true} becomes
    // {1, 0, 1}; any other value type passes through unchanged.
    if (const auto* flag = std::get_if<bool>(&value)) return int32_t{*flag ? 1 : 0};
    if (const auto* flags = std::get_if<std::vector<bool>>(&value)) {
        std::vector<int32_t> numbers;
        for (bool f : *flags) numbers.push_back(f ? 1 : 0);
        return numbers;
    }
    return value;
}

// Copy and Flag write nothing when the entry lacks the key, while Number writes a value in every
// case, with the rule's fallback set before the read, and Fixed never reads the entry.
void ApplyOption(const MCSettings& entry, const OptionRule& rule, MCSettings& tree) {
    switch (rule.kind) {
        case OptionKind::Copy:
            if (const MCSetting* setting = entry.FindSetting(rule.key)) {
                tree.AddSetting(rule.key, AsNumbers(setting->GetValue()));
            }
            return;
        case OptionKind::Flag: {
            bool flag = false;
            if (entry.GetSettingValByName(rule.key, flag)) tree.AddSetting(rule.key, int32_t{flag ? 1 : 0});
            return;
        }
        case OptionKind::Number: {
            double number = rule.fallback;
            entry.GetSettingValByName(rule.key, number);
            tree.AddSetting(rule.key, number);
            return;
        }
        case OptionKind::Fixed:
            tree.AddSetting(rule.key, rule.text);
            return;
    }
}

}  // namespace

void ApplyOptions(const MCSettings& entry, std::span<const OptionRule> rules, MCSettings& tree) {
    for (const auto& rule : rules) ApplyOption(entry, rule, tree);
}

const MCSettings* SelectedEntry(const MCSetting& entry) {
    const MCSettings* tree = entry.GetListValue();
    bool selected = false;
    // Three cases give null: a setting without nested settings, an "isSelected" that cannot be
    // read, or one that is false.
    if (tree == nullptr || !tree->GetSettingValByName("isSelected", selected) || !selected) return nullptr;
    return tree;
}
