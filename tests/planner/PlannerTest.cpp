/*
 * Tests NPARPlanner from settings to written document. They cover which settings entries start
 * tests, the status codes that stop a run, progress and cancellation, how tests are grouped into
 * workers, and how fields are classed. NPARFactory is checked last. PlannerRun gives each test a
 * fresh two-field list, 30 rows and settings that chi-square entries are added to. Its Write
 * returns both the text and the status of WriteResults.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "planner/EngineFixtures.h"
#include "planner/FakeTest.h"
#include "planner/NPARFactory.h"
#include "planner/NPARPlanner.h"

using fixtures::VectorSource;

namespace {

// Field 0 categorical "g" (3 categories), field 1 continuous "x".
struct PlannerRun {
    MCVarList list;
    MCSettings settings;
    VectorSource source;

    PlannerRun() {
        list.AddNewVar(fixtures::Numeric("g", 3));
        list.AddNewVar(fixtures::Continuous("x"));
        // Row i puts g at category index i % 3 and sets x to i, so each of the three categories
        // holds 10 of the 30 rows.
        for (int i = 0; i < 30; ++i) source.Add({static_cast<double>(i % 3), static_cast<double>(i)});
    }
    // Each call adds one more OChiSquare entry, so two calls ask for two tests.
    void AddChiSquare(const std::string& field = "g") {
        MCSettings entry;
        entry.AddSetting("variableName", field.c_str());
        entry.AddSetting("classFormation", "getFromData");
        settings.AddSetting("OChiSquare", entry);
    }
    std::string Write(NPARPlanner& planner, MCStatus& status) {
        std::ostringstream out;
        status = planner.WriteResults(out, nullptr);
        return out.str();
    }
};

}  // namespace

TEST(NPARPlanner, SettingsWithoutTestEntriesFailWith220001) {
    PlannerRun run;
    run.settings.AddSetting("sigLevel", 0.05);
    NPARPlanner planner(run.settings, run.list);
    // With no test entry the run fails with 220001 and the planner stays unexecuted. Writing then
    // gives no text and status 6, the same as after a cancelled run.
    EXPECT_EQ(planner.Execute(run.source, 0).GetErrorCode(), 220001);
    EXPECT_FALSE(planner.IsExecuted());
    MCStatus status;
    EXPECT_TRUE(run.Write(planner, status).empty());
    EXPECT_EQ(status.GetErrorCode(), 6);
}

TEST(NPARPlanner, AnUnknownEntryCountsAsARequestButGivesNoResult) {
    PlannerRun run;
    run.settings.AddSetting("OSomethingNew", MCSettings());
    NPARPlanner planner(run.settings, run.list);
    ASSERT_TRUE(planner.Execute(run.source, 0).IsOK());
    MCStatus status;
    const std::string text = run.Write(planner, status);
    ASSERT_TRUE(status.IsOK());
    // The unknown entry avoids 220001 but produces no Algorithm, so the document reports zero
    // tests.
    EXPECT_NE(text.find("<NonParametricTests number=\"0\""), std::string::npos);
}

TEST(NPARPlanner, ReadsTheMissingValueTreatmentEachRun) {
    struct Case {
        const char* treatment;  // null: key absent
        bool analysisByAnalysis;
    };
    // Only an absent key or exactly "analysis" gives analysis by analysis. "Analysis", which
    // differs only in case, does not, and neither does "listwise".
    for (const Case& c : {Case{nullptr, true}, Case{"analysis", true}, Case{"listwise", false}, Case{"Analysis", false}}) {
        PlannerRun run;
        if (c.treatment != nullptr) run.settings.AddSetting("missingTreatment", c.treatment);
        run.AddChiSquare();
        NPARPlanner planner(run.settings, run.list);
        ASSERT_TRUE(planner.Execute(run.source, 0).IsOK());
        EXPECT_EQ(planner.IsAnalysisByAnalysis(), c.analysisByAnalysis) << (c.treatment ? c.treatment : "absent");
    }
}

TEST(NPARPlanner, RunsChiSquareFromItsEntryAndDescribesTheField) {
    PlannerRun run;
    run.settings.AddSetting("sigLevel", 0.1);
    run.AddChiSquare();
    NPARPlanner planner(run.settings, run.list);
    fixtures::RecordingListener listener;
    planner.SetProgressListener(&listener);
    planner.SetProgressListener(nullptr);  // keeps the listener
    ASSERT_TRUE(planner.Execute(run.source, 0).IsOK());
    ASSERT_TRUE(planner.IsExecuted());
    EXPECT_EQ(listener.percents, (std::vector<int32_t>{25, 90}));
    ASSERT_EQ(planner.GetDefaultWorker()->GetResults().size(), 1u);
    // The chi-square test runs in the default worker, so no other worker is made.
    EXPECT_TRUE(planner.GetWorkers().empty());
    const XMLElement& result = *planner.GetDefaultWorker()->GetResults()[0];
    EXPECT_EQ(*result.GetAttribute("name"), "OChiSquare");
    EXPECT_EQ(*result.GetAttribute("decision"), "retain");
    // The chi-square test field is described (category counts) for the document.
    UnivariateResults results(planner.GetUnivariateStore());
    // Field 0 is described with all 30 rows. Field 1 is not, since no entry names it.
    EXPECT_EQ(results.GetTotalN(0), 30);
    EXPECT_FALSE(results.HasStatistics(1));
    // The host's records were read once: the default worker reads the in-memory copy.
    EXPECT_EQ(run.source.resets, 1);
}

TEST(NPARPlanner, CancellationGivesCode1AndNoDocument) {
    PlannerRun run;
    run.AddChiSquare();
    NPARPlanner planner(run.settings, run.list);
    // The sixth question is answered yes, which stops the run midway with code 1, an error status
    // and nothing to write.
    fixtures::CountdownCancel query(5);
    planner.SetQueryCancel(&query);
    const MCStatus status = planner.Execute(run.source, 0);
    EXPECT_EQ(status.GetErrorCode(), 1);
    EXPECT_TRUE(status.IsError());
    EXPECT_FALSE(planner.IsExecuted());
    MCStatus writeStatus;
    EXPECT_TRUE(run.Write(planner, writeStatus).empty());
    EXPECT_EQ(writeStatus.GetErrorCode(), 6);

    PlannerRun again;
    again.AddChiSquare();
    NPARPlanner cancelledFirst(again.settings, again.list);
    // Calling Cancel before Execute stops the run the same way.
    cancelledFirst.Cancel();
    EXPECT_EQ(cancelledFirst.Execute(again.source, 0).GetErrorCode(), 1);
}

TEST(NPARPlanner, DataErrorsStopTheRun) {
    PlannerRun weighted;
    weighted.list.SetFreqWeightVariable(1);
    // Field 1 becomes the frequency weight, and an extra row carries a weight of 3,000,000,000,
    // which stops the run with 220026.
    weighted.source.Add({0.0, 3000000000.0});
    weighted.AddChiSquare();
    NPARPlanner planner(weighted.settings, weighted.list);
    EXPECT_EQ(planner.Execute(weighted.source, 0).GetErrorCode(), 220026);
    EXPECT_FALSE(planner.IsExecuted());

    PlannerRun empty;
    // With no rows at all the run fails with 220003.
    empty.source = VectorSource();
    empty.AddChiSquare();
    NPARPlanner emptyPlanner(empty.settings, empty.list);
    EXPECT_EQ(emptyPlanner.Execute(empty.source, 0).GetErrorCode(), 220003);
}

TEST(NPARPlanner, ASecondRunReplacesTheFirstRunsResults) {
    PlannerRun run;
    run.AddChiSquare();
    run.AddChiSquare();
    NPARPlanner planner(run.settings, run.list);
    ASSERT_TRUE(planner.Execute(run.source, 0).IsOK());
    ASSERT_TRUE(planner.Execute(run.source, 0).IsOK());
    // Two entries give two results, not four, because the second Execute replaces what the first
    // made.
    EXPECT_EQ(planner.GetDefaultWorker()->GetResults().size(), 2u);
}

TEST(NPARPlanner, KeyedTestsShareOneWorkerPerKeyAndFailedOnesGetTheirOwn) {
    PlannerRun run;
    NPARPlanner planner(run.settings, run.list);
    FakeTestLog log;
    // AddTest takes a test, its sort key and its builder's status. Traced through: the key 1
    // worker gets the first, third and fifth tests (3), and the key 0 worker gets the second and
    // fourth (2). The failed key 3 test finds no key 3 worker, so it gets a new worker with key
    // -1. Workers stay in the order they were made.
    planner.AddTest(std::make_unique<FakeTest>(FakeTestScript{}, log), 1, MCStatus());
    planner.AddTest(std::make_unique<FakeTest>(FakeTestScript{}, log), 0, MCStatus());
    planner.AddTest(std::make_unique<FakeTest>(FakeTestScript{}, log), 1, MCStatus());
    // A failed builder's test joins an existing worker of its key, else reads the store unsorted.
    planner.AddTest(std::make_unique<FakeTest>(FakeTestScript{}, log), 0, MCStatus::Error(220204));
    planner.AddTest(std::make_unique<FakeTest>(FakeTestScript{}, log), 1, MCStatus::Error(220204));
    planner.AddTest(std::make_unique<FakeTest>(FakeTestScript{}, log), 3, MCStatus::Error(220204));
    const auto& workers = planner.GetWorkers();
    ASSERT_EQ(workers.size(), 3u);
    EXPECT_EQ(workers[1]->TestCount(), 2u);
    EXPECT_EQ(workers[2]->TestCount(), 1u);
    EXPECT_EQ(workers[0]->GetSortKey(), 1);
    EXPECT_EQ(workers[0]->TestCount(), 3u);
    EXPECT_EQ(workers[1]->GetSortKey(), 0);
    EXPECT_EQ(workers[2]->GetSortKey(), -1);
}

TEST(NPARPlanner, GetFieldKindRefusesDateFieldsAndFailsTheRunStatus) {
    PlannerRun run;
    run.list.AddNewVar(fixtures::Continuous("when", kStorageDate));
    NPARPlanner planner(run.settings, run.list);
    // Categorical fields are kind 2 and continuous ones are kind 1.
    EXPECT_EQ(planner.GetFieldKind("g"), 2);
    EXPECT_EQ(planner.GetFieldKind("x"), 1);
    EXPECT_TRUE(planner.GetStatus().IsOK());
    // A date field gets kind 0 and puts 220004 into the planner's status, which was OK until then.
    EXPECT_EQ(planner.GetFieldKind("when"), 0);
    EXPECT_EQ(planner.GetStatus().GetErrorCode(), 220004);
}

TEST(NPARFactory, CreatesAPlannerAndHasNoWarnings) {
    PlannerRun run;
    NPARFactory factory;
    // The factory returns a new, unexecuted planner with a description, and the caller owns it
    // through the unique_ptr.
    std::unique_ptr<IMCAlgorithm> algorithm(factory.CreateMCAlgorithm(run.settings, run.list));
    ASSERT_NE(algorithm, nullptr);
    EXPECT_TRUE(factory.GetStatus().IsOK());
    EXPECT_TRUE(factory.GetWarnings().empty());
    EXPECT_FALSE(algorithm->IsExecuted());
    EXPECT_FALSE(algorithm->GetDescription().empty());
}
