/*
 * Checks the result summary against one small stored result document. ResultDocument reads its
 * fields, algorithms, condition placeholders and messages. DecidingSignificance picks the
 * significance each hypothesis test decided on, and HypothesisText turns a condition key and its
 * placeholders into a sentence. PrintSummary lays all of this out as a hypothesis table, then a
 * statistics table, a confidence-interval table and a warnings-and-notes section, in that order.
 * The printing tests read the output back with Column at fixed offsets and widths, so they hold
 * only while the printed tables keep that layout.
 */
#include "host/present/ConditionTexts.h"
#include "host/present/ResultDocument.h"
#include "host/present/Summary.h"
#include "host/present/TextTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "TableColumn.h"

namespace {

// A stored document in the library's shape, small enough to read: three fields (a categorical
// one, a continuous one, a string one whose value holds an escaped ";"), and one result of each
// significance rule the summary must pick from.
const char* const kDocument = R"(<?xml version="1.0"?>
<StatXML version="1.0">
 <PMMLModel modelID="1" modelType="NonParametricTests"><PredictiveSummary/></PMMLModel>
 <Extension extender="x"><NPAROutput>
  <Header copyright="c"><Application name="NonparametricTests"/></Header>
  <DataDictionary numberOfFields="3">
   <DataField index="0" name="spray" optype="categorical" dataType="string">
    <Value index="0" value="A" property="valid"/><Value index="1" value="B" displayValue="Brand B" property="valid"/>
   </DataField>
   <DataField index="1" name="count" optype="continuous" dataType="double"/>
   <DataField index="2" name="wool" optype="categorical" dataType="string">
    <Value index="0" value="x\;y" property="valid"/><Value index="1" value="z" property="valid"/>
   </DataField>
  </DataDictionary>
  <NonParametricTests number="7" sigLevel="0.05" ksSimCILevel="99" confidenceLevel="0.95" missingTreatment="analysis">
   <Algorithm name="OChiSquare" type="hypothesis_test" classification="One_Sample" decision="retain">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="DefaultEqualProbabilities_O_ChiSquare_1"/><Attribute name="%0" value="0"/></StructuredTable>
    <StructuredTable name="WarningMessages"><StructuredTable name="Message"><Attribute name="code" value="220211"/><Attribute name="type" value="helpMessage"/><Attribute name="paramNum" value="3"/><Attribute name="%0" value="0"/><Attribute name="%1" value="0"/><Attribute name="%2" value="12.3333333333333"/></StructuredTable></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="TotalN" value="24"/><Attribute name="TestStatistic" value="1.25"/><Attribute name="DegreeOfFreedom" value="1"/><Attribute name="AsymptoticSig2Tailed" value="0.263552477137"/></StructuredTable>
   </Algorithm>
   <Algorithm name="OBinomial" type="hypothesis_test" classification="One_Sample" decision="reject">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="ABinaryTestVariableIsSpecified_O_Binomial_5"/><Attribute name="%0" value="2"/><Attribute name="%1" value="0"/><Attribute name="%2" value="1"/><Attribute name="%3" value="0.5"/><Attribute name="%4" value="0.5"/></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="TotalN" value="20"/><Attribute name="AsymptoticSig2Tailed" value="0.0301"/><Attribute name="ExactSig2Tailed" value="0.0207"/></StructuredTable>
   </Algorithm>
   <Algorithm name="IMannWhitneyU" type="hypothesis_test" classification="Independent_Samples" decision="unknown">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="DefaultAllDistinctValuesUsed_I_MannWhitneyU_2"/><Attribute name="%0" value="1"/><Attribute name="%1" value="0"/></StructuredTable>
    <StructuredTable name="WarningMessages"><StructuredTable name="Message"><Attribute name="code" value="220715"/><Attribute name="type" value="error"/><Attribute name="paramNum" value="1"/><Attribute name="%0" value="1"/></StructuredTable></StructuredTable>
   </Algorithm>
   <Algorithm name="RSign" type="hypothesis_test" classification="Related_Samples" decision="retain">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="R_Sign_2"/><Attribute name="%0" value="1"/><Attribute name="%1" value="2"/></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="AsymptoticSig2Tailed" value="0.04"/><Attribute name="ExactSig2Tailed" value="0.5"/></StructuredTable>
   </Algorithm>
   <Algorithm name="IMoses" type="hypothesis_test" classification="Independent_Samples" decision="reject">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="DefaultAllDistinctValuesUsed_I_Moses_2"/><Attribute name="%0" value="1"/><Attribute name="%1" value="0"/></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="TotalN" value="12"/>
     <StructuredTable name="ObservedControlGroup"><Attribute name="TestStatistic" value="9"/><Attribute name="ExactSig1Tailed" value="0.3"/></StructuredTable>
     <StructuredTable name="TrimmedControlGroup"><Attribute name="TestStatistic" value="4"/><Attribute name="ExactSig1Tailed" value="0.00001234"/></StructuredTable>
    </StructuredTable>
   </Algorithm>
   <Algorithm name="OEstimateConfidenceInterval" type="confidence_interval" classification="One_Sample">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="ABinaryTestVariableIsSpecified_O_Binomial_2"/><Attribute name="%0" value="0"/><Attribute name="%1" value="1"/></StructuredTable>
    <StructuredTable name="ClopperPearson"><Attribute name="computeECIMethod" value="ClopperPearson"/><Attribute name="Estimate" value="0.5"/><StructuredTable name="Asymptotic"><Attribute name="Lower" value="0.187086028447"/><Attribute name="Upper" value="0.812913971553"/></StructuredTable></StructuredTable>
    <StructuredTable name="Jeffreys"><Attribute name="computeECIMethod" value="Jeffreys"/><Attribute name="Estimate" value="0.5"/><StructuredTable name="Asymptotic"><Attribute name="Lower" value="0.2"/><Attribute name="Upper" value="0.8"/></StructuredTable></StructuredTable>
   </Algorithm>
   <Algorithm name="OFuture" type="hypothesis_test" classification="One_Sample" decision="retain">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="FutureKey_O_Future_1"/><Attribute name="%0" value="1"/></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="AsymptoticSig2Tailed" value="__MISSING__"/></StructuredTable>
   </Algorithm>
  </NonParametricTests>
  <FieldInfos/>
 </NPAROutput></Extension>
</StatXML>)";

