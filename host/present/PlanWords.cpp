/*
 * Turns a plan's raw setting pairs into the words a user would type or read. TestOptionsInWords
 * loads one test's pairs into a name-keyed map and lets each *Words helper append its phrases in a
 * fixed order: test proportion, cut point, categories, intervals, distribution, test value, then
 * k-sample options. It then echoes as "name=value" every pair whose name is not in kSaid.
 * SharedSettingInWords handles the run-wide settings one pair at a time. The helpers share nothing
 * but the words vector they append to.
 */
#include "host/present/PlanWords.h"

#include <map>
#include <set>

namespace {

using Settings = std::map<std::string, std::string>;

// An absent setting reads as "", so callers compare against literal values without checking
// presence first.
std::string Get(const Settings& settings, const char* name) {
    const auto found = settings.find(name);
    return found == settings.end() ? "" : found->second;
}

bool Is(const Settings& settings, const char* name, const char* value) { return Get(settings, name) == value; }

// A flag is 1 or 0 in a translated entry, "true" or "false" where automatic selection wrote it.
bool On(const Settings& settings, const char* name) { return Is(settings, name, "1") || Is(settings, name, "true"); }

// Only the four listed cut formations add a phrase; any other value adds nothing here, and kSaid
// still keeps contVarClassFormation out of the raw echo.
void CutWords(const Settings& s, std::vector<std::string>& words) {
    const std::string cut = Get(s, "contVarClassFormation");
    if (cut == "sampleMidPoint") words.push_back("cut at the middle of the range");
    if (cut == "cutPointMedian") words.push_back("--cut-point median");
    if (cut == "cutPointMean") words.push_back("--cut-point mean");
    // The value comes from cutPointValue when that setting exists, else from the givenCutPoint
    // setting itself.
    if (cut == "givenCutPoint") words.push_back("--cut-point " + Get(s, s.count("cutPointValue") ? "cutPointValue" : "givenCutPoint"));
}

// "[{categoryValue=L, expectedValue=2};{...}]" -> "L=2,M=1".
std::string Proportions(const std::string& custom) {
    std::string out;
    std::size_t at = 0;
    while ((at = custom.find("categoryValue=", at)) != std::string::npos) {
        // 14 is the length of "categoryValue=", and likewise of "expectedValue=" below.
        at += 14;
        const std::size_t end = custom.find_first_of(",}", at);
        const std::string category = custom.substr(at, end - at);
        const std::size_t weight = custom.find("expectedValue=", end);
        // A category with no expectedValue after it ends the scan, keeping the pairs read so far.
        if (weight == std::string::npos) break;
        const std::size_t weightEnd = custom.find_first_of(",}", weight + 14);
        out += (out.empty() ? "" : ",") + category + "=" + custom.substr(weight + 14, weightEnd - weight - 14);
        at = weightEnd;
    }
    return out;
}

void CategoryWords(const Settings& s, std::vector<std::string>& words) {
    if (s.count("distributionFunction")) return;  // automatic selection's leftover on a distribution test
    // Both formation keys are checked, so a test carrying both can get two category phrases.
    for (const char* key : {"catVarClassFormation", "classFormation"}) {
        const std::string formation = Get(s, key);
        if (formation == "getFromData") words.push_back("categories from the data");
        if (formation == "givenExpectedValue") words.push_back("--proportions " + Proportions(Get(s, "custom")));
        if (formation == "givenCategoryList" || formation == "mode") words.push_back(formation == "mode" ? "the most frequent category against the rest" : "categories given");
    }
}

void IntervalWords(const Settings& s, std::vector<std::string>& words) {
    std::string intervals;
    // For example, isDoClopperPearson=1 and isDoJeffreys=true give "--intervals
    // clopper-pearson,jeffreys"; when none is switched on, nothing is added.
    for (const auto& [key, word] : {std::pair{"isDoClopperPearson", "clopper-pearson"}, std::pair{"isDoJeffreys", "jeffreys"}, std::pair{"isDoProfileLikelihood", "likelihood"}}) {
        if (On(s, key)) intervals += (intervals.empty() ? "" : ",") + std::string(word);
    }
    if (!intervals.empty()) words.push_back("--intervals " + intervals);
}

void DistributionWords(const Settings& s, std::vector<std::string>& words) {
    // Without isUseSample nothing is said, not even the sample count or the seed.
    if (!s.count("isUseSample")) return;
    if (On(s, "isUseSample")) {
        words.push_back("parameters from the sample");
    } else {
        const bool poisson = Is(s, "distributionFunction", "poisson");
        // A Poisson distribution's mean is asked for with --lambda; each parameter appears only
        // when it is present.
        for (const auto& [key, option] : {std::pair{"mean", poisson ? "--lambda" : "--mean"}, std::pair{"stdDev", "--sd"}, std::pair{"min", "--min"}, std::pair{"max", "--max"}}) {
            if (s.count(key)) words.push_back(std::string(option) + " " + Get(s, key));
        }
    }
    if (s.count("nsample")) words.push_back("--samples " + Get(s, "nsample"));
    if (s.count("seed")) words.push_back("--seed " + Get(s, "seed"));
}

void TestValueWords(const Settings& s, std::vector<std::string>& words) {
    if (!s.count("userSpecifyTestValue")) return;
    // Present but off means the test value is the sample's median.
    words.push_back(On(s, "userSpecifyTestValue") ? "--test-value " + Get(s, "testValue") : "test value: the sample's median");
}

void KSampleWords(const Settings& s, std::vector<std::string>& words) {
    const std::string comparisons = Get(s, "typeOfMultipleComparison");
    // pairWise and stepWise are lowercased; other comparison values pass through unchanged.
    if (!comparisons.empty()) words.push_back("--comparisons " + std::string(comparisons == "pairWise" ? "pairwise" : comparisons == "stepWise" ? "stepwise" : comparisons));
    const std::string order = Get(s, "orderOfHypotheses");
    // Any order other than orderLargestToSmallest is shown as increasing.
    if (!order.empty()) words.push_back("--order " + std::string(order == "orderLargestToSmallest" ? "decreasing" : "increasing"));
    if (s.count("userSpecifyNumberOfOutliers"))
        words.push_back(On(s, "userSpecifyNumberOfOutliers") ? "--outliers " + Get(s, "NumberOfOutliers") : "outliers: 5% of the control group");
    if (On(s, "userSpecifyMedian")) words.push_back("median " + Get(s, "median"));
    if (On(s, "userSpecifyGroupList")) words.push_back("--groups " + Get(s, "group1List") + "," + Get(s, "group2List"));
}

// Settings said in words above, or the library's bookkeeping: not shown as they are.
const std::set<std::string> kSaid = {"AlgorithmName", "algorithmName", "variableName", "testIndex", "groupVariableName", "originVariableName",
                                     "testProbability", "contVarClassFormation", "givenCutPoint", "cutPointValue", "catVarClassFormation",
                                     "classFormation", "custom", "isDoClopperPearson", "isDoJeffreys", "isDoProfileLikelihood", "isUseSample",
                                     "distributionFunction", "mean", "stdDev", "min", "max", "nsample", "seed", "userSpecifyTestValue", "testValue",
                                     "typeOfMultipleComparison", "orderOfHypotheses", "userSpecifyNumberOfOutliers", "NumberOfOutliers",
                                     "userSpecifyMedian", "median", "userSpecifyGroupRange", "userSpecifyGroupList", "group1List", "group2List"};

}  // namespace

