// The comparison rows of the k related-samples tests named as fields: Cochran's Q writes field
// indices, Friedman's test and Kendall's W positions in their field list.

#include <gtest/gtest.h>

#include "host/present/Comparisons.h"
#include "host/present/ResultDocument.h"
#include "host/present/Summary.h"

#include <sstream>

namespace {

// Six fields; Cochran's Q on the first three, Friedman's test on the last three.
const char* const kDocument = R"(<?xml version="1.0"?>
<StatXML><Extension><NPAROutput>
  <DataDictionary numberOfFields="6">
   <DataField index="0" name="hot.Jun" optype="categorical" dataType="string"/>
   <DataField index="1" name="hot.Jul" optype="categorical" dataType="string"/>
   <DataField index="2" name="hot.Aug" optype="categorical" dataType="string"/>
   <DataField index="3" name="Temp.Jun" optype="continuous" dataType="double"/>
   <DataField index="4" name="Temp.Jul" optype="continuous" dataType="double"/>
   <DataField index="5" name="Temp.Aug" optype="continuous" dataType="double"/>
  </DataDictionary>
  <NonParametricTests number="2" sigLevel="0.05" ksSimCILevel="99" confidenceLevel="0.95" missingTreatment="analysis">
   <Algorithm name="RCochransQ" type="hypothesis_test" classification="Related_Samples" decision="reject">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="DefaultAllDistinctValuesUsed_R_CochransQ_1"/><Attribute name="%0" value="0;1;2"/></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="TotalN" value="30"/><Attribute name="TestStatistic" value="6.7"/><Attribute name="DegreeOfFreedom" value="2"/><Attribute name="AsymptoticSig2Tailed" value="0.035"/></StructuredTable>
    <StructuredTable name="PairwiseResult">
     <SimpleTable name="PairwiseInfo"><RowNames/><ColumnNames>IndexOrder;Value</ColumnNames><Row>0;1;2</Row><Row>24;17;16</Row></SimpleTable>
     <SimpleTable name="Content"><RowNames/><ColumnNames>Sample1;Sample2;TestStatistic;StandardError;StandardTestStatistic;Sig;AdjSig</ColumnNames><Row>1;2;0.03;0.11;0.3;0.77;1</Row></SimpleTable>
    </StructuredTable>
   </Algorithm>
   <Algorithm name="RFriedmansTwoWayByRanks" type="hypothesis_test" classification="Related_Samples" decision="reject">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="R_FriedmansTwoWayByRanks_1"/><Attribute name="%0" value="3;4;5"/></StructuredTable>
    <StructuredTable name="PairwiseResult">
     <SimpleTable name="PairwiseInfo"><RowNames>IndexOrder;Value</RowNames><ColumnNames/><Row>3;4;5</Row><Row>1.45;2.3;2.25</Row></SimpleTable>
     <SimpleTable name="Content"><RowNames/><ColumnNames>Sample1;Sample2;TestStatistic;StandardError;StandardTestStatistic;Sig;AdjSig</ColumnNames><Row>0;2;-0.8;0.26;-3.1;0.002;0.006</Row></SimpleTable>
    </StructuredTable>
    <StructuredTable name="StepwiseResult">
     <SimpleTable name="StepwiseInfo"><RowNames>IndexOrder;Value</RowNames><ColumnNames/><Row>3;5;4</Row><Row>1.45;2.25;2.3</Row></SimpleTable>
     <SimpleTable name="Content"><RowNames/><ColumnNames>FirstPosition;LastPosition;TestStatistic;StandardError;StandardTestStatistic;Sig;AdjSig</ColumnNames><Row>0;0;__MISSING__;;;__MISSING__;__MISSING__</Row><Row>1;2;0.13;;;0.71;0.71</Row></SimpleTable>
    </StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="TotalN" value="30"/><Attribute name="TestStatistic" value="14.8"/><Attribute name="DegreeOfFreedom" value="2"/><Attribute name="AsymptoticSig2Tailed" value="0.0006"/></StructuredTable>
   </Algorithm>
  </NonParametricTests>
 </NPAROutput></Extension>
</StatXML>)";

// The Cochran Content row 1;2 gives hot.Jul and hot.Aug. Friedman's row 0;2 is read as positions
// in its IndexOrder 3;4;5, so it gives fields 3 and 5, Temp.Jun and Temp.Aug. Cochran's IndexOrder
// is 0;1;2, so for it positions and indices coincide in this document.
TEST(RelatedComparisons, PairsNameTheirFields) {
    const ResultDocument document(kDocument);
    // No plan is passed, so the tests keep document order: Cochran's Q first and Friedman's test
    // second.
    const RunFacts facts = ReadRunFacts(document);
    ASSERT_EQ(facts.tests.size(), 2u);
    const auto cochran = ReadComparisons(facts.tests[0], document.Fields());
    ASSERT_EQ(cochran.size(), 1u);
    EXPECT_EQ(cochran[0].sample1, "hot.Jul");
    EXPECT_EQ(cochran[0].sample2, "hot.Aug");
    // Friedman's info tables carry their labels as row names rather than column names as Cochran's
    // does, and the same sample names must come out of both layouts.
    const auto friedman = ReadComparisons(facts.tests[1], document.Fields());
    // There are three rows: the single pairwise row plus the two stepwise rows, which cover
    // positions 0 to 0 and 1 to 2 of the stepwise order 3;5;4.
    ASSERT_EQ(friedman.size(), 3u);
    EXPECT_EQ(friedman[0].sample1, "Temp.Jun");
    EXPECT_EQ(friedman[0].sample2, "Temp.Aug");
}

TEST(RelatedComparisons, TheSummaryListsThemUnderTheirTest) {
    std::ostringstream out;
    // The empty braces pass a default-constructed third argument; only the text printed from the
    // document is checked.
    PrintSummary(out, kDocument, {});
    const std::string text = out.str();
    const auto section = text.find("Multiple comparisons");
    ASSERT_NE(section, std::string::npos) << text;
    // Searching only from the section heading onward keeps matches in earlier parts of the summary
    // from counting.
    const std::string listed = text.substr(section);
    // The leading number is the test's place in the run, 1 for Cochran's Q. Its adjusted
    // significance of 1 is above the 0.05 level, hence the verdict checked next.
    EXPECT_NE(listed.find("1    pair    hot.Jul - hot.Aug"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Do not differ."), std::string::npos) << listed;
    EXPECT_NE(listed.find("2    pair    Temp.Jun - Temp.Aug"), std::string::npos) << listed;
    // Friedman's pair has an adjusted significance of 0.006, under 0.05. The search is
    // case-sensitive, so the capital D keeps this from matching inside "Do not differ."
    EXPECT_NE(listed.find("Differ."), std::string::npos) << listed;
    // The trailing space pins a subset that holds Temp.Jun alone: stepwise row 0;0 covers only
    // position 0, which is field 3.
    EXPECT_NE(listed.find("2    subset  Temp.Jun "), std::string::npos) << listed;
    EXPECT_NE(listed.find("On its own."), std::string::npos) << listed;
    // Row 1;2 covers positions 1 and 2 of the stepwise order 3;5;4, so fields 5 and 4 are listed
    // in that order, not by field index.
    EXPECT_NE(listed.find("2    subset  Temp.Aug, Temp.Jul"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Homogeneous subset."), std::string::npos) << listed;
}

}  // namespace
