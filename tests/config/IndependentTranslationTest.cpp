// Manual independent-samples entries: the group check, the usable test fields, the algorithm
// names and options of every entry, and entries that end the model settings.
#include <gtest/gtest.h>

#include "ConfigFixture.h"

namespace config_test {
namespace {

using Strings = std::vector<std::string>;

// Exercises the translation of manual independent-samples entries. Independent builds a model with
// the test fields, one group field and the independent marker set to false; each test then appends
// entries and checks the trees, warnings and status that Translate reports. Each selected entry
// becomes one tree per usable field, and testIndex runs across all entries. Each tree carries its
// algorithm name, the field, the group and only the options its test takes, in the test's own
// order. Unusable fields, and a group that fails the check, come back as coded warnings whose text
// is the code followed by names joined with " ,".
Model Independent(const Strings& fields, const std::string& group) {
    Model model;
    model.Fields("independentVariables", fields).Fields("groupVariable", {group});
    model.Marker("isAutomaticallyIndependent", false);
    return model;
}

TEST(IndependentTranslation, EntriesInOrderThenFieldsInOrderWithTheGroupBeforeTheIndex) {
    // The group g is also in the test field list, so it is judged like any other test field.
    Model model = Independent({"c1", "ord", "nom", "sord", "g"}, "g");
    // The unselected Kruskal-Wallis entry builds nothing and takes no index. IKMedian is written
    // under the algorithm name IMedian, with userSpecifyMedian before median even though the entry
    // lists median first.
    model.Entry("IMannWhitneyU", true, {{"userSpecifyGroupList", false}})
        .Entry("IKruskalWallis", false)
        .Entry("IKMedian", true, {{"median", 4.0}, {"userSpecifyMedian", true}});
    const Outcome outcome = Translate(model);
    // Trees come entry by entry and, within an entry, field by field, so indices 0 to 3 run across
    // both entries. c1 is used as it is, while ord is used through its copy $_ord, which adds
    // originVariableName='ord'.
    EXPECT_EQ(outcome.Trees(),
              (Strings{"IMannWhitneyU: AlgorithmName='IMannWhitneyU'; variableName='c1'; groupVariableName='g'; "
                       "testIndex=0; userSpecifyGroupList=0",
                       "IMannWhitneyU: AlgorithmName='IMannWhitneyU'; variableName='$_ord'; groupVariableName='g'; "
                       "testIndex=1; originVariableName='ord'; userSpecifyGroupList=0",
                       "IMedian: AlgorithmName='IMedian'; variableName='c1'; groupVariableName='g'; testIndex=2; "
                       "userSpecifyMedian=1; median=4",
                       "IMedian: AlgorithmName='IMedian'; variableName='$_ord'; groupVariableName='g'; testIndex=3; "
                       "originVariableName='ord'; userSpecifyMedian=1; median=4"}));
    // Nominal, string and copy-less fields (the group field has no copy) are unusable.
    EXPECT_EQ(outcome.Warnings(), (Strings{"220025|nom ,sord ,g"}));
}

// One entry name, the options handed to it, and the expected start of its tree. The shared head
// and that entry's own option tail are appended to it.
struct EntryCase {
    const char* entry;
    Options options;
    const char* tree;
};

TEST(IndependentTranslation, EveryEntryWritesItsAlgorithmNameAndOwnOptions) {
    // Holds every option any independent test might take, so each expected tree shows which
    // options its test keeps and which it drops.
    const Options all = {{"typeOfMultipleComparison", "stepWise"}, {"orderOfHypotheses", "orderLargestToSmallest"},
                         {"userSpecifyMedian", false},           {"median", 3.0},
                         {"userSpecifyGroupRange", true},        {"userSpecifyNumberOfOutliers", true},
                         {"NumberOfOutliers", int32_t{2}},       {"userSpecifyGroupList", false},
                         {"groupRangeMinimum", std::string("b")}, {"groupRangeMaximum", std::string("d")}};
    const std::string head = "variableName='c1'; groupVariableName='g'; testIndex=0";
    const std::vector<EntryCase> cases = {
        {"IWaldWolfowitzRuns", all, "IWaldWolfowitzRuns: AlgorithmName='IWaldWolfowitzRuns'; "},
        {"IHodgesLehmannEstimateIndependent", all,
         "IHodgesLehmannEstimateGroups: AlgorithmName='IHodgesLehmannEstimateGroups'; "},
        {"IKMedian", all, "IMedian: AlgorithmName='IMedian'; "},
        {"IMoses", all, "IMoses: AlgorithmName='IMoses'; "},
        {"IMannWhitneyU", all, "IMannWhitneyU: AlgorithmName='IMannWhitneyU'; "},
        {"IKolmogorovSmirnov", all, "IKolmogorovSmirnov: AlgorithmName='IKolmogorovSmirnov'; "},
        {"IKruskalWallis", all, "IKruskalWallis: AlgorithmName='IKruskalWallis'; "},
        {"IJonckheereTerpstra", all, "IJonckheereTerpstra: AlgorithmName='IJonckheereTerpstra'; "},
    };
    // Each tail lines up with the case at the same index. For example, IKMedian keeps the
    // multiple-comparison, median and group-range options but not userSpecifyGroupList, and IMoses
    // alone keeps the outlier options.
    const std::vector<std::string> options = {
        "; userSpecifyGroupList=0",
        "; userSpecifyGroupList=0",
        "; typeOfMultipleComparison='stepWise'; userSpecifyMedian=0; median=3; userSpecifyGroupRange=1; "
        "groupRangeMinimum='b'; groupRangeMaximum='d'",
        "; userSpecifyNumberOfOutliers=1; NumberOfOutliers=2; userSpecifyGroupList=0",
        "; userSpecifyGroupList=0",
        "; userSpecifyGroupList=0",
        "; typeOfMultipleComparison='stepWise'; userSpecifyGroupRange=1; groupRangeMinimum='b'; groupRangeMaximum='d'",
        "; typeOfMultipleComparison='stepWise'; orderOfHypotheses='orderLargestToSmallest'; userSpecifyGroupRange=1; "
        "groupRangeMinimum='b'; groupRangeMaximum='d'",
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Model model = Independent({"c1"}, "g");
        // sigLevel follows the entry and ends its run, yet it never appears in a test tree.
        model.Entry(cases[i].entry, true, cases[i].options).Set("sigLevel", 0.05);
        EXPECT_EQ(Translate(model).Trees(), (Strings{cases[i].tree + head + options[i]})) << cases[i].entry;
    }
}

// The two groups' category values pass unchanged to the two-group tests (the builders resolve
// them); the k-group tests take no group lists.
TEST(IndependentTranslation, GroupListsReachTheTwoGroupTestsOnly) {
    // With userSpecifyGroupList true, both category lists pass unchanged into the two-group trees
    // after the flag.
    const Options lists = {{"userSpecifyGroupList", true},
                           {"group1List", Strings{"OJ"}},
                           {"group2List", Strings{"VC", "XX"}}};
    const std::string tail = "; userSpecifyGroupList=1; group1List=['OJ']; group2List=['VC','XX']";
    for (const char* entry : {"IMannWhitneyU", "IMoses", "IKolmogorovSmirnov", "IWaldWolfowitzRuns",
                              "IHodgesLehmannEstimateIndependent"}) {
        Model model = Independent({"c1"}, "g");
        model.Entry(entry, true, lists);
        const Strings trees = Translate(model).Trees();
        ASSERT_EQ(trees.size(), 1u) << entry;
        // Only the tail is compared, because the algorithm names differ by entry;
        // IHodgesLehmannEstimateIndependent is written as IHodgesLehmannEstimateGroups.
        EXPECT_TRUE(trees[0].ends_with(tail)) << trees[0];
    }
    Model kGroups = Independent({"c1"}, "g");
    kGroups.Entry("IKruskalWallis", true, lists);
    // Kruskal-Wallis drops the flag and both lists, leaving only the head.
    EXPECT_EQ(Translate(kGroups).Trees(),
              Strings{"IKruskalWallis: AlgorithmName='IKruskalWallis'; variableName='c1'; groupVariableName='g'; "
                      "testIndex=0"});
}

TEST(IndependentTranslation, GroupFieldMustBeACategoricalFieldOfTheList) {
    // None of these three group names passes the check. The outcome is then error 220001, with no
    // tree even for the two selected entries, and a single 220024 warning naming the group.
    for (const std::string group : {"gc", "ghost", "date"}) {
        Model model = Independent({"c1", "nom"}, group);
        model.Entry("IMannWhitneyU", true).Entry("IKruskalWallis", true);
        const Outcome outcome = Translate(model);
        EXPECT_EQ(outcome.status, MCStatus::Error(220001)) << group;
        EXPECT_TRUE(outcome.Trees().empty()) << group;
        EXPECT_EQ(outcome.Warnings(), (Strings{"220024|" + group})) << group;
    }
    // Nothing requested: nothing to warn about, whatever the group.
    Model unselected = Independent({"c1", "nom"}, "gc");
    unselected.Entry("IMannWhitneyU", false);
    // With no selected entry the group is never checked, so even the rejected gc gives no warning.
    EXPECT_TRUE(Translate(unselected).Warnings().empty());
}

TEST(IndependentTranslation, EntriesEndingTheSettingsAreBuiltEvenWhenSomeAreMissing) {
    // The last entries of the document are as much a request as entries followed by more settings.
    const Strings expected = {
        "IKruskalWallis: AlgorithmName='IKruskalWallis'; variableName='c1'; groupVariableName='g'; testIndex=0",
        "IMannWhitneyU: AlgorithmName='IMannWhitneyU'; variableName='c1'; groupVariableName='g'; testIndex=1"};
    // One run ends at the end of the settings and the other with sigLevel after it. Both must give
    // the same two trees with indices 0 and 1.
    Model atEnd = Independent({"c1"}, "g");
    atEnd.Entry("IKruskalWallis", true).Entry("IMannWhitneyU", true);
    EXPECT_EQ(Translate(atEnd).Trees(), expected);

    Model followed = Independent({"c1"}, "g");
    followed.Entry("IKruskalWallis", true).Entry("IMannWhitneyU", true).Set("sigLevel", 0.05);
    EXPECT_EQ(Translate(followed).Trees(), expected);
}

}  // namespace
}  // namespace config_test