// Prints the summary of kDocument into a string. Host messages are added only when a test passes
// some; by default there are none.
std::string Summary(const std::vector<HostMessage>& messages = {}) {
    std::ostringstream out;
    PrintSummary(out, kDocument, messages);
    return out.str();
}

// Field names are keyed by field index, and categories by field index and then category index.
// Index 0 of field 2 is the value "x\;y" as stored, which must come back unescaped.
TEST(SummaryDocument, ReadsFieldsResultsConditionsAndMessages) {
    const ResultDocument document(kDocument);
    EXPECT_EQ(document.Fields().names.at(1), "count");
    EXPECT_EQ(document.Fields().categories.at(0).at(1), "Brand B");  // the label wins over the value
    EXPECT_EQ(document.Fields().categories.at(2).at(0), "x;y");      // escapes of string categories undone
    ASSERT_EQ(document.Algorithms().size(), 7u);
    const auto& binomial = document.Algorithms()[1];
    EXPECT_EQ(binomial.conditionKey, "ABinaryTestVariableIsSpecified_O_Binomial_5");
    // Placeholders stay strings, in attribute order %0 to %4, with no conversion to numbers.
    EXPECT_EQ(binomial.placeholders, (std::vector<std::string>{"2", "0", "1", "0.5", "0.5"}));
    const auto& chiSquare = document.Algorithms()[0];
    ASSERT_EQ(chiSquare.notes.size(), 1u);
    EXPECT_EQ(chiSquare.notes[0].code, 220211);
    EXPECT_EQ(chiSquare.notes[0].type, "helpMessage");
    EXPECT_EQ(chiSquare.notes[0].params, (std::vector<std::string>{"0", "0", "12.3333333333333"}));
    EXPECT_EQ(document.TestsAttribute("confidenceLevel"), "0.95");
    // TableValue walks a "Table/Attribute" path under an algorithm element. It gives nothing when
    // either the attribute or the table is absent, as the next two checks show.
    EXPECT_EQ(TableValue(chiSquare.element, "StatisticsResult/DegreeOfFreedom"), "1");
    EXPECT_FALSE(TableValue(chiSquare.element, "StatisticsResult/Nothing"));
    EXPECT_FALSE(TableValue(chiSquare.element, "NoTable/TotalN"));
}

