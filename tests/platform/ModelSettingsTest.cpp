// The parameter document read into settings and written back.
#include <gtest/gtest.h>

#include "algpeer/MCSettingsFactory.h"
#include "algpeer/PeerCodes.h"
#include "hostsvc/XMLDocument.h"

namespace {

using algpeer::MCSettingsFactory;

// MakeModelSettings answers 0 when the whole document is read and 1 when it is refused, setting
// status as well.
uint32_t Read(const std::string& text, MCSettings& settings, int32_t& status) {
    return MCSettingsFactory::MakeModelSettings(*hostsvc::XMLDocument::parse(text), settings, &status);
}

// Covers each element form: scalars of the four types, lists of every item type including an empty
// one, nested settings, a settings name used twice, a comment and padded text.
const char* const kFullDocument = R"(<?xml version="1.0"?>
<parameters>
  <!-- globals first -->
  <list name="oneSampleVariables" of="string"><item>a &amp; b</item><item> padded </item></list>
  <double name="sigLevel">0.05</double>
  <double name="tiny"> -1e-300 </double>
  <int name="seed">-2000000</int>
  <bool name="isAutomaticallyOneSample">false</bool>
  <string name="blank">   </string>
  <string name="empty"></string>
  <settings name="OChiSquare">
    <bool name="isSelected">true</bool>
    <list name="custom" of="settings">
      <settings><string name="categoryValue">L</string><double name="expectedValue">2</double></settings>
      <settings><string name="categoryValue">M</string><double name="expectedValue">0.1</double></settings>
    </list>
    <list name="none" of="int"/>
  </settings>
  <settings name="OChiSquare"><bool name="isSelected">false</bool></settings>
  <list name="weights" of="double"><item>0.1</item><item>1e300</item></list>
  <list name="flags" of="bool"><item>true</item><item>false</item></list>
  <list name="counts" of="int"><item>1</item><item>+2</item></list>
</parameters>)";

TEST(ModelSettings, ReadsEveryFormInDocumentOrderKeepingRepeatedNames) {
    MCSettings settings;
    int32_t status = 0;
    ASSERT_EQ(Read(kFullDocument, settings, status), 0u);
    EXPECT_EQ(status, 0);
    // Names come back in document order, the comment adds nothing, and both OChiSquare entries are
    // kept separately.
    EXPECT_EQ(settings.GetSettingNames(),
              (std::vector<std::string>{"oneSampleVariables", "sigLevel", "tiny", "seed", "isAutomaticallyOneSample",
                                        "blank", "empty", "OChiSquare", "OChiSquare", "weights", "flags", "counts"}));
    std::vector<std::string> fields;
    ASSERT_TRUE(settings.GetSettingValByName("oneSampleVariables", fields));
    // The entity is decoded, and the spaces around " padded " are kept inside list items.
    EXPECT_EQ(fields, (std::vector<std::string>{"a & b", " padded "}));
    EXPECT_EQ(std::get<double>(settings.GetSettingAt(1).GetValue()), 0.05);
    // " -1e-300 " reads as a number despite its spaces, while the string values below keep theirs,
    // so the spaces are dropped only around numbers.
    EXPECT_EQ(std::get<double>(settings.GetSettingAt(2).GetValue()), -1e-300);
    EXPECT_EQ(std::get<int32_t>(settings.GetSettingAt(3).GetValue()), -2000000);
    EXPECT_EQ(std::get<bool>(settings.GetSettingAt(4).GetValue()), false);
    EXPECT_EQ(std::get<std::string>(settings.GetSettingAt(5).GetValue()), "   ");
    EXPECT_EQ(std::get<std::string>(settings.GetSettingAt(6).GetValue()), "");
    EXPECT_EQ(std::get<std::vector<bool>>(settings.GetSettingAt(10).GetValue()), (std::vector<bool>{true, false}));
    // "+2" is read as the integer 2.
    EXPECT_EQ(std::get<std::vector<int32_t>>(settings.GetSettingAt(11).GetValue()), (std::vector<int32_t>{1, 2}));

    MCSettings chi;
    // Lookup by a repeated name gives the first OChiSquare, the one that holds "custom"; the
    // second is reachable only by index.
    ASSERT_TRUE(settings.GetSettingValByName("OChiSquare", chi));
    std::vector<MCSettings> custom;
    ASSERT_TRUE(chi.GetSettingValByName("custom", custom));
    ASSERT_EQ(custom.size(), 2u);
    double expected = 0;
    EXPECT_TRUE(custom[1].GetSettingValByName("expectedValue", expected));
    EXPECT_EQ(expected, 0.1);
    // GetListValue points to the nested settings of a settings entry; index 8 is the second
    // OChiSquare, whose isSelected is false.
    const auto& second = settings.GetSettingAt(8).GetListValue();
    ASSERT_NE(second, nullptr);
    bool selected = true;
    EXPECT_TRUE(second->GetSettingValByName("isSelected", selected));
    EXPECT_FALSE(selected);
}

