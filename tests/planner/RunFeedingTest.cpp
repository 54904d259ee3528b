// Tests handed whole runs of records must write the documents they write fed one record at a time.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "planner/EngineFixtures.h"
#include "planner/NPARPlanner.h"

using fixtures::kSysmis;

namespace {

// More records than two of the worker's runs, so that groups of ties and missing values fall on
// the runs' ends.
constexpr std::size_t kRecords = 9000;
constexpr double kMissingCategory = -1.0;

enum Field : std::size_t { kX, kWeight, kGroup3, kGroup2, kOther };

// x has one decimal (many ties, -0 beside 0); w whole weights 1..3; g three categories, h two;
// y a field that only listwise deletion looks at.
std::vector<std::vector<double>> Table() {
    std::vector<std::vector<double>> rows;
    for (std::size_t i = 0; i < kRecords; ++i) {
        const double x = static_cast<double>(static_cast<int64_t>((i * 7919) % 201) - 100) / 10.0;
        rows.push_back({i % 50 == 7 ? -0.0 : x, static_cast<double>(1 + i % 3), static_cast<double>(i % 3),
                        static_cast<double>((i / 7) % 2), static_cast<double>(i) * 0.5});
    }
    const std::vector<std::pair<Field, std::set<std::size_t>>> missing = {
        {kX, {0, 17, 4095, 4096, 8191, 8192, kRecords - 1}},
        {kGroup3, {5, 4094, 4097}},
        {kGroup2, {4095, 6000, 6001}},
        {kOther, {100, 4096, 8190}},
    };
    for (const auto& [field, at] : missing) {
        for (std::size_t i : at) rows[i][field] = field == kGroup3 || field == kGroup2 ? kMissingCategory : kSysmis;
    }
    return rows;
}

MCSettings OneField(std::vector<std::pair<const char*, MCSettingValue>> options) {
    MCSettings entry;
    entry.AddSetting("variableName", "x");
    for (auto& [key, value] : options) entry.AddSetting(key, value);
    return entry;
}

MCSettings ByGroup(const char* group) {
    MCSettings entry;
    entry.AddSetting("variableName", "x");
    entry.AddSetting("groupVariableName", group);
    return entry;
}

// Every test that reads the records in order of x, with given and estimated parameters, and
// the Poisson, which fails at the first value that is not a count.
void AddEntries(MCSettings& settings) {
    settings.AddSetting("OKolmogorovSmirnovNormal", OneField({{"isUseSample", false}, {"mean", 0.5}, {"stdDev", 5.0}}));
    settings.AddSetting("OKolmogorovSmirnovUniform", OneField({{"isUseSample", true}}));
    settings.AddSetting("OKolmogorovSmirnovExponential", OneField({{"isUseSample", false}, {"mean", 3.0}}));
    settings.AddSetting("OKolmogorovSmirnovPoisson", OneField({{"isUseSample", false}, {"mean", 3.0}}));
    settings.AddSetting("OLillieforsNormal", OneField({{"nsample", int32_t{200}}, {"seed", int32_t{7}}}));
    settings.AddSetting("OWilcoxonSignedRanks", OneField({{"userSpecifyTestValue", true}, {"testValue", 0.3}}));
    settings.AddSetting("ORuns", OneField({{"contVarClassFormation", std::string("givenCutPoint")}, {"cutPointValue", 0.2}}));
    settings.AddSetting("OBinomial", OneField({{"contVarClassFormation", std::string("givenCutPoint")}, {"givenCutPoint", 0.0}}));
    settings.AddSetting("IMannWhitneyU", ByGroup("h"));
    settings.AddSetting("IHodgesLehmannEstimateGroups", ByGroup("h"));
    settings.AddSetting("IKruskalWallis", ByGroup("g"));
}

const char* const kAlgorithms[] = {"OKolmogorovSmirnov", "OWilcoxonSignedRanks", "ORuns", "OBinomial",
                                   "IMannWhitneyU", "IKruskalWallis"};

struct Case {
    const char* treatment;
    bool weighted;
};

std::string Document(const Case& c, bool feedsRuns) {
    MCVarList list;
    list.AddNewVar(fixtures::Continuous("x"));
    list.AddNewVar(fixtures::Continuous("w"));
    list.AddNewVar(fixtures::Numeric("g", 3));
    list.AddNewVar(fixtures::Numeric("h", 2));
    list.AddNewVar(fixtures::Continuous("y"));
    if (c.weighted) list.SetFreqWeightVariable(kWeight);
    MCSettings settings;
    settings.AddSetting("missingTreatment", c.treatment);
    AddEntries(settings);
    fixtures::VectorSource source(Table());
    NPARPlanner planner(settings, list);
    planner.SetFeedsRuns(feedsRuns);
    EXPECT_TRUE(planner.Execute(source, 0).IsOK());
    std::ostringstream out;
    EXPECT_TRUE(planner.WriteResults(out, nullptr).IsOK());
    return out.str();
}

// "" when the documents are equal, else their first differing lines.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) return "";
        if (moreA != moreB || lineA != lineB) {
            return "line " + std::to_string(line) + ":\n  " + (moreA ? lineA : "(end)") + "\n  " + (moreB ? lineB : "(end)");
        }
    }
}

}  // namespace

TEST(RunFeeding, GivesTheDocumentsOfRecordByRecord) {
    for (const Case& c : {Case{"analysis", false}, Case{"analysis", true}, Case{"listwise", false},
                          Case{"listwise", true}}) {
        const std::string byRecord = Document(c, false);
        const std::string byRun = Document(c, true);
        for (const char* algorithm : kAlgorithms) {
            EXPECT_NE(byRun.find(std::string("name=\"") + algorithm + "\""), std::string::npos) << algorithm;
        }
        EXPECT_EQ(FirstDifference(byRecord, byRun), "") << c.treatment << (c.weighted ? ", weighted" : "");
    }
}
