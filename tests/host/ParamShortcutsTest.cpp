#include "host/ParamShortcuts.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The children of <parameters> as "kind:name" so a whole document's order is checked in one go.
std::vector<std::string> ChildSequence(const pugi::xml_document& doc) {
    std::vector<std::string> sequence;
    for (auto child : doc.child("parameters").children())
        sequence.push_back(std::string(child.name()) + ":" + child.attribute("name").value());
    return sequence;
}

pugi::xml_document Parse(const std::string& text) {
    pugi::xml_document doc;
    const auto result = doc.load_string(text.c_str());
    EXPECT_TRUE(result) << result.description() << "\n" << text;
    return doc;
}

pugi::xml_node Entry(const pugi::xml_document& doc, const char* name) {
    return doc.child("parameters").find_child_by_attribute("settings", "name", name);
}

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
    const std::vector<std::string> expected = {
        "list:oneSampleVariables", "list:independentVariables", "list:groupVariable",
        "string:caseIDField",      "double:sigLevel",           "double:confidenceLevel",
        "string:missingTreatment", "string:userMissing",        "bool:isAutomaticallyOneSample",
        "bool:isAutomaticallyIndependent"};
    EXPECT_EQ(ChildSequence(doc), expected);
    const auto root = doc.child("parameters");
    EXPECT_STREQ(root.find_child_by_attribute("list", "name", "groupVariable").child("item").text().get(), "spray");
    EXPECT_DOUBLE_EQ(root.find_child_by_attribute("double", "name", "sigLevel").text().as_double(), 0.01);
    EXPECT_STREQ(root.find_child_by_attribute("bool", "name", "isAutomaticallyOneSample").text().get(), "true");
}

TEST(ParamShortcuts, UnsetOptionsAreLeftToTheLibrary) {
    AnalysisRequest request;
    request.related = {"a", "b"};
    const std::vector<std::string> expected = {"list:relatedVariables", "bool:isAutomaticallyRelated"};
    EXPECT_EQ(ChildSequence(Parse(BuildParameterDocument(request))), expected);
}

TEST(ParamShortcuts, ManualModePutsTheNamedEntriesAfterTheirFamilysMarkerInLibraryOrder) {
    AnalysisRequest request;
    request.oneSample = {"x"};
    request.related = {"a", "b"};
    request.independent = {"y"};
    request.group = "g";
    request.tests = "IMannWhitneyU, RSign,OBinomial,IKruskalWallis,IMannWhitneyU";
    const auto doc = Parse(BuildParameterDocument(request));
    const std::vector<std::string> expected = {
        "list:oneSampleVariables", "list:relatedVariables",         "list:independentVariables",
        "list:groupVariable",      "bool:isAutomaticallyOneSample", "settings:OBinomial",
        "bool:isAutomaticallyRelated", "settings:RSign",            "bool:isAutomaticallyIndependent",
        "settings:IMannWhitneyU",  "settings:IKruskalWallis"};
    EXPECT_EQ(ChildSequence(doc), expected);
    for (const char* marker : {"isAutomaticallyOneSample", "isAutomaticallyRelated", "isAutomaticallyIndependent"})
        EXPECT_STREQ(doc.child("parameters").find_child_by_attribute("bool", "name", marker).text().get(), "false");
    for (const char* name : {"OBinomial", "RSign", "IMannWhitneyU", "IKruskalWallis"})
        EXPECT_TRUE(Selected(doc, name)) << name;
}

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
    AnalysisRequest request;
    request.oneSample = {"x"};
    request.related = {"a", "b"};
    request.independent = {"y"};
    request.group = "g";
    request.tests = "";
    for (const auto& item : cases) request.tests += std::string(request.tests.empty() ? "" : ",") + item.test;
    const auto doc = Parse(BuildParameterDocument(request));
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
    EXPECT_EQ(doc.child("parameters").find_child_by_attribute("double", "name", "ksSimCILevel").text().as_double(),
              99.0);
    request.tests = "OKolmogorovSmirnovNormal";
    EXPECT_FALSE(Parse(BuildParameterDocument(request)).child("parameters").find_child_by_attribute("double", "name",
                                                                                                      "ksSimCILevel"));
}

TEST(ParamShortcuts, FieldNamesAreEscapedAndSurviveParsing) {
    AnalysisRequest request;
    request.oneSample = {"a&b", "<c>", "d\"e"};
    const auto doc = Parse(BuildParameterDocument(request));
    std::vector<std::string> items;
    for (auto item : doc.child("parameters").child("list").children("item")) items.push_back(item.text().get());
    EXPECT_EQ(items, request.oneSample);
}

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

TEST(ParamShortcuts, RequestsThatCannotBeExpressedAreRefusedWithTheReason) {
    auto sig = With({"x"}, {}, "auto");
    sig.sig = 5;
    auto zeroSig = With({"x"}, {}, "auto");
    zeroSig.sig = 0;
    auto confidence = With({"x"}, {}, "auto");
    confidence.confidence = 95;
    auto missing = With({"x"}, {}, "auto");
    missing.missing = "pairwise";
    auto userMissing = With({"x"}, {}, "auto");
    userMissing.userMissing = "drop";
    const BadRequest cases[] = {
        {"unknown test", With({"x"}, {}, "OBinomial,Wilcoxon"),
         {"\"Wilcoxon\"", "OBinomial", "IJonckheereTerpstra", "auto"}},
        {"case matters", With({"x"}, {}, "obinomial"), {"\"obinomial\""}},
        {"empty item", With({"x"}, {}, "OBinomial,,ORuns"), {"empty test name"}},
        {"family without a test", With({"x"}, {"a", "b"}, "OBinomial"),
         {"--related", "related-samples", "RSign", "--tests auto"}},
        {"test without fields", With({"x"}, {}, "OBinomial,RSign"), {"RSign", "--related"}},
        {"empty field name", With({"x", " "}, {}, "auto"), {"--one-sample", "empty field name"}},
        {"significance above 1", sig, {"--sig", "0.05"}},
        {"significance 0", zeroSig, {"--sig"}},
        {"confidence as percent", confidence, {"--confidence 95", "0.95"}},
        {"missing treatment", missing, {"\"pairwise\"", "listwise", "analysis"}},
        {"user missing", userMissing, {"\"drop\"", "exclude", "include"}},
    };
    for (const auto& item : cases) {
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

TEST(ParamShortcuts, TestNamesAreTheLibrarysEntriesInFamilyOrder) {
    const auto& names = TestEntryNames();
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names.front(), "OBinomial");
    EXPECT_EQ(names[11], "RSign");
    EXPECT_EQ(names[19], "IWaldWolfowitzRuns");
    EXPECT_EQ(names.back(), "IJonckheereTerpstra");
}

}  // namespace
