/*
 * Tests BuildParameterDocument, which turns an AnalysisRequest into a <parameters> XML document
 * that these tests parse with pugixml. A request holds field lists for three families (one-sample,
 * related, independent), a grouping field with optional groups, global options, and a
 * comma-separated test list or "auto". The expected layout is field lists first, then the options
 * that were set, then one isAutomatically* marker for each family that has fields. In manual mode
 * each marker is followed by that family's named settings entries. Requests that cannot be
 * expressed throw RequestError, and TestEntryNames exposes the accepted test names in family
 * order.
 */
#include "host/cli/ParamShortcuts.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The children of <parameters> as "kind:name" so a whole document's order is checked in one go.
std::vector<std::string> ChildSequence(const pugi::xml_document& doc) {
    // A child without a name attribute shows up as "kind:", because pugixml returns an empty value
    // for a missing attribute.
    std::vector<std::string> sequence;
    for (auto child : doc.child("parameters").children())
        sequence.push_back(std::string(child.name()) + ":" + child.attribute("name").value());
    return sequence;
}

pugi::xml_document Parse(const std::string& text) {
    pugi::xml_document doc;
    const auto result = doc.load_string(text.c_str());
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
    // returning void; a failed parse still returns the partly filled document.
    EXPECT_TRUE(result) << result.description() << "\n" << text;
    return doc;
}

// The child of <parameters> of element `kind` (list, bool, double, settings, ...) named `name`.
pugi::xml_node Child(const pugi::xml_document& doc, const char* kind, const char* name) {
    // Returns a null node when no such child exists, which converts to false; the Lillienfors
    // check and the defaults check rely on this.
    return doc.child("parameters").find_child_by_attribute(kind, "name", name);
}

pugi::xml_node Entry(const pugi::xml_document& doc, const char* name) { return Child(doc, "settings", name); }

// Fields in all three families, so that any test named in `tests` has something to run on.
AnalysisRequest AllFamilies(std::string tests) {
    // Puts fields in every family and fills the grouping field, so no test named in `tests` is
    // refused for lacking fields.
    AnalysisRequest request;
    request.oneSample = {"x"};
    request.related = {"a", "b"};
    request.independent = {"y"};
    request.group = "g";
    request.tests = std::move(tests);
    return request;
}

// Independent fields and the grouping field with two given groups.
AnalysisRequest GroupsWith(std::vector<std::string> groups, std::string tests) {
    AnalysisRequest request;
    request.independent = {"y"};
    request.group = "g";
    request.groups = std::move(groups);
    request.tests = std::move(tests);
    return request;
}

// Reads the entry's isSelected flag; a missing entry or flag gives empty text, so the result is
// false.
bool Selected(const pugi::xml_document& doc, const char* name) {
    return std::string(Entry(doc, name).find_child_by_attribute("bool", "name", "isSelected").text().get()) ==
           "true";
}

TEST(ParamShortcuts, AutomaticModeWritesGlobalsThenOneMarkerPerFamilyWithFields) {
    AnalysisRequest request;
    request.oneSample = {"spray"};
    request.independent = {"count"};
    request.group = "spray";
    request.caseId = "id";
    request.sig = 0.01;
    request.confidence = 0.9;
    request.missing = "listwise";
    request.userMissing = "exclude";
    const auto doc = Parse(BuildParameterDocument(request));
    // The related family has no fields, so it has neither a list nor a marker; caseIDField follows
    // the group list and comes before the numeric options.
    const std::vector<std::string> expected = {
        "list:oneSampleVariables", "list:independentVariables", "list:groupVariable",
        "string:caseIDField",      "double:sigLevel",           "double:confidenceLevel",
        "string:missingTreatment", "string:userMissing",        "bool:isAutomaticallyOneSample",
        "bool:isAutomaticallyIndependent"};
    EXPECT_EQ(ChildSequence(doc), expected);
    EXPECT_STREQ(Child(doc, "list", "groupVariable").child("item").text().get(), "spray");
    EXPECT_DOUBLE_EQ(Child(doc, "double", "sigLevel").text().as_double(), 0.01);
    EXPECT_STREQ(Child(doc, "bool", "isAutomaticallyOneSample").text().get(), "true");
}

TEST(ParamShortcuts, UnsetOptionsAreLeftToTheLibrary) {
    AnalysisRequest request;
    request.related = {"a", "b"};
    // With nothing else set, no global option elements are written, only the related list and its
    // marker.
    const std::vector<std::string> expected = {"list:relatedVariables", "bool:isAutomaticallyRelated"};
    EXPECT_EQ(ChildSequence(Parse(BuildParameterDocument(request))), expected);
}

