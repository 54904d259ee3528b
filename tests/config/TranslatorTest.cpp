// The translation as a whole: shared settings, the walk over family markers and their entries,
// numbering across families, and the "no test" error.
#include <gtest/gtest.h>

#include "ConfigFixture.h"

namespace config_test {
namespace {

using Strings = std::vector<std::string>;

// Exercises NPARTranslator as a whole through Translate and the outcome's Trees, Shared and
// Warnings views. A model is a sequence of settings in document order: field lists, family markers
// whose value chooses automatic or manual mode, test entries that belong to the marker right
// before them, and shared settings. The tests check that no tree means error 220001 and that only
// some shared settings are copied. They also check that testIndex runs across families in marker
// order and that a second Translate into the same planner adds nothing.
struct NoTestCase {
    const char* label;
    Model model;
};

TEST(Translator, NoTestTreeGivesError220001) {
    // Each model lacks something a test tree needs: a selected entry, a marker, fields, a group
    // field for independent tests, or fields present in the variable list.
    const std::vector<NoTestCase> cases = {
        {"empty model", Model()},
        {"every entry unselected",
         Model()
             .Fields("oneSampleVariables", {"c1", "nom"})
             .Fields("relatedVariables", {"c1", "c2"})
             .Marker("isAutomaticallyOneSample", false)
             .Entry("OBinomial", false, {{"testProbability", 0.3}})
             .Entry("OChiSquare", false)
             .Marker("isAutomaticallyRelated", false)
             .Entry("RSign", false)
             .Entry("RWilcoxonSignedRanks", false)},
        {"fields without a marker", Model().Fields("oneSampleVariables", {"c1"}).Entry("OBinomial", true)},
        {"marker without fields", Model().Fields("relatedVariables", {}).Marker("isAutomaticallyRelated", true)},
        {"independent fields without group",
         Model().Fields("independentVariables", {"c1"}).Marker("isAutomaticallyIndependent", true)},
        {"fields not in the variable list",
         Model().Fields("oneSampleVariables", {"ghost"}).Marker("isAutomaticallyOneSample", true)},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Translate(c.model);
        EXPECT_EQ(outcome.status, MCStatus::Error(220001)) << c.label;
        EXPECT_TRUE(outcome.Trees().empty()) << c.label;
    }
}

TEST(Translator, SharedSettingsAreCopiedInDocumentOrderAndTheRestIsLeftOut) {
    // userMissing and the three field or group lists are left out. caseIDField is written as
    // caseIDVariableName, and the other settings keep their names, values and document order.
    const Model model = Model()
                            .Set("sigLevel", 0.01)
                            .Set("missingTreatment", "listwise")
                            .Set("userMissing", "exclude")
                            .Set("caseIDField", "id")
                            .Fields("oneSampleVariables", {"c1"})
                            .Set("confidenceLevel", 0.9)
                            .Set("ksSimCILevel", int32_t{99})
                            .Fields("groupVariable", {"g", "c2"})
                            .Marker("isAutomaticallyOneSample", true);
    const Outcome outcome = Translate(model);
    // The automatic one-sample marker gives c1 a test, so the status is OK rather than 220001.
    EXPECT_TRUE(outcome.status.IsOK());
    EXPECT_EQ(outcome.Shared(),
              "sigLevel=0.01; missingTreatment='listwise'; caseIDVariableName='id'; confidenceLevel=0.9; "
              "ksSimCILevel=99");
}

TEST(Translator, TestIndexFollowsMarkersInDocumentOrder) {
    // Related marker first: its tests take the lower numbers, in manual and automatic mode.
    const Outcome manual = Translate(Model()
                                         .Fields("oneSampleVariables", {"c1", "c2"})
                                         .Fields("relatedVariables", {"c1", "c2"})
                                         .Marker("isAutomaticallyRelated", false)
                                         .Entry("RSign", true)
                                         .Entry("RWilcoxonSignedRanks", true)
                                         .Marker("isAutomaticallyOneSample", false)
                                         .Entry("OKolmogorovSmirnovPoisson", true));
    // The related family comes first and numbers its two trees 0 and 1; the Poisson test then
    // takes 2 and 3 for c1 and c2. A Poisson tree with no given mean writes MISSING.
    EXPECT_EQ(manual.Trees(),
              (Strings{"RSign: AlgorithmName='RSign'; variableName=['c1','c2']; testIndex=0",
                       "RWilcoxonSignedRanks: AlgorithmName='RWilcoxonSignedRanks'; variableName=['c1','c2']; "
                       "testIndex=1",
                       "OKolmogorovSmirnovPoisson: AlgorithmName='OKolmogorovSmirnovPoisson'; variableName='c1'; "
                       "testIndex=2; distributionFunction='poisson'; mean=MISSING",
                       "OKolmogorovSmirnovPoisson: AlgorithmName='OKolmogorovSmirnovPoisson'; variableName='c2'; "
                       "testIndex=3; distributionFunction='poisson'; mean=MISSING"}));

    const Outcome automatic = Translate(Model()
                                            .Fields("oneSampleVariables", {"nom"})
                                            .Fields("relatedVariables", {"c1", "c2"})
                                            .Marker("isAutomaticallyRelated", true)
                                            .Marker("isAutomaticallyOneSample", true));
    // Automatic trees spell the key algorithmName and write classFormation='getFromData'. Here the
    // two continuous related fields get Wilcoxon and the nominal one-sample field gets Binomial,
    // numbered 0 and 1 in marker order.
    EXPECT_EQ(automatic.Trees(),
              (Strings{"RWilcoxonSignedRanks: algorithmName='RWilcoxonSignedRanks'; variableName=['c1','c2']; "
                       "testIndex=0",
                       "OBinomial: algorithmName='OBinomial'; classFormation='getFromData'; variableName='nom'; "
                       "testIndex=1"}));
}

TEST(Translator, ManualFamilyTakesOnlyTheEntriesRightAfterItsMarker) {
    // OChiSquare comes before any marker, ORuns comes after RSign, and Friedman comes after
    // sigLevel, so all three build nothing. RSign itself is not after the related marker, so it is
    // dropped as well.
    const Outcome outcome = Translate(Model()
                                          .Fields("oneSampleVariables", {"nom"})
                                          .Fields("relatedVariables", {"c1", "c2"})
                                          .Entry("OChiSquare", true)      // before the marker
                                          .Marker("isAutomaticallyOneSample", false)
                                          .Entry("OBinomial", true)
                                          .Entry("RSign", true)           // another family's entry ends the run
                                          .Entry("ORuns", true)
                                          .Marker("isAutomaticallyRelated", false)
                                          .Entry("RWilcoxonSignedRanks", true)
                                          .Set("sigLevel", 0.05)          // any other name ends it too
                                          .Entry("RFriedmansTwoWayByRanks", true));
    EXPECT_EQ(outcome.Trees(),
              (Strings{"OBinomial: AlgorithmName='OBinomial'; variableName='nom'; testIndex=0; testProbability=0.5",
                       "RWilcoxonSignedRanks: AlgorithmName='RWilcoxonSignedRanks'; variableName=['c1','c2']; "
                       "testIndex=1"}));
}

TEST(Translator, UnknownEntryIsNamedAndDropsNothingAfterIt) {
    // Unknown entry names, selected or not, are gathered in entry order into one 220028 warning.
    // The entries after them still build, giving two trees, and the status stays OK.
    const Outcome outcome = Translate(Model()
                                          .Fields("oneSampleVariables", {"nom"})
                                          .Marker("isAutomaticallyOneSample", false)
                                          .Entry("OBinomal", true)  // misspelt
                                          .Entry("OBinomial", true)
                                          .Entry("OFoo", false)
                                          .Entry("ORuns", true));
    EXPECT_TRUE(outcome.status.IsOK());
    EXPECT_EQ(outcome.Trees().size(), 2u);
    EXPECT_EQ(outcome.Warnings(), (Strings{"220028|OBinomal ,OFoo"}));
}

TEST(Translator, MarkerValueChoosesTheModeAndUnreadableMarkersStayAutomatic) {
    // Set is used so that a marker of any value type can be tried. The Wilcoxon entry after it
    // counts only in manual mode.
    const auto trees = [](MCSettingValue marker) {
        return Translate(Model()
                             .Fields("oneSampleVariables", {"c1"})
                             .Set("isAutomaticallyOneSample", std::move(marker))
                             .Entry("OWilcoxonSignedRanks", true))
            .Trees();
    };
    const Strings automatic = {
        "OKolmogorovSmirnovNormal: algorithmName='OKolmogorovSmirnovNormal'; classFormation='getFromData'; "
        "distributionFunction='normal'; isUseSample='true'; variableName='c1'; testIndex=0"};
    const Strings manual = {"OWilcoxonSignedRanks: AlgorithmName='OWilcoxonSignedRanks'; variableName='c1'; testIndex=0"};
    // true and unreadable text such as 'maybe' give automatic mode, where c1 gets the normal
    // Kolmogorov-Smirnov test and the entry is ignored. false, the text 'false' and the integer 0
    // give manual mode.
    EXPECT_EQ(trees(true), automatic);
    EXPECT_EQ(trees(std::string("maybe")), automatic);
    EXPECT_EQ(trees(false), manual);
    EXPECT_EQ(trees(std::string("false")), manual);
    EXPECT_EQ(trees(int32_t{0}), manual);
}

TEST(Translator, SecondTranslateAddsNothing) {
    MCSettings planner;
    const Model model = Model().Fields("oneSampleVariables", {"c1"}).Marker("isAutomaticallyOneSample", true);
    // The translator writes into the caller's planner tree, so the planner's size can be compared
    // across calls.
    NPARTranslator translator(model.Settings(), CommonVars(), planner, CommonCopies());
    EXPECT_TRUE(translator.Translate().IsOK());
    const std::size_t size = planner.Size();
    EXPECT_TRUE(translator.Translate().IsOK());
    // A second call on the same translator must not append another copy of the trees.
    EXPECT_EQ(planner.Size(), size);
}

TEST(Translator, WarningsOfSeveralFamiliesComeInMarkerOrder) {
    const Outcome outcome = Translate(Model()
                                          .Fields("independentVariables", {"c1", "nom"})
                                          .Fields("groupVariable", {"g"})
                                          .Fields("oneSampleVariables", {"c1"})
                                          .Marker("isAutomaticallyIndependent", false)
                                          .Entry("IMannWhitneyU", true)
                                          .Marker("isAutomaticallyOneSample", false)
                                          .Entry("OChiSquare", true));
    EXPECT_TRUE(outcome.status.IsOK());
    // Warnings follow marker order: the independent family's 220025 for nom comes first, then the
    // one-sample 220021 and 220022. The status stays OK because IMannWhitneyU still builds for c1.
    EXPECT_EQ(outcome.Warnings(), (Strings{"220025|nom", "220021|c1", "220022|ChiSquare"}));
}

}  // namespace
}  // namespace config_test