// Each algorithm index below is its position in kDocument, counted from 0.
TEST(SummaryDocument, PicksTheSignificanceEachTestDecidedOn) {
    const ResultDocument document(kDocument);
    // Each case gives the expected significance text, exactly as stored, and a kind string naming
    // the method, the sidedness and, for Moses, the group.
    const struct {
        size_t algorithm;
        const char* value;
        const char* kind;
    } cases[] = {
        {0, "0.263552477137", "asymptotic, 2-sided"},
        {1, "0.0301", "asymptotic, 2-sided"},  // binomial: asymptotic even beside an exact one
        {3, "0.5", "exact, 2-sided"},          // sign test: exact when it was computed
        {4, "0.00001234", "exact, 1-sided, trimmed control group"},
        {6, "__MISSING__", "asymptotic, 2-sided"},
    };
    // The Moses case takes the trimmed control group's one-sided exact value (0.00001234), not the
    // observed group's 0.3. The OFuture case still yields a significance even though its stored
    // value is the "__MISSING__" marker.
    for (const auto& item : cases) {
        const auto significance = DecidingSignificance(document.Algorithms()[item.algorithm]);
        ASSERT_TRUE(significance) << item.algorithm;
        EXPECT_EQ(significance->value, item.value) << item.algorithm;
        EXPECT_EQ(significance->kind, item.kind) << item.algorithm;
    }
    // Algorithm 2 has no StatisticsResult, only an error message. Algorithm 5 is a
    // confidence_interval rather than a hypothesis_test. Neither yields a significance.
    EXPECT_FALSE(DecidingSignificance(document.Algorithms()[2]));  // could not run
    EXPECT_FALSE(DecidingSignificance(document.Algorithms()[5]));  // an estimate
}

// Truncated XML, a root with no result content, and text that is not XML must each throw
// std::runtime_error rather than print an empty summary.
TEST(SummaryDocument, RefusesTextThatIsNoResultDocument) {
    EXPECT_THROW(ResultDocument("<StatXML><Extension>"), std::runtime_error);
    EXPECT_THROW(ResultDocument("<StatXML/>"), std::runtime_error);
    std::ostringstream out;
    EXPECT_THROW(PrintSummary(out, "not xml", {}), std::runtime_error);
}