std::vector<std::string> TestOptionsInWords(const std::vector<std::pair<std::string, std::string>>& settings) {
    // The map's range constructor keeps the first pair of a duplicated name, so the helpers see
    // that one, while the echo loop below still walks every pair.
    const Settings s(settings.begin(), settings.end());
    std::vector<std::string> words;
    if (s.count("testProbability")) words.push_back("--test-proportion " + Get(s, "testProbability"));
    CutWords(s, words);
    CategoryWords(s, words);
    IntervalWords(s, words);
    DistributionWords(s, words);
    TestValueWords(s, words);
    KSampleWords(s, words);
    // Echoed settings keep the plan's order and follow all the worded ones.
    for (const auto& [name, value] : settings) {
        if (!kSaid.count(name)) words.push_back(name + "=" + value);
    }
    return words;
}

std::string SharedSettingInWords(const std::string& name, const std::string& value) {
    if (name == "sigLevel") return "--sig " + value;
    if (name == "confidenceLevel") return "--confidence " + value;
    if (name == "missingTreatment") return "--missing " + value;
    if (name == "caseIDVariableName") return "--case-id " + value;
    if (name == "ksSimCILevel") return "Monte Carlo interval " + value + "%";
    // The empty result tells the caller to show nothing for this setting.
    if (name == "NParStatXMLModelID") return "";
    // An unknown shared setting falls back to its raw form, e.g. "foo=1".
    return name + "=" + value;
}
