// Automatic test selection: the test chosen for each field or group of fields, the form of the
// selection trees, and the fields left without a test.
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "planner/NPARAutoSelect.h"

namespace config_test {
namespace {

using Strings = std::vector<std::string>;

// The list is built once, on first call, and shared by every test in this file. It includes edge
// fields: single and nomOne with one category, nomOther with values {1,2} instead of {0,1},
// nomWide with three, yesSwapped with the same texts in reverse order, g1 as a one-category group
// and g4 as a four-category ordinal group.
const MCVarList& SelectionVars() {
    static const Vars vars = [] {
        Vars v;
        v.Continuous("c1").Continuous("c2").Continuous("c3").Date("date");
        v.Numeric("flag", {0, 1}, false).Numeric("five", {1, 2, 3, 4, 5}, false).Numeric("single", {1}, false);
        v.Numeric("nom", {0, 1}, false).Numeric("nom2", {0, 1}, false).Numeric("nom3", {0, 1}, false);
        v.Numeric("nomOther", {1, 2}, false).Numeric("nomWide", {0, 1, 2}, false).Numeric("nomOne", {0}, false);
        v.Text("yes", {"n", "y"}, false).Text("yes2", {"n", "y"}, false).Text("yesSwapped", {"y", "n"}, false);
        v.Numeric("ord", {1, 2}, true).Numeric("ord2", {1, 2}, true);
        v.Numeric("g2", {1, 2}, false).Numeric("g4", {1, 2, 3, 4}, true).Numeric("g1", {1}, false);
        return v;
    }();
    return vars.List();
}

struct Selected {
    Strings tests;
    Strings unselected;
};

// Flattens each chosen tree with Describe, in selection order, so a whole selection is compared as
// a list of strings; it also checks that no setting of a chosen tree carries an extra text.
Selected Select(const std::string& family, const Strings& fields, const std::string& group = {}) {
    auto selection = NPARAutoSelect().Select(family, SelectionVars(), fields, group);
    Selected out;
    for (const auto& tree : selection.tests) {
        out.tests.push_back(Describe(tree));
        for (std::size_t i = 0; i < tree.Size(); ++i) EXPECT_EQ(tree.GetSettingAt(i).GetExtra(), "");
    }
    out.unselected = selection.unselected;
    return out;
}

struct SelectCase {
    const char* label;
    Strings fields;
    Strings tests;
    Strings unselected = {};
};

// Two categories give a binomial test (flag, and the text field yes), five categories give
// chi-square, and a continuous field gives Kolmogorov-Smirnov normal. A one-category field, a date
// and an unknown name get no test, whereas in the related family a date counts as continuous.
TEST(AutoSelect, OneSampleFieldsGetATestByKindAndCategoryCount) {
    const Selected selected = Select("One_Sample", {"flag", "five", "c1", "single", "date", "ghost", "yes"});
    EXPECT_EQ(selected.tests,
              (Strings{"algorithmName='OBinomial'; classFormation='getFromData'; variableName='flag'",
                       "algorithmName='OChiSquare'; classFormation='getFromData'; variableName='five'",
                       "algorithmName='OKolmogorovSmirnovNormal'; classFormation='getFromData'; "
                       "distributionFunction='normal'; isUseSample='true'; variableName='c1'",
                       "algorithmName='OBinomial'; classFormation='getFromData'; variableName='yes'"}));
    // Unselected names keep the order of the input list.
    EXPECT_EQ(selected.unselected, (Strings{"single", "date", "ghost"}));
}

// Both the continuous c1 and the ordinal ord get the same test; only the group field decides. Two
// group categories give Mann-Whitney, four give Kruskal-Wallis with pairwise comparisons. A
// one-category, continuous or unknown group selects nothing and lists every tested field as
// unselected.
TEST(AutoSelect, IndependentTestDependsOnTheGroupFieldOnly) {
    const std::vector<std::pair<std::string, Selected>> cases = {
        {"g2",
         {{"algorithmName='IMannWhitneyU'; variableName='c1'; groupVariableName='g2'",
           "algorithmName='IMannWhitneyU'; variableName='ord'; groupVariableName='g2'"},
          {}}},
        {"g4",
         {{"algorithmName='IKruskalWallis'; typeOfMultipleComparison='pairWise'; variableName='c1'; "
           "groupVariableName='g4'",
           "algorithmName='IKruskalWallis'; typeOfMultipleComparison='pairWise'; variableName='ord'; "
           "groupVariableName='g4'"},
          {}}},
        {"g1", {{}, {"c1", "ord"}}},
        {"c2", {{}, {"c1", "ord"}}},
        {"ghost", {{}, {"c1", "ord"}}},
    };
    for (const auto& [group, expected] : cases) {
        const Selected selected = Select("Independent_Samples", {"c1", "ord"}, group);
        EXPECT_EQ(selected.tests, expected.tests) << group;
        EXPECT_EQ(selected.unselected, expected.unselected) << group;
    }
}

// Two fields give the paired test and three give the k-sample one: Wilcoxon then Friedman for
// continuous fields, McNemar then Cochran for categorical ones. Ordinal fields go with the
// categorical tests. Groups come out continuous first, then nominal, then ordinal, whatever the
// input order: c1, ord, c2, ord2 yields Wilcoxon on c1,c2 followed by McNemar on ord,ord2.
TEST(AutoSelect, RelatedFieldsAreTestedTogetherByKind) {
    const std::string wilcoxon = "algorithmName='RWilcoxonSignedRanks'; variableName=";
    const std::string friedman =
        "algorithmName='RFriedmansTwoWayByRanks'; typeOfMultipleComparison='pairWise'; variableName=";
    const std::string mcnemar = "algorithmName='RMcNemar'; classFormation='getFromData'; variableName=";
    const std::string cochran =
        "algorithmName='RCochransQ'; classFormation='getFromData'; typeOfMultipleComparison='pairWise'; "
        "variableName=";
    const std::vector<SelectCase> cases = {
        {"two continuous", {"c1", "c2"}, {wilcoxon + "['c1','c2']"}},
        {"three continuous", {"c1", "c2", "c3"}, {friedman + "['c1','c2','c3']"}},
        {"one field", {"c1"}, {}},
        {"two nominal dichotomous", {"nom", "nom2"}, {mcnemar + "['nom','nom2']"}},
        {"three nominal dichotomous", {"nom", "nom2", "nom3"}, {cochran + "['nom','nom2','nom3']"}},
        {"continuous and ordinal pairs", {"c1", "ord", "c2", "ord2"},
         {wilcoxon + "['c1','c2']", mcnemar + "['ord','ord2']"}},
        {"ordinal after nominal, whatever the field order", {"ord", "ord2", "nom", "nom2"},
         {mcnemar + "['nom','nom2']", mcnemar + "['ord','ord2']"}},
        {"a date field counts as continuous", {"date", "c1"}, {wilcoxon + "['date','c1']"}},
        {"string categories compared as texts", {"yes", "yes2"}, {mcnemar + "['yes','yes2']"}},
        {"unknown names are skipped", {"nom", "ghost", "nom2"}, {mcnemar + "['nom','nom2']"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Select("Related_Samples", c.fields).tests, c.tests) << c.label;
        // Unlike one-sample selection, related selection lists no field as unselected, even for a
        // single field or an unknown name.
        EXPECT_TRUE(Select("Related_Samples", c.fields).unselected.empty()) << c.label;
    }
}

// Every field of a categorical group must have the same ordered list of two category values, so
// the same texts in another order also fail. One failing field leaves the whole group without a
// test rather than testing the rest.
TEST(AutoSelect, CategoricalGroupsNeedTheSameTwoCategories) {
    const std::vector<SelectCase> cases = {
        {"first field with three categories", {"nomWide", "nom"}, {}},
        {"further field with three categories", {"nom", "nomWide"}, {}},
        {"other category values", {"nom", "nomOther"}, {}},
        {"further field with fewer categories", {"nom", "nomOne"}, {}},
        {"same texts in another order", {"yes", "yesSwapped"}, {}},
        {"one failing field fails the group", {"nom", "nom2", "nomOther"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Select("Related_Samples", c.fields).tests, c.tests) << c.label;
}

TEST(AutoSelect, UnknownFamilySelectsNothing) {
    // Family names match exactly: a different case, a prefix or an empty name selects nothing and
    // lists nothing as unselected.
    for (const std::string family : {"one_sample", "Related", ""}) {
        const Selected selected = Select(family, {"c1", "c2", "flag"}, "g2");
        EXPECT_TRUE(selected.tests.empty()) << family;
        EXPECT_TRUE(selected.unselected.empty()) << family;
    }
}

// The trees are named by algorithm, with the independent trees before the one-sample ones even
// though the model names the one-sample fields first. testIndex then counts 0 to 4 in that output
// order, and c1 gets one tree in each family.
TEST(AutoSelect, TranslationNumbersTheSelectedTreesInOrder) {
    Model model;
    model.Fields("oneSampleVariables", {"flag", "five", "c1"}).Fields("independentVariables", {"c1", "c2"});
    model.Fields("groupVariable", {"g4"});
    model.Marker("isAutomaticallyIndependent", true).Marker("isAutomaticallyOneSample", true);
    // The empty map passes no copy fields, unlike the default CommonCopies.
    const Outcome outcome = Translate(model, SelectionVars(), {});
    EXPECT_TRUE(outcome.status.IsOK());
    EXPECT_EQ(outcome.Trees(),
              (Strings{"IKruskalWallis: algorithmName='IKruskalWallis'; typeOfMultipleComparison='pairWise'; "
                       "variableName='c1'; groupVariableName='g4'; testIndex=0",
                       "IKruskalWallis: algorithmName='IKruskalWallis'; typeOfMultipleComparison='pairWise'; "
                       "variableName='c2'; groupVariableName='g4'; testIndex=1",
                       "OBinomial: algorithmName='OBinomial'; classFormation='getFromData'; variableName='flag'; "
                       "testIndex=2",
                       "OChiSquare: algorithmName='OChiSquare'; classFormation='getFromData'; variableName='five'; "
                       "testIndex=3",
                       "OKolmogorovSmirnovNormal: algorithmName='OKolmogorovSmirnovNormal'; "
                       "classFormation='getFromData'; distributionFunction='normal'; isUseSample='true'; "
                       "variableName='c1'; testIndex=4"}));
    EXPECT_TRUE(outcome.Warnings().empty());
}

}  // namespace
}  // namespace config_test