// Each placeholder names a field by its index, a list of category indexes joined by ";", or a
// number. Category index -1 matches no category and is printed as it stands. Numbers are cut to
// six significant digits (0.333333333333333 becomes 0.333333), and "__MISSING__" reads "n/a".
// Field 7 is not in the dictionary and reads "field 7". An unknown key falls back to the quoted
// key followed by its raw placeholders.
TEST(SummaryHypotheses, FieldsCategoriesAndValuesArePutIntoTheWords) {
    const ResultDocument document(kDocument);
    const auto& fields = document.Fields();
    const struct {
        const char* key;
        std::vector<std::string> placeholders;
        const char* expected;
    } cases[] = {
        {"DefaultEqualProbabilities_O_ChiSquare_1", {"0"}, "The categories of spray occur with equal probabilities."},
        {"ABinaryTestVariableIsSpecified_O_Binomial_5", {"0", "0", "1", "0.4", "0.6"},
         "The categories defined by spray = A and spray = Brand B occur with probabilities 0.4 and 0.6."},
        {"CategoryListsAreSpecified_O_Binomial_5", {"2", "0;-1", "1", "0.333333333333333", "0.666666666666667"},
         "The categories defined by wool in (x;y, -1) and wool in (z) occur with probabilities 0.333333 and "
         "0.666667."},
        {"ACutPointIsSpecified_O_Runs_2", {"1", "12.5"},
         "The sequence of values of count below 12.5 and at or above 12.5 is random."},
        {"NormalDistribution_O_KolmogorovSmirnov_3", {"1", "9.5", "__MISSING__"},
         "The distribution of count is normal with mean 9.5 and standard deviation n/a."},
        {"R_FriedmansTwoWayByRanks_1", {"0;1;2"}, "The distributions of spray, count and wool are the same."},
        {"DefaultAllDistinctValuesUsed_I_KruskalWallis_2", {"1", "0"},
         "The distribution of count is the same across categories of spray."},
        {"CategoryListsAreSpecified_I_JonckheereTerpstra_2 ", {"1", "0"},
         "The distribution of count is the same across the specified groups of spray."},
        {"R_Sign_2", {"1", "7"}, "The median of the differences between count and field 7 equals 0."},
        {"NoSuchKey_1", {"1", "2"}, "Hypothesis \"NoSuchKey_1\" on 1, 2."},
    };
    // The Jonckheere key ends in a blank, as the library writes it, and must match with that blank
    // kept.
    for (const auto& item : cases)
        EXPECT_EQ(HypothesisText(item.key, item.placeholders, fields), item.expected) << item.key;
}

// Each key must have a sentence, and every one of its placeholders must be filled in, so no "%"
// may be left in the text.
TEST(SummaryHypotheses, EveryConditionKeyOfTheLibraryHasWords) {
    // The keys the library's tests write, as listed when this table was written.
    const char* const keys[] = {
        "ABinaryTestVariableIsSpecified_O_Binomial_2", "ABinaryTestVariableIsSpecified_O_Binomial_5",
        "ABinaryTestVariableIsSpecified_O_Runs_3", "ACutPointIsSpecified_O_Binomial_2",
        "ACutPointIsSpecified_O_Binomial_4", "ACutPointIsSpecified_O_Runs_2", "AllDistinctValuesUsed_I_HodgesLehman_2",
        "AllDistinctValuesUsed_R_MarginalHomogeneity_2", "AllDistinctValuesUsed_R_McNemar_2",
        "CategoryListsAreSpecified_I_JonckheereTerpstra_2 ", "CategoryListsAreSpecified_I_KolmogorovSmirnov_2",
        "CategoryListsAreSpecified_I_MannWhitneyU_2", "CategoryListsAreSpecified_I_Median_2",
        "CategoryListsAreSpecified_I_Moses_2", "CategoryListsAreSpecified_I_WaldWolfowitzRuns_2",
        "CategoryListsAreSpecified_O_Binomial_2", "CategoryListsAreSpecified_O_Binomial_5",
        "CategoryListsAreSpecified_O_Runs_3", "CategoryListsAreSpecified_R_CochransQ_1",
        "CategoryListsAreSpecified_R_McNemar_2", "DefaultAllDistinctValuesUsed_I_JonckheereTerpstra_2",
        "DefaultAllDistinctValuesUsed_I_KolmogorovSmirnov_2", "DefaultAllDistinctValuesUsed_I_KruskalWallis_2",
        "DefaultAllDistinctValuesUsed_I_MannWhitneyU_2", "DefaultAllDistinctValuesUsed_I_Median_2",
        "DefaultAllDistinctValuesUsed_I_Moses_2", "DefaultAllDistinctValuesUsed_I_WaldWolfowitzRuns_2",
        "DefaultAllDistinctValuesUsed_R_CochransQ_1", "DefaultEqualProbabilities_O_ChiSquare_1",
        "ExponentialDistribution_O_KolmogorovSmirnov_2", "ExponentialDistribution_O_Lilliefors_2",
        "NormalDistribution_O_KolmogorovSmirnov_3", "NormalDistribution_O_Lilliefors_3", "O_WilcoxonSignedRanks_2",
        "PoissonDistribution_O_KolmogorovSmirnov_2", "R_FriedmansTwoWayByRanks_1", "R_HodgesLehman_2",
        "R_KendallsCoefficient_1", "R_Sign_2", "R_WilcoxonSignedRanks_2", "UniformDistribution_O_KolmogorovSmirnov_3",
        "UniformDistribution_O_Lilliefors_3", "UserSpecifiesProbabilities_O_ChiSquare_1"};
    // Two fields named "a" and "b" and no categories. Every placeholder set below then refers only
    // to these two fields.
    const FieldDictionary fields{{{0, "a"}, {1, "b"}}, {}};
    for (const char* key : keys) {
        EXPECT_TRUE(HasHypothesisText(key)) << key;
        // the key's last digit is its number of placeholders, and every one of them is used
        const std::string name = key;
        // The last non-blank character is the placeholder count. For
        // "CategoryListsAreSpecified_I_JonckheereTerpstra_2 ", the trailing blank is skipped, '2'
        // is read, and the count is 2.
        const size_t count = name[name.find_last_not_of(' ')] - '0';
        std::vector<std::string> placeholders(count, "1");
        // Placeholder 0 is set to "0" so that it names field "a". All the others name "b" or stand
        // for the number 1.
        placeholders[0] = "0";
        const std::string text = HypothesisText(key, placeholders, fields);
        EXPECT_EQ(text.find('%'), std::string::npos) << key << ": " << text;
        // Field "a" must appear as a word, which shows that placeholder 0 was put into the
        // sentence.
        EXPECT_NE(text.find(" a"), std::string::npos) << key << ": " << text;
    }
}