TEST(ModelSettings, WrittenSettingsReadBackToTheSameDocument) {
    MCSettings settings;
    int32_t status = 0;
    ASSERT_EQ(Read(kFullDocument, settings, status), 0u);
    // One third needs 17 significant digits to read back exactly, and -1.7976931348623157e308 is
    // the most negative finite double, so writing must keep full precision.
    settings.AddSetting("third", 1.0 / 3.0);
    settings.AddSetting("missing", -1.7976931348623157e308);
    const std::string written = MCSettingsFactory::WriteModelSettings(settings);

    MCSettings reread;
    ASSERT_EQ(Read(written, reread, status), 0u) << written;
    // Writing the reread settings gives the same text, so one round trip already reaches a stable
    // form.
    EXPECT_EQ(MCSettingsFactory::WriteModelSettings(reread), written);
    EXPECT_EQ(std::get<double>(reread.GetSettingAt(reread.Size() - 2).GetValue()), 1.0 / 3.0);
    EXPECT_EQ(std::get<double>(reread.GetSettingAt(reread.Size() - 1).GetValue()), -1.7976931348623157e308);
    // The three spaces of "blank" survive writing and reading.
    EXPECT_EQ(std::get<std::string>(reread.GetSettingAt(5).GetValue()), "   ");
}

TEST(ModelSettings, RefusesAMalformedDocumentAsAWholeWith240050) {
    const char* const documents[] = {
        "<settings/>",                                                   // another root
        "<parameters><float name=\"x\">1</float></parameters>",          // unknown element
        "<parameters><double>1</double></parameters>",                   // no name
        "<parameters><double name=\"\">1</double></parameters>",         // empty name
        "<parameters><double name=\"x\">1,5</double></parameters>",      // not a C-locale number
        "<parameters><double name=\"x\">nan</double></parameters>",      // not a finite number
        "<parameters><double name=\"x\"></double></parameters>",         // no number at all
        "<parameters><int name=\"x\">1.5</int></parameters>",            // not an integer
        "<parameters><int name=\"x\">3000000000</int></parameters>",     // beyond 32 bits
        "<parameters><bool name=\"x\">yes</bool></parameters>",          // not true/false
        "<parameters><string name=\"x\">a<b/></string></parameters>",    // element inside a value
        "<parameters><list name=\"x\" of=\"float\"/></parameters>",      // unknown item type
        "<parameters><list name=\"x\"><item>1</item></list></parameters>",  // no item type
        "<parameters><list name=\"x\" of=\"int\"><item>a</item></list></parameters>",
        "<parameters><list name=\"x\" of=\"string\"><value>a</value></list></parameters>",
        "<parameters><list name=\"x\" of=\"settings\"><item>a</item></list></parameters>",
        "<parameters><settings name=\"t\"><oops name=\"y\"/></settings></parameters>",
        "<parameters>stray text<int name=\"x\">1</int></parameters>",
    };
    // Each document breaks one rule; the settings start with "kept" to show that a refused
    // document adds nothing, not even the entries read before the fault.
    for (const char* text : documents) {
        MCSettings settings;
        settings.AddSetting("kept", 1);
        int32_t status = 0;
        EXPECT_EQ(Read(text, settings, status), 1u) << text;
        EXPECT_EQ(status, algpeer::kBadParameterDocument) << text;
        EXPECT_EQ(settings.GetSettingNames(), std::vector<std::string>{"kept"}) << text;
    }
}

}  // namespace

namespace {

// `levels` settings nested in one another (or lists of settings holding one settings each).
std::string Nested(int levels, bool throughLists) {
    // Each list level opens two elements, the list and its settings, while a plain level opens
    // one.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += throughLists ? "<list name=\"a\" of=\"settings\"><settings>" : "<settings name=\"a\">";
        close += throughLists ? "</settings></list>" : "</settings>";
    }
    // The innermost settings holds the single int x = 1.
    return "<parameters>" + open + "<int name=\"x\">1</int>" + close + "</parameters>";
}

TEST(ModelSettings, RefusesDocumentsNestedBeyondTheLimitWithoutOverflowingTheStack) {
    // 20,000 levels crashed the recursive reading; a bounded depth is refused as malformed.
    struct Case {
        int levels;
        bool throughLists;
        uint32_t result;
    };
    // Plain nesting one level under kMaxSettingsDepth is read and one above is refused; through
    // lists only kMaxSettingsDepth / 2 - 1 levels are read, as each level there adds two elements.
    const Case cases[] = {
        {kMaxSettingsDepth - 1, false, 0u},
        {kMaxSettingsDepth / 2 - 1, true, 0u},
        {kMaxSettingsDepth + 1, false, 1u},
        {20000, false, 1u},
        {20000, true, 1u},
    };
    for (const Case& c : cases) {
        MCSettings settings;
        int32_t status = 0;
        EXPECT_EQ(Read(Nested(c.levels, c.throughLists), settings, status), c.result) << c.levels;
        EXPECT_EQ(status, c.result == 0 ? 0 : algpeer::kBadParameterDocument) << c.levels;
        if (c.result == 0) {
            // The deepest tree holds the one scalar.
            const MCSettings* tree = &settings;
            // Each level's first setting is "a": through lists the nested tree is the first list
            // value's settings, otherwise GetListValue's pointer; a null pointer stops the walk
            // and the assertion below catches it.
            for (int i = 0; i < c.levels && tree != nullptr; ++i) {
                const MCSettingValue& value = tree->GetSettingAt(0).GetValue();
                if (c.throughLists)
                    tree = &std::get<std::vector<MCSettingListValue>>(value).front().GetListValue();
                else
                    tree = tree->GetSettingAt(0).GetListValue();
            }
            ASSERT_NE(tree, nullptr);
            int32_t x = 0;
            EXPECT_TRUE(tree->GetSettingValByName("x", x));
            EXPECT_EQ(x, 1);
        }
    }
}

}  // namespace