TEST(ParamShortcuts, ManualModePutsTheNamedEntriesAfterTheirFamilysMarkerInLibraryOrder) {
    // Spaces after commas are accepted, and IMannWhitneyU is named twice but gets one entry; the
    // test names are mixed across families.
    const auto doc = Parse(BuildParameterDocument(AllFamilies("IMannWhitneyU, RSign,OBinomial,IKruskalWallis,IMannWhitneyU")));
    const std::vector<std::string> expected = {
        "list:oneSampleVariables", "list:relatedVariables",         "list:independentVariables",
        "list:groupVariable",      "bool:isAutomaticallyOneSample", "settings:OBinomial",
        "bool:isAutomaticallyRelated", "settings:RSign",            "bool:isAutomaticallyIndependent",
        "settings:IMannWhitneyU",  "settings:IKruskalWallis"};
    EXPECT_EQ(ChildSequence(doc), expected);
    // In manual mode every family's marker is false, even for a family whose tests appear later in
    // the list.
    for (const char* marker : {"isAutomaticallyOneSample", "isAutomaticallyRelated", "isAutomaticallyIndependent"})
        EXPECT_STREQ(Child(doc, "bool", marker).text().get(), "false");
    for (const char* name : {"OBinomial", "RSign", "IMannWhitneyU", "IKruskalWallis"})
        EXPECT_TRUE(Selected(doc, name)) << name;
}

// One expected child of a test's settings entry: its element kind, its name attribute, and its
// text.
struct DefaultOption {
    const char* test;
    const char* kind;
    const char* option;
    const char* value;
};

TEST(ParamShortcuts, NamedTestsCarryTheDefaultsAUserExpects) {
    const DefaultOption cases[] = {
        {"OBinomial", "double", "testProbability", "0.5"},
        {"OBinomial", "string", "catVarClassFormation", "getFromData"},
        {"OBinomial", "string", "contVarClassFormation", "sampleMidPoint"},
        {"OChiSquare", "string", "classFormation", "getFromData"},
        {"ORuns", "string", "contVarClassFormation", "cutPointMedian"},
        {"OKolmogorovSmirnovNormal", "bool", "isUseSample", "true"},
        {"OLillieforsExponential", "int", "nsample", "10000"},
        {"OWilcoxonSignedRanks", "double", "testValue", "0"},
        {"RCochransQ", "string", "typeOfMultipleComparison", "pairWise"},
        {"RMcNemar", "string", "classFormation", "getFromData"},
        {"IKruskalWallis", "string", "typeOfMultipleComparison", "pairWise"},
        {"IJonckheereTerpstra", "string", "orderOfHypotheses", "orderSmallestToLargest"},
        {"IMoses", "bool", "userSpecifyNumberOfOutliers", "false"},
    };
    std::string tests;
    // Joins the names with commas; OBinomial appears three times, which the duplicate handling
    // shown above reduces to one entry.
    for (const auto& item : cases) tests += std::string(tests.empty() ? "" : ",") + item.test;
    const auto doc = Parse(BuildParameterDocument(AllFamilies(tests)));
    for (const auto& item : cases) {
        const auto option = Entry(doc, item.test).find_child_by_attribute(item.kind, "name", item.option);
        ASSERT_TRUE(option) << item.test << " lacks " << item.option;
        EXPECT_STREQ(option.text().get(), item.value) << item.test << "." << item.option;
    }
}

TEST(ParamShortcuts, LillieforsGetsAMonteCarloConfidenceLevel) {
    AnalysisRequest request;
    request.oneSample = {"x"};
    request.tests = "OLillieforsNormal";
    const auto doc = Parse(BuildParameterDocument(request));
    // Only the Lilliefors variant gets ksSimCILevel, set to 99; the Kolmogorov-Smirnov variant has
    // no such child.
    EXPECT_EQ(Child(doc, "double", "ksSimCILevel").text().as_double(), 99.0);
    request.tests = "OKolmogorovSmirnovNormal";
    EXPECT_FALSE(Child(Parse(BuildParameterDocument(request)), "double", "ksSimCILevel"));
}

TEST(ParamShortcuts, FieldNamesAreEscapedAndSurviveParsing) {
    AnalysisRequest request;
    // Each name holds a character that XML must escape, so equal items after parsing show that the
    // escaping round-trips.
    request.oneSample = {"a&b", "<c>", "d\"e"};
    const auto doc = Parse(BuildParameterDocument(request));
    std::vector<std::string> items;
    // child("list") takes the first list, which is oneSampleVariables because only that family has
    // fields.
    for (auto item : doc.child("parameters").child("list").children("item")) items.push_back(item.text().get());
    EXPECT_EQ(items, request.oneSample);
}

// A labelled request that must be refused, with the substrings its error message must contain.
struct BadRequest {
    const char* what;
    AnalysisRequest request;
    std::vector<std::string> messageParts;
};

AnalysisRequest With(std::vector<std::string> oneSample, std::vector<std::string> related, std::string tests) {
    AnalysisRequest request;
    request.oneSample = std::move(oneSample);
    request.related = std::move(related);
    request.tests = std::move(tests);
    return request;
}

// A one-sample automatic request with one option changed by `change`.
template <class Change>
AnalysisRequest OneSampleAutoWith(Change change) {
    // "auto" with one one-sample field is a valid request, so only the option changed by `change`
    // can cause the refusal.
    AnalysisRequest request = With({"x"}, {}, "auto");
    change(request);
    return request;
}