// The column offsets and widths used below (5/34, 41/22, 65/14 and 81/22) are the hypothesis
// table's layout. Changing TextTable's widths means changing them here too.
TEST(SummaryPrinting, OneRowPerTestWithHypothesisTestSignificanceAndDecision) {
    const std::string output = Summary();
    const std::string table = output.substr(output.find("Hypothesis test summary (significance level 0.05)"));
    const std::string hypotheses = Column(table, 5, 34);
    EXPECT_NE(hypotheses.find("The categories of spray occur with equal probabilities."), std::string::npos) << output;
    EXPECT_NE(hypotheses.find("The range of count is the same across categories of spray."), std::string::npos);
    const std::string tests = Column(table, 41, 22);
    EXPECT_NE(tests.find("Independent-samples Moses test of extreme reaction"), std::string::npos) << tests;
    const std::string significances = Column(table, 65, 14);
    // Significances show four decimals (0.263552477137 becomes 0.2636, and 0.5 becomes 0.5000).
    // Very small ones switch to exponent form (0.00001234 becomes 1.23e-05), and a missing one
    // reads "n/a".
    for (const char* shown : {"0.2636 (asymptotic, 2-sided)", "0.0301 (asymptotic, 2-sided)", "0.5000 (exact, 2-sided)",
                              "1.23e-05 (exact, 1-sided, trimmed control group)", "n/a"})
        EXPECT_NE(significances.find(shown), std::string::npos) << shown << " in " << significances;
    const std::string decisions = Column(table, 81, 22);
    // The stored error of test 3 is turned into words and takes the place of its decision.
    EXPECT_NE(decisions.find("The test could not run: The Mann-Whitney test needs a continuous test field; field "
                             "count is not continuous."),
              std::string::npos)
        << decisions;
    EXPECT_NE(decisions.find("Reject the null hypothesis."), std::string::npos);
    EXPECT_NE(decisions.find("Retain the null hypothesis."), std::string::npos);
    // the estimate is no hypothesis test: it has its own table after this one
    const std::string hypothesisTable = table.substr(0, table.find("Test statistics"));
    EXPECT_EQ(Column(hypothesisTable, 5, 34).find("Confidence interval"), std::string::npos) << hypothesisTable;
}

