#pragma once
// A small stored result document and the plan of its run, shared by the tests of what is read
// from results (facts, comparisons, tidy tables).

// Two one-sample tests written in worker order (Wilcoxon before the chi-square), and a
// Kruskal-Wallis test of `count` across the three sprays with pairwise and stepwise tables.
inline const char* const kRunDocument = R"(<?xml version="1.0"?>
<StatXML>
 <DescriptiveModel modelID="1"><DescriptiveSummary><Counts totalFreq="30" totalCount="30" droppedCount="2" badWeightCount="1" droppedFreq="2"/></DescriptiveSummary></DescriptiveModel>
 <Extension><NPAROutput>
  <DataDictionary numberOfFields="2">
   <DataField index="0" name="spray" optype="categorical" dataType="string">
    <Value index="0" value="A" property="valid"/><Value index="1" value="B" property="valid"/><Value index="2" value="C" property="valid"/>
   </DataField>
   <DataField index="1" name="count" optype="continuous" dataType="double"/>
  </DataDictionary>
  <NonParametricTests number="3" sigLevel="0.05" ksSimCILevel="99" confidenceLevel="0.95" missingTreatment="listwise">
   <Algorithm name="OWilcoxonSignedRanks" type="hypothesis_test" classification="One_Sample" decision="reject">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="O_WilcoxonSignedRanks_2"/><Attribute name="%0" value="1"/><Attribute name="%1" value="10"/></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="TotalN" value="28"/><Attribute name="TestStatistic" value="300.5"/><Attribute name="StandardError" value="43.9"/><Attribute name="StandardTestStatistic" value="2.2"/><Attribute name="AsymptoticSig2Tailed" value="0.04"/></StructuredTable>
   </Algorithm>
   <Algorithm name="OChiSquare" type="hypothesis_test" classification="One_Sample" decision="reject">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="DefaultEqualProbabilities_O_ChiSquare_1"/><Attribute name="%0" value="0"/></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="TotalN" value="28"/><Attribute name="TestStatistic" value="8.1"/><Attribute name="DegreeOfFreedom" value="2"/><Attribute name="AsymptoticSig2Tailed" value="0.0174"/></StructuredTable>
   </Algorithm>
   <Algorithm name="IKruskalWallis" type="hypothesis_test" classification="Independent_Samples" decision="reject">
    <StructuredTable name="Condition"><Attribute name="ConditionKey" value="DefaultAllDistinctValuesUsed_I_KruskalWallis_2"/><Attribute name="%0" value="1"/><Attribute name="%1" value="0"/></StructuredTable>
    <StructuredTable name="WarningMessages"><StructuredTable name="Message"><Attribute name="code" value="220013"/><Attribute name="type" value="warning"/><Attribute name="paramNum" value="0"/><Attribute name="group" value="2"/></StructuredTable></StructuredTable>
    <StructuredTable name="StatisticsResult"><Attribute name="TotalN" value="28"/><Attribute name="TestStatistic" value="12.5"/><Attribute name="DegreeOfFreedom" value="2"/><Attribute name="AsymptoticSig2Tailed" value="&gt;0.002"/></StructuredTable>
    <StructuredTable name="BoxPlotInfo"><Attribute name="GroupFieldIndex" value="0"/><Attribute name="GroupCount" value="3"/>
     <StructuredTable name="Group0"><Attribute name="GroupIndex" value="0"/></StructuredTable>
     <StructuredTable name="Group2"><Attribute name="GroupIndex" value="2"/></StructuredTable>
    </StructuredTable>
    <StructuredTable name="PairwiseResult"><Attribute name="fieldIndex" value="0"/>
     <SimpleTable name="PairwiseInfo"><RowNames/><ColumnNames>IndexOrder;Value</ColumnNames><Row>0;1;2</Row><Row>5;9;14</Row></SimpleTable>
     <SimpleTable name="Content"><RowNames/><ColumnNames>Sample1;Sample2;TestStatistic;StandardError;StandardTestStatistic;Sig;AdjSig</ColumnNames><Row>0;2;-9;3;-3;0.0027;0.0081</Row></SimpleTable>
    </StructuredTable>
    <StructuredTable name="StepwiseResult"><Attribute name="fieldIndex" value="0"/>
     <SimpleTable name="StepwiseInfo"><RowNames>IndexOrder;Value</RowNames><ColumnNames/><Row>0;1;2</Row><Row>5;9;14</Row></SimpleTable>
     <SimpleTable name="Content"><RowNames/><ColumnNames>FirstPosition;LastPosition;TestStatistic;StandardError;StandardTestStatistic;Sig;AdjSig</ColumnNames><Row>0;1;2.5;;;0.11;0.11</Row><Row>2;2;__MISSING__;;;__MISSING__;__MISSING__</Row></SimpleTable>
    </StructuredTable>
   </Algorithm>
  </NonParametricTests>
 </NPAROutput></Extension>
</StatXML>)";

// The plan lists the chi-square first: that is the order the user asked for.
inline const char* const kRunPlan = R"(<parameters>
 <settings name="OChiSquare"><string name="variableName">spray</string></settings>
 <settings name="OWilcoxonSignedRanks"><string name="variableName">count</string></settings>
 <settings name="IKruskalWallis"><list name="variableName" of="string"><item>count</item></list><string name="groupVariableName">spray</string></settings>
</parameters>)";
