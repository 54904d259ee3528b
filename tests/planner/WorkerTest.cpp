/*
 * Exercises how NPARTestWorker hands records from a VectorSource to FakeTest instances and how
 * RunWorkers drives workers under cancellation and progress reporting. Most tests build a
 * WorkerRun, which owns the variable list, the source, one FakeTestLog per scripted fake test and
 * the worker. They then tune the source (run length, ascending field) and make one Run through
 * RunWorkers with a CancelCheck. Assertions read back the logs: the first field of each record a
 * test got per cycle, the sizes of stretches handed over whole, and counts of initializations,
 * ended passes and results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "planner/CancelCheck.h"
#include "planner/EngineFixtures.h"
#include "planner/FakeTest.h"
#include "planner/NPARReporter.h"
#include "planner/NPARTestWorker.h"
#include "planner/RunWorkers.h"

using fixtures::kSysmis;
using fixtures::VectorSource;

namespace {

// The variable order fixes the field indices that rows and scripts use: 0 is x, 1 is the
// three-category g, and 2 is read only by scripts that name it, so listwise deletion can drop a
// record for field 2 alone.
MCVarList ContAndCat() {
    MCVarList list;
    list.AddNewVar(fixtures::Continuous("x"));
    list.AddNewVar(fixtures::Numeric("g", 3));
    list.AddNewVar(fixtures::Continuous("unused"));
    return list;
}

// The members are declared so that list and source are built before the worker that gets their
// addresses, and destroyed after it. logs is sized once from the scripts before the fake tests are
// made, and the assertions read it after the run, so it is never grown in between.
struct WorkerRun {
    MCVarList list = ContAndCat();
    VectorSource source;
    std::vector<FakeTestLog> logs;
    std::unique_ptr<NPARTestWorker> worker;

    // analysisByAnalysis true drops a record only for the tests that read its missing field, while
    // false drops it for every test, as the first test below shows.
    WorkerRun(std::vector<std::vector<double>> rows, bool analysisByAnalysis, std::vector<FakeTestScript> scripts)
        : source(std::move(rows)), logs(scripts.size()) {
        worker = std::make_unique<NPARTestWorker>(-1, &source, &list, analysisByAnalysis);
        for (std::size_t i = 0; i < scripts.size(); ++i) worker->AddTest(std::make_unique<FakeTest>(scripts[i], logs[i]));
    }
    // Puts the single worker through RunWorkers with no progress listener; cancelled is the flag
    // that CancelCheck reads and may set, and query is the optional object it may ask.
    MCStatus Run(bool& cancelled, MCQueryCancel* query = nullptr) {
        CancelCheck check(cancelled, query);
        return RunWorkers({worker.get()}, nullptr, check);
    }
    MCStatus Run() {
        bool cancelled = false;
        return Run(cancelled);
    }
};

// In most scripts below, test A reads field 0 and test B reads field 1; -1.0 in field 1 counts as
// missing there.
const std::vector<std::vector<double>> kRows = {
    {1.0, 0.0, 0.0},
    {kSysmis, 1.0, 0.0},  // misses the field test A reads
    {3.0, -1.0, 0.0},     // misses the field test B reads
    {4.0, 2.0, kSysmis},  // misses a field no test reads
    {5.0, 1.0, 0.0},
};

}  // namespace

TEST(NPARTestWorker, DeliversRecordsTestByTestOrListwise) {
    struct Case {
        bool analysisByAnalysis;
        std::vector<double> seenByA;
        std::vector<double> seenByB;
    };
    // Test by test, A loses only the second record and B only the third, so B still gets kSysmis
    // as the first value of the second record. Listwise, records two to four all go because each
    // misses some field, leaving only 1.0 and 5.0 for both tests.
    for (const Case& c : {Case{true, {1.0, 3.0, 4.0, 5.0}, {1.0, kSysmis, 4.0, 5.0}},
                          Case{false, {1.0, 5.0}, {1.0, 5.0}}}) {
        // Record by record, and in runs of rows (one run cut between the two missing records).
        for (std::size_t maxRun : {0, 2, 3, 100}) {
            WorkerRun run(kRows, c.analysisByAnalysis, {{.fields = {0}}, {.fields = {1}}});
            run.source.maxRun = maxRun;
            ASSERT_TRUE(run.Run().IsOK());
            // Each log holds a single cycle because no script asks for a rerun, and the records
            // delivered must be the same for every maxRun.
            EXPECT_EQ(run.logs[0].firstValuesPerCycle, std::vector<std::vector<double>>{c.seenByA}) << maxRun;
            EXPECT_EQ(run.logs[1].firstValuesPerCycle, std::vector<std::vector<double>>{c.seenByB}) << maxRun;
        }
    }
}

TEST(NPARTestWorker, RecordsShorterThanAFieldAreNotMissingInIt) {
    // Field 1 lies beyond the second run's records: they reach the test that reads it.
    WorkerRun run({{1.0, -1.0}, {2.0, 1.0}, {3.0}, {4.0}}, false, {{.fields = {1}}});
    run.source.maxRun = 8;
    ASSERT_TRUE(run.Run().IsOK());
    // Listwise, only the first record is dropped, for its -1.0 in field 1; the two one-field
    // records count as present in field 1 and arrive.
    EXPECT_EQ(run.logs[0].firstValuesPerCycle[0], (std::vector<double>{2.0, 3.0, 4.0}));
    // With a maxRun of 8, the source reports that it handed out these four records in two runs.
    EXPECT_EQ(run.source.runs, 2);
}

// Neither initialization code aborts the pass: each test gets one Initialize, no records and no
// EndPass, yet still produces one result.
TEST(NPARTestWorker, TestsFailingInInitializeStillReadTheSourceOnceAndReport) {
    WorkerRun run(kRows, true, {{.fields = {0}, .initializeError = 220201}, {.fields = {1}, .initializeError = 220003}});
    ASSERT_TRUE(run.Run().IsOK());
    // reads equals the record count, so the source is walked once even though no test is active.
    EXPECT_EQ(run.source.reads, static_cast<int64_t>(kRows.size()));
    for (const FakeTestLog& log : run.logs) {
        EXPECT_EQ(log.initializes, 1);
        EXPECT_TRUE(log.firstValuesPerCycle[0].empty());
        EXPECT_EQ(log.endPasses, 0);
        EXPECT_EQ(log.results, 1);
    }
    ASSERT_EQ(run.worker->GetResults().size(), 2u);
    // The result made for a failed initialization has the decision "unknown" and exactly two
    // children, named Condition and WarningMessages.
    const XMLElement& result = *run.worker->GetResults()[0];
    EXPECT_EQ(*result.GetAttribute("decision"), "unknown");
    EXPECT_NE(result.FindChild("StructuredTable"), nullptr);
    const auto& children = result.GetChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(*children[0]->GetAttribute("name"), "Condition");
    EXPECT_EQ(*children[1]->GetAttribute("name"), "WarningMessages");
}

// reruns = 1 makes the first test ask for a second full pass. It is initialized twice and gets the
// same four records in both cycles, because the fourth record lacks field 2. The second test runs
// only once.
TEST(NPARTestWorker, ARerunRequestGivesOnlyThatTestAnotherFullPass) {
    WorkerRun run(kRows, true, {{.fields = {2}, .reruns = 1}, {.fields = {2}}});
    ASSERT_TRUE(run.Run().IsOK());
    ASSERT_EQ(run.logs[0].initializes, 2);
    EXPECT_EQ(run.logs[0].firstValuesPerCycle[1], run.logs[0].firstValuesPerCycle[0]);
    EXPECT_EQ(run.logs[0].firstValuesPerCycle[1].size(), 4u);
    EXPECT_EQ(run.logs[0].endPasses, 2);
    EXPECT_EQ(run.logs[1].initializes, 1);
    EXPECT_EQ(run.logs[1].endPasses, 1);
    // The source is reset twice, matching the two cycles.
    EXPECT_EQ(run.source.resets, 2);
}

// recordErrorAt = 1 fails on the second record. The test logs two records, the failing one
// included, and ends no pass, while the other test gets all five; both still produce a result.
TEST(NPARTestWorker, AnErrorInARecordDeactivatesOnlyThatTest) {
    WorkerRun run(kRows, true, {{.fields = {}, .recordError = 220003, .recordErrorAt = 1}, {.fields = {}}});
    ASSERT_TRUE(run.Run().IsOK());
    EXPECT_EQ(run.logs[0].firstValuesPerCycle[0].size(), 2u);
    EXPECT_EQ(run.logs[0].endPasses, 0);
    EXPECT_EQ(run.logs[1].firstValuesPerCycle[0].size(), kRows.size());
    EXPECT_EQ(run.logs[1].endPasses, 1);
    EXPECT_EQ(run.worker->GetResults().size(), 2u);
}

// Unlike 220003, code 220012 ends the whole RunWorkers call with that error. The stopping worker's
// test saw only the first record and leaves no results, and the later worker's test is never
// initialized.
TEST(RunWorkers, Code220012StopsTheRunAndLaterWorkers) {
    MCVarList list = ContAndCat();
    VectorSource source(kRows);
    FakeTestLog first;
    FakeTestLog second;
    NPARTestWorker stopping(-1, &source, &list, true);
    stopping.AddTest(std::make_unique<FakeTest>(FakeTestScript{.recordError = 220012, .recordErrorAt = 0}, first));
    NPARTestWorker later(-1, &source, &list, true);
    later.AddTest(std::make_unique<FakeTest>(FakeTestScript{}, second));
    bool cancelled = false;
    CancelCheck check(cancelled, nullptr);
    const MCStatus status = RunWorkers({&stopping, &later}, nullptr, check);
    EXPECT_EQ(status.GetErrorCode(), 220012);
    EXPECT_TRUE(status.IsError());
    EXPECT_EQ(first.firstValuesPerCycle[0].size(), 1u);
    EXPECT_EQ(first.endPasses, 0);
    EXPECT_TRUE(stopping.GetResults().empty());
    EXPECT_EQ(second.initializes, 0);
}

TEST(NPARTestWorker, HandsOverWholeTheStretchesOfARunWithoutAMissingValue) {
    struct Case {
        bool analysisByAnalysis;
        std::vector<std::size_t> runSizes;  // of the test reading field 0
    };
    // Record 2 misses field 0 (blocked), record 3 field 1 (seen, one by one); listwise both
    // are dropped, and record 4 too, which misses a field no test reads.
    for (const Case& c : {Case{true, {1, 2}}, Case{false, {1, 1}}}) {
        // Test by test, the field-0 test gets the first record as a stretch of one and nothing for
        // the second. It gets the third record alone, outside runSizes, since that record misses
        // only field 1, then the last two as one stretch. Listwise, only the first and last
        // records remain, each alone.
        WorkerRun run(kRows, c.analysisByAnalysis, {{.fields = {0}}, {.fields = {1}}});
        run.source.maxRun = 100;
        ASSERT_TRUE(run.Run().IsOK());
        EXPECT_EQ(run.logs[0].runSizes, c.runSizes) << c.analysisByAnalysis;
    }
    // A test that reads no field gets all five records as a single stretch.
    WorkerRun unchecked(kRows, true, {{.fields = {}}});
    unchecked.source.maxRun = 100;
    ASSERT_TRUE(unchecked.Run().IsOK());
    EXPECT_EQ(unchecked.logs[0].runSizes, std::vector<std::size_t>{kRows.size()});
    WorkerRun oneByOne(kRows, true, {{.fields = {}}});
    oneByOne.source.maxRun = 100;
    // With run feeding off, the same test gets all five records one at a time and no stretch at
    // all.
    oneByOne.worker->SetFeedsRuns(false);
    ASSERT_TRUE(oneByOne.Run().IsOK());
    EXPECT_TRUE(oneByOne.logs[0].runSizes.empty());
    EXPECT_EQ(oneByOne.logs[0].firstValuesPerCycle[0].size(), kRows.size());
}

// Records ascending in a field are searched for its missing value by bisection: the tests must
// get the stretches and the single records that a scan of every record gives, wherever the
// missing values of that field and of another field lie.
TEST(NPARTestWorker, RecordsAscendingInAFieldAreSplitAsAScanSplitsThem) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The four tables cover missing x among infinities and a NaN, every x missing, -0.0 beside 0.0
    // with field 1 missing twice, and no missing value at all.
    const std::vector<std::vector<std::vector<double>>> tables = {
        {{-inf, 0.0, 0.0}, {kSysmis, 1.0, 0.0}, {kSysmis, 2.0, 0.0}, {-1.0, -1.0, 0.0}, {0.0, 1.0, 0.0}, {2.0, 0.0, 0.0}, {nan, 1.0, 0.0}},
        {{kSysmis, 0.0, 0.0}, {kSysmis, -1.0, 0.0}},
        {{-0.0, 0.0, 0.0}, {0.0, -1.0, 0.0}, {1.0, 2.0, 0.0}, {1.0, 0.0, 0.0}, {3.0, -1.0, 0.0}},
        {{1.0, 0.0, 0.0}, {2.0, 1.0, 0.0}, {5.0, 2.0, 0.0}},
    };
    for (std::size_t t = 0; t < tables.size(); ++t) {
        for (const bool analysisByAnalysis : {true, false}) {
            for (const std::size_t maxRun : {2, 100}) {
                std::vector<FakeTestLog> logs[2];
                // ascending -1 declares no ascending field, so the worker scans every record. 0
                // declares field 0 ascending, and its logs land in logs[1], to be compared with
                // the scan's logs in logs[0].
                for (const int64_t ascending : {-1, 0}) {
                    WorkerRun run(tables[t], analysisByAnalysis, {{.fields = {0}}, {.fields = {0, 1}}, {.fields = {}}});
                    run.source.maxRun = maxRun;
                    run.source.ascendingField = ascending;
                    ASSERT_TRUE(run.Run().IsOK());
                    logs[ascending + 1] = run.logs;
                }
                // The three tests read field 0, fields 0 and 1, and no field.
                for (std::size_t test = 0; test < 3; ++test) {
                    const std::string where = "table " + std::to_string(t) + (analysisByAnalysis ? "" : " listwise") +
                                              " runs of " + std::to_string(maxRun) + " test " + std::to_string(test);
                    EXPECT_EQ(logs[1][test].runSizes, logs[0][test].runSizes) << where;
                    ASSERT_EQ(logs[1][test].firstValuesPerCycle.size(), logs[0][test].firstValuesPerCycle.size()) << where;
                    for (std::size_t cycle = 0; cycle < logs[0][test].firstValuesPerCycle.size(); ++cycle) {
                        const auto& got = logs[1][test].firstValuesPerCycle[cycle];
                        const auto& want = logs[0][test].firstValuesPerCycle[cycle];
                        ASSERT_EQ(got.size(), want.size()) << where;
                        for (std::size_t i = 0; i < got.size(); ++i) {
                            // NaN values are compared with isnan because NaN never equals itself.
                            EXPECT_TRUE(got[i] == want[i] || (std::isnan(got[i]) && std::isnan(want[i]))) << where << " value " << i;
                        }
                    }
                }
            }
        }
    }
}

TEST(NPARTestWorker, AnErrorWithinARunDeactivatesTheTestFromThatRecord) {
    for (std::size_t maxRun : {0, 2, 100}) {
        WorkerRun run(kRows, true, {{.fields = {}, .recordError = 220003, .recordErrorAt = 2}, {.fields = {}}});
        run.source.maxRun = maxRun;
        ASSERT_TRUE(run.Run().IsOK());
        EXPECT_EQ(run.logs[0].firstValuesPerCycle[0], (std::vector<double>{1.0, kSysmis, 3.0})) << maxRun;
        EXPECT_EQ(run.logs[0].endPasses, 0);
        EXPECT_EQ(run.logs[1].firstValuesPerCycle[0].size(), kRows.size());
        EXPECT_EQ(run.logs[1].endPasses, 1);
    }
}

TEST(RunWorkers, CancellationStopsBeforeTheNextRunWithCode1AndNoResults) {
    struct Case {
        std::size_t maxRun;
        std::vector<double> seen;
    };
    // Asked once before the worker, once at the cycle start and before each run: the fourth
    // question comes before the second run, whose records the test never sees.
    for (const Case& c : {Case{0, {1.0}}, Case{2, {1.0, kSysmis}}, Case{5, {1.0, kSysmis, 3.0, 4.0, 5.0}}}) {
        // CountdownCancel(3) lets three questions pass and cancels at the fourth. c.seen lists
        // what the test had by then: one record when fed record by record, the first run of two,
        // or all five when one run holds them.
        WorkerRun run(kRows, true, {{.fields = {}}});
        run.source.maxRun = c.maxRun;
        bool cancelled = false;
        fixtures::CountdownCancel query(3);
        const MCStatus status = run.Run(cancelled, &query);
        // Cancellation gives error code 1 and also raises the caller's flag.
        EXPECT_EQ(status.GetErrorCode(), 1);
        EXPECT_TRUE(status.IsError());
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(run.logs[0].firstValuesPerCycle[0], c.seen) << c.maxRun;
        // Even having seen every record, the test ends no pass and claims no result.
        EXPECT_EQ(run.logs[0].endPasses, 0);
        EXPECT_EQ(run.logs[0].results, 0);
        EXPECT_TRUE(run.worker->GetResults().empty());
    }

    // A flag that is already up stops RunWorkers before any test is initialized, still with code
    // 1.
    WorkerRun flagged(kRows, true, {{.fields = {}}});
    bool alreadyCancelled = true;
    EXPECT_EQ(flagged.Run(alreadyCancelled).GetErrorCode(), 1);
    EXPECT_EQ(flagged.logs[0].initializes, 0);
}

TEST(RunWorkers, ACancelFlagIsReadBeforeEveryRunWithoutAskingTheObject) {
    struct Case {
        std::size_t maxRun;
        std::size_t seen;
    };
    // The flag goes up while the test reads the second record.
    for (const Case& c : {Case{0, 2}, Case{3, 3}, Case{5, 5}}) {
        fixtures::FlagCancel query;
        // The hook raises the flag as the record at index 1 reaches the test. Record by record the
        // test stops after that record, while runs of 3 and 5 finish the run under way, so 3 or 5
        // records are seen.
        WorkerRun run(kRows, true, {{.fields = {}, .onRecord = [&query](int64_t i) {
                                         if (i == 1) query.flag = true;
                                     }}});
        run.source.maxRun = c.maxRun;
        bool cancelled = false;
        EXPECT_EQ(run.Run(cancelled, &query).GetErrorCode(), 1);
        EXPECT_EQ(run.logs[0].firstValuesPerCycle[0].size(), c.seen) << c.maxRun;
        EXPECT_EQ(run.logs[0].endPasses, 0);
        // calls stays 0 because the check reads the flag without asking the query object.
        EXPECT_EQ(query.calls, 0);
    }
}

// Progress runs from 25 to 90, and each worker gets a share of the 65 points in proportion to its
// tests. For {3, 1} the first worker ends at 25 + 65 * 3/4 = 73.75, reported as 73, where the
// second starts. {1, 1} gives 57.5, reported as 57, and four single-test workers give 41, 57 and
// 73.
TEST(RunWorkers, SharesTheProgressRangeByTestCounts) {
    struct Case {
        std::vector<int> testsPerWorker;
        std::vector<int32_t> percents;
    };
    for (const Case& c : {Case{{3, 1}, {25, 73, 73, 90}}, Case{{1, 1}, {25, 57, 57, 90}},
                          Case{{1, 1, 1, 1}, {25, 41, 41, 57, 57, 73, 73, 90}}}) {
        MCVarList list = ContAndCat();
        VectorSource source(kRows);
        // Eight logs are made up front, enough for the largest case, so the vector is never
        // resized while its entries are handed to fake tests.
        std::vector<FakeTestLog> logs(8);
        std::vector<std::unique_ptr<NPARTestWorker>> owned;
        std::vector<NPARTestWorker*> workers;
        std::size_t next = 0;
        for (int count : c.testsPerWorker) {
            owned.push_back(std::make_unique<NPARTestWorker>(-1, &source, &list, true));
            for (int i = 0; i < count; ++i) owned.back()->AddTest(std::make_unique<FakeTest>(FakeTestScript{}, logs[next++]));
            workers.push_back(owned.back().get());
        }
        fixtures::RecordingListener listener;
        bool cancelled = false;
        CancelCheck check(cancelled, nullptr);
        ASSERT_TRUE(RunWorkers(workers, &listener, check).IsOK());
        EXPECT_EQ(listener.percents, c.percents);
    }
}

TEST(RunWorkers, ProgressFollowsThePassesATestAnnounces) {
    // The only worker owns all 65 points; two announced passes split them, so the first pass ends
    // at 25 + 32.5 = 57.5, reported as 57.
    WorkerRun run(kRows, true, {{.fields = {}, .reruns = 1, .passes = 2}});
    fixtures::RecordingListener listener;
    bool cancelled = false;
    CancelCheck check(cancelled, nullptr);
    ASSERT_TRUE(RunWorkers({run.worker.get()}, &listener, check).IsOK());
    // Two passes announced: start, half of the share, the whole share.
    EXPECT_EQ(listener.percents, (std::vector<int32_t>{25, 57, 90}));
}

TEST(RunWorkers, RunsTheSameWithoutAListener) {
    WorkerRun run(kRows, true, {{.fields = {0}}});
    ASSERT_TRUE(run.Run().IsOK());
    // Without a listener, delivery is unchanged: the field-0 test still skips the second record
    // and gets four.
    EXPECT_EQ(run.logs[0].firstValuesPerCycle[0].size(), 4u);
    EXPECT_EQ(run.worker->GetResults().size(), 1u);
}

// The reporter starts at step 0 and keeps any step it is given. For any name it returns 1 as the
// discrete measure and a missing value as the scale measure.
TEST(NPARReporter, MeasuresAreFixed) {
    NPARReporter reporter;
    EXPECT_EQ(reporter.GetCurrentStepNum(), 0);
    EXPECT_EQ(reporter.DiscreteMeasure("anything"), 1);
    EXPECT_TRUE(MCMV::IsMissing(reporter.ScaleMeasure("anything")));
    reporter.SetCurrentStepNum(42);
    EXPECT_EQ(reporter.GetCurrentStepNum(), 42);
}