// OFuture is marked "retain" in the document, but its significance is missing. The printed
// decision must come from the significance, not from the stored attribute.
TEST(SummaryPrinting, AMissingSignificanceIsNoDecisionEvenWhenTheDocumentSaysRetain) {
    const std::string output = Summary();
    const std::string table = output.substr(output.find("Hypothesis test summary"));
    const std::string decisions = Column(table.substr(0, table.find("Test statistics")), 81, 22);
    EXPECT_NE(decisions.find("No decision: the significance could not be computed."), std::string::npos) << decisions;
    // four tests retain or reject; the fifth, with "n/a", must not be counted among them
    std::size_t retains = 0;
    // Counts every occurrence of "Retain" by searching again from one past the last hit. Only
    // chi-square (0.26) and the sign test (0.5) retain. Binomial and Moses reject, and OFuture has
    // no decision.
    for (std::size_t at = decisions.find("Retain"); at != std::string::npos; at = decisions.find("Retain", at + 1)) ++retains;
    EXPECT_EQ(retains, 2u) << decisions;
}

TEST(SummaryPrinting, StatisticsTableShowsNStatisticDfAndEverySignificance) {
    const std::string output = Summary();
    const auto start = output.find("Test statistics");
    ASSERT_NE(start, std::string::npos) << output;
    // The slice runs from the statistics heading up to the confidence-interval heading.
    const std::string statistics = output.substr(start, output.find("Confidence interval summary") - start);
    // chi-square: N 24, its statistic by name, df 1
    EXPECT_NE(statistics.find("1    24       chi-square = 1.25           1"), std::string::npos) << statistics;
    // the binomial reports two significances; both are listed, each with its kind
    const std::string reported = Column(statistics, 60, 34);
    // The statistics table lists every significance a test reports, including the exact value that
    // the hypothesis table leaves out.
    EXPECT_NE(reported.find("exact, 2-sided 0.0207"), std::string::npos) << reported;
    EXPECT_NE(reported.find("asymptotic, 2-sided 0.0301"), std::string::npos) << reported;
    // a test that could not run has no statistics row
    EXPECT_EQ(statistics.find("\n3 "), std::string::npos) << statistics;
}

TEST(SummaryPrinting, EstimatesShowEachMethodsBounds) {
    const std::string output = Summary();
    const auto start = output.find("Confidence interval summary (confidence level 0.95)");
    ASSERT_NE(start, std::string::npos) << output;
    // The slice stops at the notes section, so the method rows below can only come from the
    // interval table.
    const std::string intervals = output.substr(start, output.find("Warnings and notes") - start);
    // Category 1 of spray is shown by its label, "Brand B", in the interval's description.
    EXPECT_NE(Column(intervals, 5, 36).find("Confidence interval for the probability that spray = Brand B."),
              std::string::npos)
        << intervals;
    // Bounds are printed with six significant digits (0.187086028447 becomes 0.187086). The method
    // name is spelled out in full, with "(exact)" added for Clopper-Pearson.
    EXPECT_NE(intervals.find("Clopper-Pearson (exact)   0.5         0.187086    0.812914"), std::string::npos) << intervals;
    EXPECT_NE(intervals.find("Jeffreys                  0.5         0.2         0.8"), std::string::npos) << intervals;
}

