#include "host/cli/ParamShortcuts.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "host/input/LevelRanges.h"
#include "host/input/NumberText.h"
#include "host/input/XmlText.h"

namespace {

// A test entry with the options written when the user names it without a parameter file. The
// values are those an analyst expects from R or SciPy defaults where the test has such a choice.
struct EntryDefaults {
    const char* name;
    const char* options;  // XML children, already in parameter-document form
};

struct Family {
    const char* marker;
    const char* option;  // the command-line option that gives the family's fields
    const char* words;   // the family in a sentence
    std::vector<std::string> AnalysisRequest::*fields;
    std::vector<EntryDefaults> entries;
};

const char* const kKsSample = "<bool name=\"isUseSample\">true</bool>";
const char* const kLilliefors =
    "<bool name=\"isUseSample\">true</bool><int name=\"nsample\">10000</int>"
    "<int name=\"seed\">2000000</int>";
const char* const kPairwise = "<string name=\"typeOfMultipleComparison\">pairWise</string>";

const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"isAutomaticallyOneSample", "--one-sample", "one-sample", &AnalysisRequest::oneSample,
         {{"OBinomial",
           "<double name=\"testProbability\">0.5</double>"
           "<string name=\"catVarClassFormation\">getFromData</string>"
           "<string name=\"contVarClassFormation\">sampleMidPoint</string>"
           "<bool name=\"isDoClopperPearson\">false</bool>"
           "<bool name=\"isDoJeffreys\">false</bool>"
           "<bool name=\"isDoProfileLikelihood\">false</bool>"},
          {"OChiSquare", "<string name=\"classFormation\">getFromData</string>"},
          {"ORuns",
           "<string name=\"contVarClassFormation\">cutPointMedian</string>"
           "<string name=\"catVarClassFormation\">getFromData</string>"},
          {"OKolmogorovSmirnovNormal", kKsSample},
          {"OKolmogorovSmirnovUniform", kKsSample},
          {"OKolmogorovSmirnovPoisson", kKsSample},
          {"OKolmogorovSmirnovExponential", kKsSample},
          {"OLillieforsNormal", kLilliefors},
          {"OLillieforsUniform", kLilliefors},
          {"OLillieforsExponential", kLilliefors},
          {"OWilcoxonSignedRanks",
           "<bool name=\"userSpecifyTestValue\">true</bool>"
           "<double name=\"testValue\">0</double>"}}},
        {"isAutomaticallyRelated", "--related", "related-samples", &AnalysisRequest::related,
         {{"RSign", ""},
          {"RMcNemar", "<string name=\"classFormation\">getFromData</string>"},
          {"RMarginalHomogeneity", ""},
          {"RWilcoxonSignedRanks", ""},
          {"RHodgesLehmannEstimatePairs", ""},
          {"RCochransQ",
           "<string name=\"classFormation\">getFromData</string>"
           "<string name=\"typeOfMultipleComparison\">pairWise</string>"},
          {"RFriedmansTwoWayByRanks", kPairwise},
          {"RKendallsCoefficient", kPairwise}}},
        {"isAutomaticallyIndependent", "--independent", "independent-samples",
         &AnalysisRequest::independent,
         {{"IWaldWolfowitzRuns", ""},
          {"IHodgesLehmannEstimateIndependent", ""},
          {"IKMedian",
           "<string name=\"typeOfMultipleComparison\">pairWise</string>"
           "<bool name=\"userSpecifyMedian\">false</bool>"
           "<bool name=\"userSpecifyGroupRange\">false</bool>"},
          {"IMoses",
           "<bool name=\"userSpecifyNumberOfOutliers\">false</bool>"
           "<bool name=\"userSpecifyGroupList\">false</bool>"},
          {"IMannWhitneyU", "<bool name=\"userSpecifyGroupList\">false</bool>"},
          {"IKolmogorovSmirnov", ""},
          {"IKruskalWallis", kPairwise},
          {"IJonckheereTerpstra",
           "<string name=\"typeOfMultipleComparison\">pairWise</string>"
           "<string name=\"orderOfHypotheses\">orderSmallestToLargest</string>"}}},
    };
    return families;
}

