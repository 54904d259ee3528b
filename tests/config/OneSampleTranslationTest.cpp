// Manual one-sample entries: which fields each test takes, the options written into its trees,
// and the warnings 220021, 220022 and 220023.
#include <gtest/gtest.h>

#include "ConfigFixture.h"

namespace config_test {
namespace {

using Strings = std::vector<std::string>;

// Exercises manual one-sample entries. OneSample lists the fields under oneSampleVariables, sets
// the one-sample marker to false and adds each entry as selected; Check runs a table of
// single-entry cases against their expected trees. Each selected test writes one tree per field it
// accepts, numbered across fields and entries, with its algorithm name and only the options that
// suit the test and the field's kind. Refused fields come back as 220021 or 220023 warnings that
// name the fields and the tests, without the O prefix. 220022 names the tests that got no field at
// all.
struct EntryCase {
    const char* label;
    Strings fields;
    const char* entry;
    Options options;
    Strings trees;
};

Outcome OneSample(const Strings& fields, const std::vector<std::pair<const char*, Options>>& entries) {
    Model model;
    model.Fields("oneSampleVariables", fields).Marker("isAutomaticallyOneSample", false);
    for (const auto& [name, options] : entries) model.Entry(name, true, options);
    return Translate(model);
}

void Check(const std::vector<EntryCase>& cases) {
    for (const auto& c : cases) {
        // Each case translates its own model, so testIndex starts again at 0 for every case.
        const Outcome outcome = OneSample(c.fields, {{c.entry, c.options}});
        EXPECT_EQ(outcome.Trees(), c.trees) << c.label;
    }
}

// testProbability is always written, as 0.5 when the entry gives none. A continuous field keeps
// only contVarClassFormation and givenCutPoint, and a categorical one only catVarClassFormation
// and givenCategoryList. The ordinal ord is used directly, and interval flags that are all false
// add no second tree.
TEST(OneSampleTranslation, BinomialOptionsFollowTheFieldKind) {
    Check({
        {"continuous without options: probability 0.5, no cut point",
         {"c1"}, "OBinomial", {},
         {"OBinomial: AlgorithmName='OBinomial'; variableName='c1'; testIndex=0; testProbability=0.5"}},
        {"continuous: only the continuous class formation and cut point",
         {"c1"}, "OBinomial",
         {{"catVarClassFormation", "givenCategoryList"}, {"givenCutPoint", 3.5},
          {"contVarClassFormation", "givenCutPoint"}, {"givenCategoryList", Strings{"1"}}},
         {"OBinomial: AlgorithmName='OBinomial'; variableName='c1'; testIndex=0; testProbability=0.5; "
          "contVarClassFormation='givenCutPoint'; givenCutPoint=3.5"}},
        {"categorical: only the categorical class formation and list; given probability",
         {"nom"}, "OBinomial",
         {{"testProbability", 0.3}, {"givenCutPoint", 2.0}, {"catVarClassFormation", "givenCategoryList"},
          {"givenCategoryList", Strings{"1"}}},
         {"OBinomial: AlgorithmName='OBinomial'; variableName='nom'; testIndex=0; testProbability=0.3; "
          "catVarClassFormation='givenCategoryList'; givenCategoryList=['1']"}},
        {"ordinal field used as it is, not through its copy",
         {"ord"}, "OBinomial", {},
         {"OBinomial: AlgorithmName='OBinomial'; variableName='ord'; testIndex=0; testProbability=0.5"}},
        {"interval options all false: no interval tree",
         {"c1"}, "OBinomial",
         {{"isDoClopperPearson", false}, {"isDoJeffreys", false}, {"isDoProfileLikelihood", false}},
         {"OBinomial: AlgorithmName='OBinomial'; variableName='c1'; testIndex=0; testProbability=0.5"}},
    });
}

// Any interval flag set to true adds an OEstimateConfidenceInterval tree right after each binomial
// tree, taking the next index, so c1 gets 0 and 1 and nom gets 2 and 3. The interval tree carries
// both flags and both class formations whatever the field kind, while the binomial tree keeps only
// the formation that matches its field.
TEST(OneSampleTranslation, IntervalTreeFollowsItsBinomialFieldByField) {
    const Options options = {{"isDoClopperPearson", false}, {"isDoJeffreys", true},
                             {"catVarClassFormation", "getFromData"}, {"contVarClassFormation", "sampleMidPoint"}};
    EXPECT_EQ(
        OneSample({"c1", "nom"}, {{"OBinomial", options}}).Trees(),
        (Strings{
            "OBinomial: AlgorithmName='OBinomial'; variableName='c1'; testIndex=0; testProbability=0.5; "
            "contVarClassFormation='sampleMidPoint'",
            "OEstimateConfidenceInterval: AlgorithmName='OEstimateConfidenceInterval'; variableName='c1'; "
            "testIndex=1; isDoClopperPearson=0; isDoJeffreys=1; contVarClassFormation='sampleMidPoint'; "
            "catVarClassFormation='getFromData'",
            "OBinomial: AlgorithmName='OBinomial'; variableName='nom'; testIndex=2; testProbability=0.5; "
            "catVarClassFormation='getFromData'",
            "OEstimateConfidenceInterval: AlgorithmName='OEstimateConfidenceInterval'; variableName='nom'; "
            "testIndex=3; isDoClopperPearson=0; isDoJeffreys=1; contVarClassFormation='sampleMidPoint'; "
            "catVarClassFormation='getFromData'"}));
}

// isUseSample, whether given as a boolean or as the text 'true', is written as 1 or 0 ahead of the
// parameters. Parameters then follow in a fixed order, so normal writes mean before stdDev and
// uniform writes max before min; an absent parameter is written as MISSING. Exponential keeps mean
// and drops stdDev. Lilliefors copies nsample and then seed, with no distribution parameters.
TEST(OneSampleTranslation, DistributionTestsWriteTheirFunctionAndParameters) {
    Check({
        {"normal with given parameters; booleans as numbers",
         {"c1"}, "OKolmogorovSmirnovNormal",
         {{"stdDev", 2.0}, {"mean", int32_t{10}}, {"isUseSample", false}},
         {"OKolmogorovSmirnovNormal: AlgorithmName='OKolmogorovSmirnovNormal'; variableName='c1'; testIndex=0; "
          "isUseSample=0; distributionFunction='normal'; mean=10; stdDev=2"}},
        {"uniform: max before min, an absent one system-missing",
         {"c1"}, "OKolmogorovSmirnovUniform", {{"min", 0.0}, {"isUseSample", "true"}},
         {"OKolmogorovSmirnovUniform: AlgorithmName='OKolmogorovSmirnovUniform'; variableName='c1'; testIndex=0; "
          "isUseSample=1; distributionFunction='uniform'; max=MISSING; min=0"}},
        {"exponential takes only its mean",
         {"c1"}, "OKolmogorovSmirnovExponential", {{"mean", 4.0}, {"stdDev", 1.0}},
         {"OKolmogorovSmirnovExponential: AlgorithmName='OKolmogorovSmirnovExponential'; variableName='c1'; "
          "testIndex=0; distributionFunction='exponential'; mean=4"}},
        {"Lilliefors: sample settings copied as numbers",
         {"c1"}, "OLillieforsUniform", {{"seed", int32_t{7}}, {"nsample", int32_t{5000}}, {"isUseSample", true}},
         {"OLillieforsUniform: AlgorithmName='OLillieforsUniform'; variableName='c1'; testIndex=0; "
          "isUseSample=1; nsample=5000; seed=7; distributionFunction='uniform'"}},
        {"Lilliefors exponential without options",
         {"c1"}, "OLillieforsExponential", {},
         {"OLillieforsExponential: AlgorithmName='OLillieforsExponential'; variableName='c1'; testIndex=0; "
          "distributionFunction='exponential'"}},
    });
}

TEST(OneSampleTranslation, OtherEntriesCopyTheirOwnOptionsOnly) {
    // One row of the chi-square custom list: a nested tree holding a category value and its
    // expected value, written inside braces in the output.
    MCSettings category;
    category.AddSetting("categoryValue", "1");
    category.AddSetting("expectedValue", 2.0);
    // Chi-square keeps classFormation and custom but drops testProbability. Runs keeps
    // contVarClassFormation and cutPointValue but drops givenCutPoint, and it writes the same
    // options for the string ordinal sord as for c1.
    Check({
        {"chi-square with its custom list",
         {"nom"}, "OChiSquare",
         {{"custom", std::vector<MCSettingListValue>{MCSettingListValue(category)}},
          {"classFormation", "givenExpectedValue"}, {"testProbability", 0.2}},
         {"OChiSquare: AlgorithmName='OChiSquare'; variableName='nom'; testIndex=0; "
          "classFormation='givenExpectedValue'; custom=[{categoryValue='1'; expectedValue=2}]"}},
        {"runs on a continuous and a categorical field",
         {"c1", "sord"}, "ORuns",
         {{"cutPointValue", 1.5}, {"contVarClassFormation", "givenCutPoint"}, {"givenCutPoint", 9.0}},
         {"ORuns: AlgorithmName='ORuns'; variableName='c1'; testIndex=0; contVarClassFormation='givenCutPoint'; "
          "cutPointValue=1.5",
          "ORuns: AlgorithmName='ORuns'; variableName='sord'; testIndex=1; "
          "contVarClassFormation='givenCutPoint'; cutPointValue=1.5"}},
        {"one-sample Wilcoxon",
         {"c1"}, "OWilcoxonSignedRanks", {{"testValue", 1.5}, {"userSpecifyTestValue", true}},
         {"OWilcoxonSignedRanks: AlgorithmName='OWilcoxonSignedRanks'; variableName='c1'; testIndex=0; "
          "userSpecifyTestValue=1; testValue=1.5"}},
    });
}

TEST(OneSampleTranslation, ContinuousTestsUseOrdinalNumericFieldsThroughTheirCopies) {
    // Wilcoxon takes ord through its copy $_ord, then c1. It refuses sord and nom, reported in
    // list order in one 220023, and ghost yields neither a tree nor a warning.
    const Outcome outcome = OneSample({"ord", "c1", "sord", "nom", "ghost"}, {{"OWilcoxonSignedRanks", {}}});
    EXPECT_EQ(outcome.Trees(),
              (Strings{"OWilcoxonSignedRanks: AlgorithmName='OWilcoxonSignedRanks'; variableName='$_ord'; "
                       "testIndex=0; originVariableName='ord'",
                       "OWilcoxonSignedRanks: AlgorithmName='OWilcoxonSignedRanks'; variableName='c1'; testIndex=1"}));
    // The string ordinal has no copy; a name missing from the variable list is skipped silently.
    EXPECT_EQ(outcome.Warnings(), (Strings{"220023|sord ,nom|WilcoxonSignedRanks"}));

    // Without a copy the ordinal numeric field is unusable as well.
    Model model;
    model.Fields("oneSampleVariables", {"ord"}).Marker("isAutomaticallyOneSample", false);
    model.Entry("OLillieforsNormal", true);
    // The empty copy map leaves ord without a copy, so Lilliefors gets no field. Both 220022 and
    // 220023 are raised, with 220022 first.
    const Outcome noCopy = Translate(model, CommonVars(), {});
    EXPECT_TRUE(noCopy.Trees().empty());
    EXPECT_EQ(noCopy.Warnings(), (Strings{"220022|Lilliefors", "220023|ord|Lilliefors"}));

    // Only numeric ordinals have raw values to use, even if a copy were named for a string one.
    Model text;
    text.Fields("oneSampleVariables", {"sord"}).Marker("isAutomaticallyOneSample", false);
    text.Entry("OLillieforsNormal", true);
    // Naming $_ord as a copy of the string ordinal sord changes nothing: the warnings match the
    // no-copy case.
    const Outcome stringCopy = Translate(text, CommonVars(), {{"sord", "$_ord"}});
    EXPECT_TRUE(stringCopy.Trees().empty());
    EXPECT_EQ(stringCopy.Warnings(), (Strings{"220022|Lilliefors", "220023|sord|Lilliefors"}));
}

// One table row: the fields in list order, the selected entries with their options, the expected
// number of trees and the expected warnings in order.
struct WarningCase {
    const char* label;
    Strings fields;
    std::vector<std::pair<const char*, Options>> entries;
    std::size_t trees;
    Strings warnings;
};

TEST(OneSampleTranslation, WarningsNameTheFieldsAndTestsLeftOut) {
    // In the list-order row, Binomial takes nom and c1 and Kolmogorov-Smirnov takes only c1,
    // giving 3 trees. The single 220023 pools every refused field (nom, date) and every test that
    // refused one. In the last row, Binomial and Wilcoxon each take c1 and ord, giving 2 + 2 = 4
    // trees.
    const std::vector<WarningCase> cases = {
        {"chi-square: continuous fields get 220021, not 220023",
         {"c1", "c2", "nom"}, {{"OChiSquare", {}}}, 1, {"220021|c1 ,c2"}},
        {"chi-square with only a continuous field",
         {"c1"}, {{"OChiSquare", {}}}, 0, {"220021|c1", "220022|ChiSquare"}},
        {"variants of one test are named once",
         {"nom", "sord"},
         {{"OKolmogorovSmirnovNormal", {}}, {"OKolmogorovSmirnovUniform", {}}, {"OLillieforsNormal", {}}},
         0, {"220022|KolmogorovSmirnov ,Lilliefors", "220023|nom ,sord|KolmogorovSmirnov ,Lilliefors"}},
        {"fields in list order, tests in entry order",
         {"nom", "date", "c1"}, {{"OBinomial", {}}, {"OKolmogorovSmirnovNormal", {}}},
         3, {"220023|nom ,date|Binomial ,KolmogorovSmirnov"}},
        {"a date field suits no one-sample test",
         {"date"}, {{"ORuns", {}}, {"OChiSquare", {}}}, 0, {"220022|Runs ,ChiSquare", "220023|date|Runs ,ChiSquare"}},
        {"everything usable: no warning",
         {"c1", "ord"}, {{"OBinomial", {}}, {"OWilcoxonSignedRanks", {}}}, 4, {}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = OneSample(c.fields, c.entries);
        EXPECT_EQ(outcome.Trees().size(), c.trees) << c.label;
        EXPECT_EQ(outcome.Warnings(), c.warnings) << c.label;
    }
}

TEST(OneSampleTranslation, UnselectedEntriesNeitherBuildNorWarn) {
    Model model;
    model.Fields("oneSampleVariables", {"nom"}).Marker("isAutomaticallyOneSample", false);
    model.Entry("OKolmogorovSmirnovNormal", false).Entry("OChiSquare", false);
    const Outcome outcome = Translate(model);
    // Nothing is built, so the result is 220001. Unselected entries report neither nom's refusal
    // nor a 220022.
    EXPECT_EQ(outcome.status, MCStatus::Error(220001));
    EXPECT_TRUE(outcome.Warnings().empty());
}

}  // namespace
}  // namespace config_test