// Code 220211 is chi-square's note with all cells above the expected minimum. It is shown only
// when the verbose option is set, and its 12.3333333333333 is cut to six digits.
TEST(SummaryPrinting, WarningsAndNotesInWordsAfterTheTables) {
    const std::string allIsWell = "Test 1, note: 0 cells (0%) have expected frequencies less than 5. The minimum expected "
                                  "cell frequency is 12.3333. [220211]";
    for (const bool verbose : {false, true}) {
        std::ostringstream out;
        // A host warning is passed in with its parameter written as "count ,weight". The printed
        // list must read "count, weight".
        PrintSummary(out, kDocument, {{kMessageWarning, 220021, {"count ,weight"}}}, {{}, verbose});
        const std::string output = out.str();
        const auto start = output.find("Warnings and notes");
        ASSERT_NE(start, std::string::npos) << output;
        // A width of npos keeps each whole line, so the sentences can be found across wrapped
        // lines.
        const std::string notes = Column(output.substr(start), 0, std::string::npos);
        EXPECT_NE(notes.find("Warning: The chi-square test needs categorical fields; these continuous fields were not "
                             "tested by it: count, weight. [220021]"),
                  std::string::npos)
            << notes;
        // a note that only says all is well is shown on request
        EXPECT_EQ(notes.find(allIsWell) != std::string::npos, verbose) << notes;
        // the error that stopped test 3 is its decision and is not listed twice
        EXPECT_EQ(notes.find("220715"), std::string::npos) << notes;
    }
}

TEST(SummaryPrinting, WrappingKeepsWordsWholeAndCutsOnlyOverlongOnes) {
    // At width 10, "hypothesis." is 11 characters long, so it is cut into "hypothesis" and ".". At
    // width 11, it fits whole.
    EXPECT_EQ(WrapText("Retain the null hypothesis.", 10),
              (std::vector<std::string>{"Retain the", "null", "hypothesis", "."}));
    EXPECT_EQ(WrapText("Retain the null hypothesis.", 11),
              (std::vector<std::string>{"Retain the", "null", "hypothesis."}));
    EXPECT_EQ(WrapText("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    // A newline in the text always starts a new line. The parenthesised kind is then wrapped at
    // blanks.
    EXPECT_EQ(WrapText("0.0301\n(asymptotic, 2-sided)", 14),
              (std::vector<std::string>{"0.0301", "(asymptotic,", "2-sided)"}));
    // Empty text still gives one empty line, so every cell has at least one row.
    EXPECT_EQ(WrapText("", 5), (std::vector<std::string>{""}));
}

TEST(SummaryPrinting, OverlongWordsAreCutInOnePassAndLongLabelsShortenedOnScreen) {
    // a word of a million characters is cut into whole lines that give back every character
    const std::string word(1'000'008, 'x');  // 27778 whole lines
    // 1,000,008 is 36 × 27,778, so the word fills exactly 27,778 lines. With "a" and "b" on lines
    // of their own, that makes 27,780 lines in all.
    const auto lines = WrapText("a " + word + " b", 36);
    ASSERT_EQ(lines.size(), 2u + (word.size() + 35) / 36);
    std::string joined;
    // Only the middle lines hold pieces of the word. None may be longer than the width, and joined
    // together they must rebuild the word unchanged.
    for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
        EXPECT_LE(lines[k].size(), 36u);
        joined += lines[k];
    }
    EXPECT_EQ(joined, word);
    EXPECT_EQ(lines.front(), "a");
    EXPECT_EQ(lines.back(), "b");

    // a 10 MB category label: the summary names it by its start and its length
    std::string document = kDocument;
    const std::string label(10'000'000, 'y');
    const std::string brand = "displayValue=\"Brand B\"";
    // Replaces the Brand B label with ten million bytes. It is used by both the spray hypothesis
    // and the estimate's description.
    document.replace(document.find(brand), brand.size(), "displayValue=\"" + label + "\"");
    std::ostringstream out;
    PrintSummary(out, document, {});
    // The whole summary must stay small, which shows that the label is shortened rather than
    // wrapped over thousands of lines.
    EXPECT_LT(out.str().size(), 20'000u);
    EXPECT_NE(Column(out.str(), 5, 34).find("(10000000 bytes in all)"), std::string::npos) << out.str();
}

}  // namespace
