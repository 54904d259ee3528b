// Manual related-samples entries: the field groups each test takes, and the warnings about
// unused field kinds and unusable field counts.
#include <gtest/gtest.h>

#include "ConfigFixture.h"

namespace config_test {
namespace {

using Strings = std::vector<std::string>;

// Exercises manual related-samples entries. Here each selected test takes a group of fields as one
// tree, not one tree per field. Related lists the fields under relatedVariables, sets the related
// marker to false and adds each entry as selected; Check compares the trees and warnings in order.
// Rank tests take numeric ordinal copies followed by continuous fields in one list. Categorical
// tests keep ordinal and nominal fields in separate groups. Wrong field counts, and field kinds
// that no selected test used, come back as coded warnings.
struct RelatedCase {
    const char* label;
    Strings fields;
    std::vector<std::pair<const char*, Options>> entries;
    Strings trees;
    Strings warnings;
};

Outcome Related(const Strings& fields, const std::vector<std::pair<const char*, Options>>& entries) {
    Model model;
    model.Fields("relatedVariables", fields).Marker("isAutomaticallyRelated", false);
    for (const auto& [name, options] : entries) model.Entry(name, true, options);
    return Translate(model);
}

void Check(const std::vector<RelatedCase>& cases) {
    for (const auto& c : cases) {
        const Outcome outcome = Related(c.fields, c.entries);
        EXPECT_EQ(outcome.Trees(), c.trees) << c.label;
        EXPECT_EQ(outcome.Warnings(), c.warnings) << c.label;
    }
}

TEST(RelatedTranslation, RankTestsTakeOrdinalCopiesThenContinuousFields) {
    // Copies come first, so ['$_ord','c1'] puts the copy ahead of the continuous field, and
    // originVariableName names only the copied originals. Sign and the pair estimate take two
    // fields but not three, Friedman and Kendall take three, and Kendall refuses one. In the last
    // case RSign appears twice but is named once in 220027 and builds no tree.
    Check({
        {"sign on a continuous and an ordinal field",
         {"c1", "ord"}, {{"RSign", {}}},
         {"RSign: AlgorithmName='RSign'; variableName=['$_ord','c1']; testIndex=0; originVariableName=['ord']"},
         {}},
        {"three continuous fields are too many for the sign test",
         {"c1", "c2", "c3"}, {{"RSign", {}}}, {}, {"220027|Sign"}},
        {"three continuous fields suit Friedman",
         {"c1", "c2", "c3"}, {{"RFriedmansTwoWayByRanks", {{"typeOfMultipleComparison", "stepWise"}}}},
         {"RFriedmansTwoWayByRanks: AlgorithmName='RFriedmansTwoWayByRanks'; variableName=['c1','c2','c3']; "
          "testIndex=0; typeOfMultipleComparison='stepWise'"},
         {}},
        {"a string ordinal has no copy and is not counted",
         {"c1", "sord", "ord"}, {{"RWilcoxonSignedRanks", {}}},
         {"RWilcoxonSignedRanks: AlgorithmName='RWilcoxonSignedRanks'; variableName=['$_ord','c1']; testIndex=0; "
          "originVariableName=['ord']"},
         {}},
        {"Kendall on one field", {"c1"}, {{"RKendallsCoefficient", {}}}, {}, {"220027|KendallsCoefficient"}},
        {"no continuous or copied field: 220020 and the nominal fields unused",
         {"nom", "nom2"}, {{"RSign", {}}}, {}, {"220020|Sign", "220016|nom ,nom2"}},
        {"one test per entry, the wrong count named once per test",
         {"c1", "c2", "ord"},
         {{"RSign", {}}, {"RHodgesLehmannEstimatePairs", {}}, {"RKendallsCoefficient", {}}, {"RSign", {}}},
         {"RKendallsCoefficient: AlgorithmName='RKendallsCoefficient'; variableName=['$_ord','c1','c2']; "
          "testIndex=0; originVariableName=['ord']"},
         {"220027|Sign ,HodgesLehmannEstimatePairs"}},
    });
}

TEST(RelatedTranslation, CategoricalTestsBuildOneTestPerKind) {
    // McNemar builds one tree for the ordinal pair, then one for the nominal pair, each with the
    // given options. Three ordinals and one nominal fit neither pair, so the ordinal group gets
    // 220018 and the nominal group 220019. Cochran counts the string ordinal sord with the others.
    // When marginal homogeneity ignores the nominal fields, Cochran still takes them, so only c1
    // is reported unused.
    Check({
        {"McNemar: ordinal pair first, then nominal pair",
         {"nom", "ord", "nom2", "ord2"},
         {{"RMcNemar", {{"categoriesList", Strings{"1"}}, {"classFormation", "getFromData"}}}},
         {"RMcNemar: AlgorithmName='RMcNemar'; variableName=['ord','ord2']; testIndex=0; "
          "classFormation='getFromData'; categoriesList=['1']",
          "RMcNemar: AlgorithmName='RMcNemar'; variableName=['nom','nom2']; testIndex=1; "
          "classFormation='getFromData'; categoriesList=['1']"},
         {}},
        {"McNemar with three ordinal and one nominal field",
         {"ord", "ord3", "sord", "nom"}, {{"RMcNemar", {}}}, {}, {"220018|McNemar", "220019|McNemar"}},
        {"McNemar without categorical fields",
         {"c1", "c2"}, {{"RMcNemar", {}}}, {}, {"220020|McNemar", "220014|c1 ,c2"}},
        {"Cochran on three ordinal fields, none nominal",
         {"ord", "sord", "ord3"},
         {{"RCochransQ", {{"typeOfMultipleComparison", "none"}, {"successCategoryList", Strings{"2"}},
                          {"classFormation", "getFromData"}}}},
         {"RCochransQ: AlgorithmName='RCochransQ'; variableName=['ord','sord','ord3']; testIndex=0; "
          "classFormation='getFromData'; successCategoryList=['2']; typeOfMultipleComparison='none'"},
         {}},
        {"marginal homogeneity ignores nominal fields, Cochran takes them",
         {"ord", "nom", "nom2", "c1"}, {{"RMarginalHomogeneity", {}}, {"RCochransQ", {}}},
         {"RCochransQ: AlgorithmName='RCochransQ'; variableName=['nom','nom2']; testIndex=0"},
         {"220014|c1", "220018|MarginalHomogeneity ,CochransQ"}},
        {"marginal homogeneity with only nominal fields",
         {"nom", "nom2"}, {{"RMarginalHomogeneity", {}}}, {}, {"220020|MarginalHomogeneity", "220016|nom ,nom2"}},
        {"Cochran with one field of each kind",
         {"ord", "nom"}, {{"RCochransQ", {}}}, {}, {"220018|CochransQ", "220019|CochransQ"}},
    });
}

TEST(RelatedTranslation, WarningsOfOneFamilyComeInTheirFixedOrder) {
    // Ordinal fields are used by the sign test, so only the continuous-kind flags matter here.
    Check({
        {"every kind of warning at once",
         {"c1", "c2", "c3", "nom", "ord3"},
         {{"RMcNemar", {}}, {"RSign", {}}, {"RMarginalHomogeneity", {}}},
         {},
         {"220027|Sign", "220018|McNemar ,MarginalHomogeneity", "220019|McNemar"}},
        {"unselected entries mark no kind as used",
         {"c1", "ord", "nom"}, {},
         {},
         {"220014|c1", "220015|ord", "220016|nom"}},
        {"a date field belongs to no kind", {"date", "c1"}, {{"RSign", {}}}, {}, {"220027|Sign"}},
    });
}

}  // namespace
}  // namespace config_test
