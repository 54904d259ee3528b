/*
 * Checks the settings tree: values stored under names in insertion order, typed look-ups that
 * convert a stored value only when nothing is lost, booleans read from numbers and texts, and
 * nested trees that copy by value. Sample builds one tree holding each scalar kind, a text list
 * and a repeated name, and the first test reads it back.
 */
#include <gtest/gtest.h>

#include "algcore/MCSettings.h"

namespace {

// One setting of each scalar kind plus a list of texts, so that every typed look-up in the first
// test has both a matching and a mismatching entry to read.
MCSettings Sample() {
    MCSettings s;
    s.AddSetting("sigLevel", 0.05);
    s.AddSetting("testIndex", int32_t{3});
    s.AddSetting("isSelected", true);
    s.AddSetting("name", "alpha");
    s.AddSetting("numberText", "2.5");
    s.AddSetting("fields", std::vector<std::string>{"a", "b"});
    s.AddSetting("name", "second");  // names may repeat; look-ups see the first
    return s;
}

// A look-up returns true and writes the target only on an exact conversion: the integer 3 reads as
// 3.0 and the text "2.5" parses to 2.5, but 0.05 is refused as an int32 and i stays -1.
TEST(MCSettings, TypedLookupsConvertOnlyWithoutLoss) {
    MCSettings s = Sample();
    double d = -1;
    int32_t i = -1;
    bool b = false;
    std::string text = "unchanged";
    std::vector<std::string> list;

    EXPECT_TRUE(s.GetSettingValByName("sigLevel", d));
    EXPECT_DOUBLE_EQ(d, 0.05);
    EXPECT_TRUE(s.GetSettingValByName("testIndex", d));
    EXPECT_EQ(d, 3.0);
    EXPECT_TRUE(s.GetSettingValByName("numberText", d));
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(s.GetSettingValByName("sigLevel", i));  // 0.05 is not whole
    EXPECT_EQ(i, -1);
    EXPECT_TRUE(s.GetSettingValByName("isSelected", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(s.GetSettingValByName("name", text));
    EXPECT_EQ(text, "alpha");
    // A single text also reads as a one-element list.
    EXPECT_TRUE(s.GetSettingValByName("name", list));
    EXPECT_EQ(list, std::vector<std::string>{"alpha"});
    EXPECT_TRUE(s.GetSettingValByName("fields", list));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));

    // Absent names and unreadable types leave the target untouched.
    d = 7;
    // An absent name, the text "alpha" that does not parse, and a list read as a double all fail,
    // so d keeps 7 across the three calls.
    EXPECT_FALSE(s.GetSettingValByName("absent", d));
    EXPECT_FALSE(s.GetSettingValByName("name", d));
    EXPECT_FALSE(s.GetSettingValByName("fields", d));
    EXPECT_EQ(d, 7);
    MCSettings tree;
    // A scalar never reads as a nested tree.
    EXPECT_FALSE(s.GetSettingValByName("sigLevel", tree));
}

// Integer 1 reads as true, 0.0 as false and the text "true" as true; the text "maybe" fails and b
// keeps the true left by the previous read.
TEST(MCSettings, BooleansReadFromNumbersAndTexts) {
    MCSettings s;
    s.AddSetting("one", int32_t{1});
    s.AddSetting("zero", 0.0);
    s.AddSetting("yes", "true");
    s.AddSetting("bad", "maybe");
    bool b = false;
    EXPECT_TRUE(s.GetSettingValByName("one", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(s.GetSettingValByName("zero", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(s.GetSettingValByName("yes", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(s.GetSettingValByName("bad", b));
    EXPECT_TRUE(b);
}

// Copying outer copies the nested tree and the list of trees with it, so adding "late" to inner
// afterwards leaves the copy's nested tree with one setting.
TEST(MCSettings, NestedTreesCopyDeeplyAndKeepOrder) {
    MCSettings inner;
    inner.AddSetting("AlgorithmName", "OChiSquare");
    MCSettings outer;
    outer.AddSetting("sigLevel", 0.05);
    outer.AddSetting("OChiSquare", inner);
    outer.AddSetting("custom", std::vector<MCSettings>{inner, inner});

    MCSettings copy = outer;
    inner.AddSetting("late", 1.0);  // the tree holds its own copy
    ASSERT_EQ(copy.Size(), 3u);
    EXPECT_EQ(copy.GetSettingNames(), (std::vector<std::string>{"sigLevel", "OChiSquare", "custom"}));
    const MCSettings* nested = copy.GetSettingAt(1).GetListValue();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Size(), 1u);
    // A scalar entry has no nested tree, so GetListValue gives null.
    EXPECT_EQ(copy.GetSettingAt(0).GetListValue(), nullptr);

    std::vector<MCSettings> trees;
    EXPECT_TRUE(copy.GetSettingValByName("custom", trees));
    EXPECT_EQ(trees.size(), 2u);

    // RemoveSetting reports whether the name was found, so the second call fails and two entries
    // remain.
    EXPECT_TRUE(copy.RemoveSetting("OChiSquare"));
    EXPECT_FALSE(copy.RemoveSetting("OChiSquare"));
    EXPECT_EQ(copy.Size(), 2u);
}

}  // namespace
