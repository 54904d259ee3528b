/*
 * Checks what ReadRunFacts and ReadComparisons take from the shared fixture document: test order,
 * statistics, record counts, adjusted significances with their decisions, and the named comparison
 * rows of the Kruskal-Wallis test. Passing kRunPlan puts the tests in the plan's order, chi-square
 * first, while leaving it out keeps document order. Comparisons are read from one test's facts
 * together with the document's field dictionary, which turns positions into sample names.
 */
#include "host/present/Comparisons.h"
#include "host/present/RunFacts.h"

#include <gtest/gtest.h>

#include "ResultFixture.h"

namespace {

TEST(RunFacts, TestsInTheOrderAskedWithTheirStatisticsByName) {
    const ResultDocument document(kRunDocument);
    const RunFacts run = ReadRunFacts(document, {Adjustment::None, kRunPlan});
    ASSERT_EQ(run.tests.size(), 3u);
    EXPECT_EQ(run.tests[0].key, "OChiSquare");
    // The chi-square is the second Algorithm in the document and its position is 2, so positions
    // count from one.
    EXPECT_EQ(run.tests[0].documentPosition, 2u);
    EXPECT_EQ(run.tests[1].key, "OWilcoxonSignedRanks");
    const TestFacts& chiSquare = run.tests[0];
    EXPECT_EQ(chiSquare.statisticName, "chi-square");
    EXPECT_EQ(chiSquare.statistic->text, "8.1");
    EXPECT_EQ(chiSquare.df->value, 2);
    EXPECT_EQ(chiSquare.fields, std::vector<std::string>{"spray"});
    const TestFacts& wilcoxon = run.tests[1];
    EXPECT_EQ(wilcoxon.statisticName, "T+");
    EXPECT_EQ(wilcoxon.standardised->value, 2.2);
    EXPECT_FALSE(wilcoxon.df);
    const TestFacts& kruskal = run.tests[2];
    EXPECT_EQ(kruskal.fields, std::vector<std::string>{"count"});
    EXPECT_EQ(kruskal.groupField, "spray");
    // Only Group0 and Group2 appear in the box-plot info, and B is absent; their group indices 0
    // and 2 map to the spray values A and C.
    EXPECT_EQ(kruskal.groups, (std::vector<std::string>{"A", "C"}));
    ASSERT_TRUE(kruskal.sig);
    EXPECT_TRUE(kruskal.sig->lowerBound);  // written ">0.002"
    EXPECT_EQ(kruskal.sig->value, 0.002);
    EXPECT_EQ(run.recordsRead->value, 30);
    EXPECT_EQ(run.droppedRecords->value, 2);
    EXPECT_EQ(run.missingTreatment, "listwise");
    // without a plan the document's order holds
    EXPECT_EQ(ReadRunFacts(document).tests[0].key, "OWilcoxonSignedRanks");
}

TEST(RunFacts, AdjustedSignificancesDecide) {
    const ResultDocument document(kRunDocument);
    // raw 0.0174, 0.04, 0.002 (in asked order): Holm gives 0.0348, 0.04, 0.006; Bonferroni 0.0522, 0.12, 0.006
    const struct {
        Adjustment method;
        std::vector<double> adjusted;
        std::vector<std::string> decisions;
    } cases[] = {
        {Adjustment::Holm, {0.0348, 0.04, 0.006}, {"reject", "reject", "reject"}},
        {Adjustment::Bonferroni, {0.0522, 0.12, 0.006}, {"retain", "retain", "reject"}},
        {Adjustment::BenjaminiHochberg, {0.0261, 0.04, 0.006}, {"reject", "reject", "reject"}},
    };
    // Benjamini-Hochberg on the sorted raw values gives 0.002·3/1 = 0.006, 0.0174·3/2 = 0.0261 and
    // 0.04·3/3 = 0.04. Each decision compares the adjusted value with the 0.05 level, so only
    // Bonferroni's 0.0522 and 0.12 turn into retain.
    for (const auto& item : cases) {
        const RunFacts run = ReadRunFacts(document, {item.method, kRunPlan});
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_TRUE(run.tests[k].adjustedSig) << k;
            // The Kruskal-Wallis value is written as the lower bound >0.002, yet its number 0.002
            // is what enters the adjustment in every case.
            EXPECT_NEAR(*run.tests[k].adjustedSig, item.adjusted[k], 1e-12) << AdjustmentWord(item.method) << k;
            EXPECT_EQ(run.tests[k].decision, item.decisions[k]) << AdjustmentWord(item.method) << k;
        }
    }
    // unadjusted, the library's decisions stand and nothing is adjusted
    for (const auto& test : ReadRunFacts(document).tests) {
        EXPECT_EQ(test.decision, "reject");
        EXPECT_FALSE(test.adjustedSig);
    }
}

TEST(RunFacts, ComparisonsNameTheirSamples) {
    const ResultDocument document(kRunDocument);
    const RunFacts run = ReadRunFacts(document, {Adjustment::None, kRunPlan});
    const auto rows = ReadComparisons(run.tests[2], document.Fields());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].procedure, "pairwise");
    // The test number is 3 because Kruskal-Wallis is third both in the plan and in the document.
    EXPECT_EQ(rows[0].test, 3);
    // The pairwise cells Sample1 0 and Sample2 2 are positions in the IndexOrder 0;1;2 of the
    // spray field, which gives A and C.
    EXPECT_EQ(rows[0].sample1, "A");
    EXPECT_EQ(rows[0].sample2, "C");
    EXPECT_EQ(rows[0].standardised->value, -3);
    EXPECT_EQ(rows[0].sigAdjusted->text, "0.0081");
    EXPECT_EQ(rows[1].procedure, "stepwise");
    // Stepwise row 0;1 spans positions 0 to 1 of the stepwise order, which are the spray values A
    // and B.
    EXPECT_EQ(rows[1].subset, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(rows[1].standardError);  // an empty cell
    // an isolated sample: a subset of one, nothing computed
    EXPECT_EQ(rows[2].subset, std::vector<std::string>{"C"});
    EXPECT_FALSE(rows[2].sig);
    // The chi-square has no pairwise or stepwise tables, so it yields no rows.
    EXPECT_TRUE(ReadComparisons(run.tests[0], document.Fields()).empty());
    // the warning about the isolated sample names it, not its position in the ordering
    ASSERT_EQ(run.tests[2].notes.size(), 1u);
    // The warning's group attribute 2 is resolved through the stepwise order to the spray value C.
    EXPECT_EQ(run.tests[2].notes[0].text, "In the stepwise comparisons, sample C forms a homogeneous subset by itself.");
    EXPECT_EQ(StepwiseSampleName(*run.tests[2].result, document.Fields(), "2;2"), "C");  // first and last position
    EXPECT_EQ(StepwiseSampleName(*run.tests[2].result, document.Fields(), "0;1"), "A to B");
}

}  // namespace