// The independent-samples entries that compare two groups, and so take --groups.
bool IsTwoGroupEntry(const std::string& name) {
    static const std::set<std::string> names = {"IWaldWolfowitzRuns", "IHodgesLehmannEstimateIndependent", "IMoses",
                                                "IMannWhitneyU", "IKolmogorovSmirnov"};
    return names.count(name) != 0;
}

std::string FormatDouble(double value) {
    char buffer[32];
    return std::string(FormatNumber(value, buffer));
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::set<std::string> ParseTestNames(const std::string& tests) {
    std::set<std::string> names;
    std::stringstream stream(tests);
    std::string item;
    while (std::getline(stream, item, ',')) {
        const std::string name = Trim(item);
        if (name.empty()) throw RequestError("--tests \"" + tests + "\" holds an empty test name");
        const auto& valid = TestEntryNames();
        if (std::find(valid.begin(), valid.end(), name) == valid.end())
            throw RequestError("unknown test \"" + name + "\" in --tests; valid names: " +
                               JoinNames(valid) + " (or \"auto\")");
        names.insert(name);
    }
    if (names.empty()) throw RequestError("--tests is empty; give \"auto\" or test names");
    return names;
}

void CheckFieldNames(const std::vector<std::string>& fields, const char* option) {
    for (const auto& field : fields)
        if (Trim(field).empty()) throw RequestError(std::string(option) + " holds an empty field name");
}

void CheckLevel(const char* option, const char* element, const std::optional<double>& value) {
    if (!value) return;
    if (const auto problem = LevelProblem(element, *value))
        throw RequestError(std::string(option) + " " + FormatDouble(*value) + " " + *problem);
}

void CheckRequest(const AnalysisRequest& request) {
    for (const auto& family : Families()) CheckFieldNames(request.*family.fields, family.option);
    CheckLevel("--sig", "sigLevel", request.sig);
    CheckLevel("--confidence", "confidenceLevel", request.confidence);
    if (!request.missing.empty() && request.missing != "listwise" && request.missing != "analysis")
        throw RequestError("--missing \"" + request.missing + "\" is not known; use listwise or analysis");
    if (!request.groups.empty() && request.group.empty())
        throw RequestError("--groups gives two categories, but no --group field to take them from");
    if (!request.groups.empty() &&
        (request.groups.size() != 2 || Trim(request.groups[0]).empty() || Trim(request.groups[1]).empty() ||
         request.groups[0] == request.groups[1]))
        throw RequestError("--groups needs two different category values of the grouping field, such as --groups A,B");
    if (!request.userMissing.empty() && request.userMissing != "exclude" &&
        request.userMissing != "include")
        throw RequestError("--user-missing \"" + request.userMissing +
                           "\" is not known; use exclude or include");
}

// Every named test must belong to a family that has fields, and every family with fields needs
// a named test: either mismatch would otherwise silently drop part of what the user asked for.
void CheckFamiliesAgainstTests(const AnalysisRequest& request, const std::set<std::string>& tests) {
    if (!request.groups.empty() && std::none_of(tests.begin(), tests.end(), IsTwoGroupEntry))
        throw RequestError("--groups applies to the two-group tests, but --tests names none of IMannWhitneyU, "
                           "IKolmogorovSmirnov, IWaldWolfowitzRuns, IMoses, IHodgesLehmannEstimateIndependent");
    for (const auto& family : Families()) {
        std::vector<std::string> named, all;
        for (const auto& entry : family.entries) {
            all.push_back(entry.name);
            if (tests.count(entry.name)) named.push_back(entry.name);
        }
        const bool hasFields = !(request.*family.fields).empty();
        if (hasFields && named.empty())
            throw RequestError(std::string(family.option) + " gives fields, but --tests names no " +
                               family.words + " test; add one of " + JoinNames(all) +
                               ", or use --tests auto");
        if (!hasFields && !named.empty())
            throw RequestError("--tests names " + JoinNames(named) + ", " + family.words +
                               " test(s), but no " + family.option + " fields were given");
    }
}

class DocumentWriter {
public:
    DocumentWriter() : root_(doc_.append_child("parameters")) {}
    void List(const char* name, const std::vector<std::string>& items) {
        auto list = Named("list", name);
        list.append_attribute("of") = "string";
        for (const auto& item : items) list.append_child("item").text() = item.c_str();
    }
    void String(const char* name, const std::string& value) { Named("string", name).text() = value.c_str(); }
    void Double(const char* name, double value) { Named("double", name).text() = FormatDouble(value).c_str(); }
    void Bool(const char* name, bool value) { Named("bool", name).text() = value ? "true" : "false"; }
    void Entry(const EntryDefaults& entry, const std::vector<std::string>& groups) {
        auto settings = Named("settings", entry.name);
        settings.append_child("bool").append_attribute("name") = "isSelected";
        settings.last_child().text() = "true";
        if (*entry.options) settings.append_buffer(entry.options, std::strlen(entry.options));
        if (groups.empty() || !IsTwoGroupEntry(entry.name)) return;
        // Given lists replace the entry's default "userSpecifyGroupList" false.
        settings.remove_child(settings.find_child_by_attribute("bool", "name", "userSpecifyGroupList"));
        auto given = settings.append_child("bool");
        given.append_attribute("name") = "userSpecifyGroupList";
        given.text() = "true";
        const char* lists[2] = {"group1List", "group2List"};
        for (std::size_t g = 0; g < 2; ++g) {
            auto list = settings.append_child("list");
            list.append_attribute("name") = lists[g];
            list.append_attribute("of") = "string";
            list.append_child("item").text() = groups[g].c_str();
        }
    }
    std::string Finish() const { return XmlToString(doc_); }

private:
    pugi::xml_node Named(const char* kind, const char* name) {
        auto node = root_.append_child(kind);
        node.append_attribute("name") = name;
        return node;
    }
    pugi::xml_document doc_;
    pugi::xml_node root_;
};

bool NamesLilliefors(const std::set<std::string>& tests) {
    return std::any_of(tests.begin(), tests.end(),
                       [](const std::string& name) { return name.rfind("OLilliefors", 0) == 0; });
}

void WriteGlobals(DocumentWriter& writer, const AnalysisRequest& request, bool lilliefors) {
    if (!request.oneSample.empty()) writer.List("oneSampleVariables", request.oneSample);
    if (!request.related.empty()) writer.List("relatedVariables", request.related);
    if (!request.independent.empty()) writer.List("independentVariables", request.independent);
    if (!request.group.empty()) writer.List("groupVariable", {request.group});
    if (!request.caseId.empty()) writer.String("caseIDField", request.caseId);
    if (request.sig) writer.Double("sigLevel", *request.sig);
    if (request.confidence) writer.Double("confidenceLevel", *request.confidence);
    // Without it the Lilliefors Monte Carlo interval would span everything.
    if (lilliefors) writer.Double("ksSimCILevel", 99);
    if (!request.missing.empty()) writer.String("missingTreatment", request.missing);
    if (!request.userMissing.empty()) writer.String("userMissing", request.userMissing);
}

}  // namespace

const std::vector<std::string>& TestEntryNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& family : Families())
            for (const auto& entry : family.entries) all.push_back(entry.name);
        return all;
    }();
    return names;
}

std::string BuildParameterDocument(const AnalysisRequest& request) {
    CheckRequest(request);
    const bool automatic = request.tests == "auto";
    std::set<std::string> tests = automatic ? std::set<std::string>{} : ParseTestNames(request.tests);
    if (!automatic) CheckFamiliesAgainstTests(request, tests);
    // Two given groups are what the automatic choice makes of a two-group field: Mann-Whitney.
    const bool givenGroups = automatic && !request.groups.empty();
    if (givenGroups) tests.insert("IMannWhitneyU");

    DocumentWriter writer;
    WriteGlobals(writer, request, NamesLilliefors(tests));
    for (const auto& family : Families()) {
        if ((request.*family.fields).empty()) continue;
        const bool familyAutomatic = automatic && !(givenGroups && family.fields == &AnalysisRequest::independent);
        writer.Bool(family.marker, familyAutomatic);
        if (familyAutomatic) continue;
        for (const auto& entry : family.entries)
            if (tests.count(entry.name)) writer.Entry(entry, request.groups);
    }
    return writer.Finish();
}
