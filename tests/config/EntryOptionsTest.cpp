// How option values pass from a test entry into a test tree.
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "config/EntryOptions.h"

namespace config_test {
namespace {

// Checks ApplyOptions and SelectedEntry. ApplyOptions reads an entry's settings through a list of
// OptionRule values and writes the resulting options into a separate tree. SelectedEntry decides
// whether a setting counts as a selected entry. Copy rules pass a value through with its type,
// except that booleans come out as 1 or 0. Flag rules read the text 'TRUE' as 1 and drop 'yes' or
// an absent key. Number rules read numbers or numeric text and fall back to the rule's default.
// Fixed rules write their own value whatever the entry holds.
struct CopyCase {
    MCSettingValue value;
    const char* written;
};

TEST(EntryOptions, CopiedValuesKeepTheirTypeButBooleansBecomeNumbers) {
    const std::vector<CopyCase> cases = {
        {true, "k=1"},
        {false, "k=0"},
        {std::vector<bool>{true, false}, "k=[1,0]"},
        {2.5, "k=2.5"},
        {int32_t{7}, "k=7"},
        {std::string("true"), "k='true'"},
        {std::vector<std::string>{"a", "b"}, "k=['a','b']"},
        {std::vector<double>{1.0, 2.0}, "k=[1,2]"},
    };
    const OptionRule rule{"k", OptionKind::Copy};
    for (const auto& c : cases) {
        MCSettings tree;
        // Each case gets a fresh tree and a one-rule span, so the expected text holds only the key
        // k and no value from an earlier case.
        ApplyOptions(Tree({{"k", c.value}}), {&rule, 1}, tree);
        EXPECT_EQ(Describe(tree), c.written);
    }
}

TEST(EntryOptions, FlagsAndNumbersAreReadByTheirType) {
    const OptionRule rules[] = {{"flag", OptionKind::Flag},
                                {"badFlag", OptionKind::Flag},
                                {"absentFlag", OptionKind::Flag},
                                {"number", OptionKind::Number, -1.0},
                                {"textNumber", OptionKind::Number, -1.0},
                                {"badNumber", OptionKind::Number, -1.0},
                                {"absentNumber", OptionKind::Number, -1.0},
                                {"fixed", OptionKind::Fixed, 0.0, "normal"}};
    const MCSettings entry = Tree({{"flag", std::string("TRUE")}, {"badFlag", std::string("yes")},
                                   {"number", int32_t{3}}, {"textNumber", std::string("0.25")},
                                   {"badNumber", std::string("n/a")}, {"fixed", std::string("other")}});
    MCSettings tree;
    ApplyOptions(entry, rules, tree);
    // Keys come out in rule order, not entry order. badFlag and absentFlag are left out entirely,
    // while badNumber and absentNumber both write the default -1. fixed ignores the entry's
    // 'other' and writes 'normal'.
    EXPECT_EQ(Describe(tree), "flag=1; number=3; textNumber=0.25; badNumber=-1; absentNumber=-1; fixed='normal'");
}

TEST(EntryOptions, OnlyTreesMarkedSelectedAreSelected) {
    struct Case {
        const char* label;
        MCSetting setting;
        bool selected;
    };
    const std::vector<Case> cases = {
        {"selected", MCSetting("e", MCSettingListValue(Tree({{"isSelected", true}}))), true},
        {"selected as text", MCSetting("e", MCSettingListValue(Tree({{"isSelected", std::string("true")}}))), true},
        {"unselected", MCSetting("e", MCSettingListValue(Tree({{"isSelected", false}}))), false},
        {"no isSelected", MCSetting("e", MCSettingListValue(Tree({{"testValue", 1.0}}))), false},
        {"not a tree", MCSetting("e", true), false},
    };
    // Text 'true' counts as selected like the boolean. A setting whose value is not a tree, or a
    // tree without isSelected, gives nullptr.
    for (const auto& c : cases) EXPECT_EQ(SelectedEntry(c.setting) != nullptr, c.selected) << c.label;
}

}  // namespace
}  // namespace config_test