TEST(ParamShortcuts, RequestsThatCannotBeExpressedAreRefusedWithTheReason) {
    // The messages are expected to quote the bad value and suggest a valid form: the unknown-name
    // message lists names from OBinomial through IJonckheereTerpstra plus "auto", and the
    // percentage message suggests 0.95.
    const BadRequest cases[] = {
        {"unknown test", With({"x"}, {}, "OBinomial,Wilcoxon"),
         {"\"Wilcoxon\"", "OBinomial", "IJonckheereTerpstra", "auto"}},
        {"case matters", With({"x"}, {}, "obinomial"), {"\"obinomial\""}},
        {"empty item", With({"x"}, {}, "OBinomial,,ORuns"), {"empty test name"}},
        {"family without a test", With({"x"}, {"a", "b"}, "OBinomial"),
         {"--related", "related-samples", "RSign", "--tests auto"}},
        {"test without fields", With({"x"}, {}, "OBinomial,RSign"), {"RSign", "--related"}},
        {"empty field name", With({"x", " "}, {}, "auto"), {"--one-sample", "empty field name"}},
        {"significance above 1", OneSampleAutoWith([](AnalysisRequest& r) { r.sig = 5; }), {"--sig", "0.05"}},
        {"significance 0", OneSampleAutoWith([](AnalysisRequest& r) { r.sig = 0; }), {"--sig"}},
        {"confidence as percent", OneSampleAutoWith([](AnalysisRequest& r) { r.confidence = 95; }), {"--confidence 95", "0.95"}},
        {"missing treatment", OneSampleAutoWith([](AnalysisRequest& r) { r.missing = "pairwise"; }), {"\"pairwise\"", "listwise", "analysis"}},
        {"user missing", OneSampleAutoWith([](AnalysisRequest& r) { r.userMissing = "drop"; }), {"\"drop\"", "exclude", "include"}},
        {"groups without a group field", OneSampleAutoWith([](AnalysisRequest& r) { r.groups = {"A", "B"}; }),
         {"--groups", "--group"}},
        {"one group", GroupsWith({"A"}, "auto"), {"--groups", "two different"}},
        {"the same group twice", GroupsWith({"A", "A"}, "auto"), {"--groups", "two different"}},
        {"groups for k-group tests only", GroupsWith({"A", "B"}, "IKruskalWallis"), {"--groups", "IMannWhitneyU"}},
    };
    for (const auto& item : cases) {
        // An accepted request is recorded as a failure and the loop goes on; any exception other
        // than RequestError escapes and fails the whole test.
        try {
            BuildParameterDocument(item.request);
            ADD_FAILURE() << item.what << ": accepted";
        } catch (const RequestError& error) {
            for (const auto& part : item.messageParts)
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
                    << item.what << ": \"" << error.what() << "\" lacks " << part;
        }
    }
}

// Two given groups reach every named two-group test as category values, replacing the entry's
// default; the k-group tests named beside them are unchanged; automatic selection becomes
// Mann-Whitney on the two groups.
TEST(ParamShortcuts, GivenGroupsReachTheTwoGroupTests) {
    // Joins the userSpecifyGroupList flag with the first items of group1List and group2List,
    // separated by spaces; an entry without them gives "  ".
    const auto lists = [](const pugi::xml_node& entry) {
        std::string text = entry.find_child_by_attribute("bool", "name", "userSpecifyGroupList").text().get();
        for (const char* name : {"group1List", "group2List"})
            text += std::string(" ") + entry.find_child_by_attribute("list", "name", name).child("item").text().get();
        return text;
    };
    const auto named = Parse(BuildParameterDocument(GroupsWith({"OJ", "VC"}, "IMannWhitneyU,IMoses,IKruskalWallis")));
    EXPECT_EQ(lists(Entry(named, "IMannWhitneyU")), "true OJ VC");
    EXPECT_EQ(lists(Entry(named, "IMoses")), "true OJ VC");
    // Exactly one flag shows that the given groups replace the entry's default flag rather than
    // adding a second one.
    EXPECT_EQ(Entry(named, "IMoses").select_nodes("bool[@name='userSpecifyGroupList']").size(), 1u);
    EXPECT_EQ(lists(Entry(named, "IKruskalWallis")), "  ");
    // With "auto" and two groups, the independent family switches to manual mode with
    // IMannWhitneyU selected and given the groups.
    const auto automatic = Parse(BuildParameterDocument(GroupsWith({"OJ", "VC"}, "auto")));
    EXPECT_STREQ(Child(automatic, "bool", "isAutomaticallyIndependent").text().get(), "false");
    EXPECT_TRUE(Selected(automatic, "IMannWhitneyU"));
    EXPECT_EQ(lists(Entry(automatic, "IMannWhitneyU")), "true OJ VC");
}

TEST(ParamShortcuts, TestNamesAreTheLibrarysEntriesInFamilyOrder) {
    const auto& names = TestEntryNames();
    // Checks the count and fixed positions, so adding, removing or reordering names breaks this
    // test.
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names.front(), "OBinomial");
    EXPECT_EQ(names[11], "RSign");
    EXPECT_EQ(names[19], "IWaldWolfowitzRuns");
    EXPECT_EQ(names.back(), "IJonckheereTerpstra");
}

}  // namespace
