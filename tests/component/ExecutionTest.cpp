// Execution through the exported entry points with a scripted planner: what is stored, what is
// reported, and what a second execution rebuilds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ComponentDriver.h"
#include "FakeHost.h"
#include "ScriptedPlanner.h"
#include "algpeer/MCSettingsFactory.h"
#include "component/ComponentExports.h"
#include "component/ResultAssembly.h"
#include "hostsvc/XMLDocument.h"
#include "planner/NPARReporter.h"

namespace {

// A host of its own with one record of field "a" and the parameters of `like`, and a component
// on it whose planner `script` scripts: for a test that runs several components.
struct OwnRun {
    // Gives the run its own single-record input, in place of the input on `like`. The component is
    // built directly and handed to the driver, which destroys it through the export.
    OwnRun(const FakeHost& like, PlannerScript& script) : input(DataModel({ContinuousField("a")}), {{1.0}}) {
        host.inputModel = like.inputModel;
        host.parameters = like.parameters;
        host.input = &input;
        driver = std::make_unique<ComponentDriver>(host, new ScriptedComponent(host.context(), host.host(), script));
    }
    FakeHost host;
    FakeIterator input;
    std::unique_ptr<ComponentDriver> driver;
};

class Execution : public ::testing::Test {
protected:
    // Three records of field a with the automatic one-sample choice on. The planner script is
    // shared with the component, so tests set script fields before calling configure or begin.
    Execution() : data(DataModel({ContinuousField("a")}), {{1.0}, {2.0}, {3.0}}) {
        host.inputModel = DataModel({ContinuousField("a")});
        host.parameters = Parameters({StringList("oneSampleVariables", {"a"}),
                                      "<bool name=\"isAutomaticallyOneSample\">true</bool>"});
        host.input = &data;
        driver = std::make_unique<ComponentDriver>(host, new ScriptedComponent(host.context(), host.host(), script));
    }

    FakeHost host;
    FakeIterator data;
    PlannerScript script;
    std::unique_ptr<ComponentDriver> driver;
};

// Exactly one entry is stored, in container StatXML opened in mode 1 with a null stream key, and
// the container is closed exactly once.
TEST_F(Execution, StoresTheAssembledDocumentInTheResultContainer) {
    ASSERT_EQ(driver->configure(), 0u);
    ASSERT_EQ(driver->begin(), 0u) << driver->status;
    ASSERT_EQ(host.entries.size(), 1u);
    const StoredEntry& entry = host.entries[0];
    EXPECT_EQ(entry.container, "StatXML");
    EXPECT_EQ(host.containerModes, std::vector<int32_t>{1});
    EXPECT_TRUE(entry.streamKeyWasNull);
    EXPECT_EQ(entry.metadata, "<Metadata mediaType=\"application/vnd.qorv.stat+xml\" entryName=\"NPARstatxml.xml\"/>");
    auto doc = hostsvc::XMLDocument::parse(entry.data);
    ASSERT_TRUE(doc->isValid());
    EXPECT_EQ(doc->getRootElement().getName(), "StatXML");
    EXPECT_EQ(doc->getRootElement().getAttribute("version"), "1.0");
    EXPECT_TRUE(doc->getRootElement().getElement("DataDictionary").isValid());
    EXPECT_EQ(host.closes, 1);
}

// Every record reaches the planner in each of its two passes. The five counts set on the iterator
// reach the variable list in order as the weighted, unweighted, dropped, bad-weight and
// weighted-dropped counts: 7, 3, 2, 1 and 4.
TEST_F(Execution, GivesThePlannerEveryRecordInEveryPassWithTheHostsCounts) {
    data.counts = CFRecordCounts{7.0, 3.0, 2.0, 1.0, 4.0};
    ASSERT_EQ(driver->configure(), 0u);
    ASSERT_EQ(driver->begin(), 0u);
    EXPECT_EQ(script.rows, (std::vector<std::vector<double>>{{1.0}, {2.0}, {3.0}}));
    EXPECT_EQ(script.recordsPerPass, (std::vector<int>{3, 3}));
    EXPECT_EQ(script.varList.GetWeightedCount(), 7.0);
    EXPECT_EQ(script.varList.GetUnWeightedCount(), 3.0);
    EXPECT_EQ(script.varList.GetDroppedCount(), 2.0);
    EXPECT_EQ(script.varList.GetBadWeightCount(), 1.0);
    EXPECT_EQ(script.varList.GetWeightedDroppedCount(), 4.0);
    ASSERT_TRUE(script.hadHeader);
    EXPECT_EQ(script.header.applicationName, "fake host");
    EXPECT_EQ(script.header.applicationVersion, "0.1");
    EXPECT_EQ(script.header.copyright, "test copyright");
}

// With no records, begin returns 1 and reports 240037 as an error. Nothing is stored, and the
// container is never closed.
TEST_F(Execution, AnInputWithoutRecordsReports240037AndStoresNothing) {
    data.rows.clear();
    ASSERT_EQ(driver->configure(), 0u);
    EXPECT_EQ(driver->begin(), 1u);
    EXPECT_EQ(driver->status, 240037);
    EXPECT_EQ(driver->messages(), (std::vector<HostMessage>{{3, 240037, {}}}));
    EXPECT_TRUE(host.entries.empty());
    EXPECT_EQ(host.closes, 0);
}

// A read failing at row 2 gives error 240052 and no stored entry, rather than a run on the rows
// read before it.
TEST_F(Execution, AHostReadFailureIsAnErrorNotAShorterDataSet) {
    data.failAtRow = 2;
    ASSERT_EQ(driver->configure(), 0u);
    EXPECT_EQ(driver->begin(), 1u);
    EXPECT_EQ(driver->messages(), (std::vector<HostMessage>{{3, 240052, {}}}));
    EXPECT_TRUE(host.entries.empty());
}

// end destroys the first planner. The next begin builds a second one, which sees four records in
// each pass and the host's new model identifier 43 as NParStatXMLModelID.
TEST_F(Execution, ASecondExecutionAfterEndBuildsANewPlannerAndStoresASecondDocument) {
    ASSERT_EQ(driver->configure(), 0u);
    ASSERT_EQ(driver->begin(), 0u);
    ASSERT_EQ(driver->end(), 0u);
    EXPECT_EQ(script.destroyed, 1);
    data.rows.push_back({4.0});
    host.modelIdentifier = 43;
    ASSERT_EQ(driver->begin(), 0u);
    EXPECT_EQ(script.created, 2);
    EXPECT_EQ(script.recordsPerPass, (std::vector<int>{4, 4}));
    int32_t id = 0;
    EXPECT_TRUE(script.settings.GetSettingValByName("NParStatXMLModelID", id));
    EXPECT_EQ(id, 43);
    EXPECT_EQ(host.entries.size(), 2u);
}

// A warning status from execute does not fail begin. The planner's warnings reach the host as
// type-2 messages in their order, and the document is still stored.
TEST_F(Execution, APlannerWarningReachesTheHostAndTheRunGoesOn) {
    script.executeStatus = MCStatus::Warning(220013);
    script.warnings = {MCStatus::Warning(220013), MCStatus::Warning(220021)};
    ASSERT_EQ(driver->configure(), 0u);
    EXPECT_EQ(driver->begin(), 0u);
    EXPECT_EQ(driver->messages(), (std::vector<HostMessage>{{2, 220013, {}}, {2, 220021, {}}}));
    EXPECT_EQ(host.entries.size(), 1u);
}

TEST_F(Execution, PlannerErrorsStopTheRunBeforeAnythingIsStored) {
    struct Case {
        const char* name;
        void (*arrange)(PlannerScript&);
        int32_t code;
    };
    // An error at creation, execution or writing makes begin return 1 and publish one type-3
    // message with the planner's code. Each case runs on its own host and component, so entries
    // from one case cannot mask another.
    const Case cases[] = {
        {"factory error", [](PlannerScript& s) { s.createStatus = MCStatus::Error(220012), s.createNothing = true; },
         220012},
        {"execute error", [](PlannerScript& s) { s.executeStatus = MCStatus::Error(220002); }, 220002},
        {"write error", [](PlannerScript& s) { s.writeStatus = MCStatus::Error(220012); }, 220012},
    };
    for (const Case& c : cases) {
        PlannerScript s;
        c.arrange(s);
        OwnRun run(host, s);
        FakeHost& local = run.host;
        ComponentDriver& d = *run.driver;
        ASSERT_EQ(d.configure(), 0u) << c.name;
        EXPECT_EQ(d.begin(), 1u) << c.name;
        EXPECT_EQ(d.messages(), (std::vector<HostMessage>{{3, c.code, {}}})) << c.name;
        EXPECT_TRUE(local.entries.empty()) << c.name;
    }
}

// A long value row is set aside as the planner writes; when a text of the document holds the
// aside's mark as well, the planner writes its document again whole. A failure of that second
// writing fails the run and stores nothing; else the stored document holds the row.
TEST_F(Execution, ADocumentWrittenAgainWholeFailsWhenItsSecondWritingFails) {
    // A 70000-character row is long enough to be set aside. The write lambda offers the row to the
    // aside attached to the stream, and writes it inline when the stream has no aside or Take
    // declines it.
    const std::string row(70000, '7');
    for (bool secondFails : {false, true}) {
        SCOPED_TRACE(secondFails ? "second writing fails" : "second writing succeeds");
        PlannerScript s;
        int writings = 0;
        s.write = [&](std::ostream& out) {
            const std::string document = PlannerDocument(
                s.varList, "<Algorithm name=\"t\" note=\"" + AsideMark() + "0.\"><SimpleTable name=\"Interval\"><Row>@</Row>"
                           "</SimpleTable></Algorithm>");
            const std::size_t at = document.find('@');
            out << document.substr(0, at);
            LongTextAside* aside = LongTextAside::Of(out);
            if (aside == nullptr || !aside->Take(out, row, true)) out << row;
            out << document.substr(at + 1);
            // Only the second writing can fail, and only when secondFails is set; the first
            // writing always succeeds.
            return ++writings == 2 && secondFails ? MCStatus::Error(220012) : MCStatus();
        };
        OwnRun run(host, s);
        FakeHost& local = run.host;
        ComponentDriver& d = *run.driver;
        ASSERT_EQ(d.configure(), 0u);
        EXPECT_EQ(d.begin(), secondFails ? 1u : 0u);
        // The note attribute carries the aside mark, so the document is written a second time in
        // both cases.
        EXPECT_EQ(writings, 2);
        if (secondFails) {
            EXPECT_EQ(d.messages(), (std::vector<HostMessage>{{3, 220012, {}}}));
            EXPECT_TRUE(local.entries.empty());
        } else {
            ASSERT_EQ(local.entries.size(), 1u);
            EXPECT_NE(local.entries[0].data.find("<Row>" + row + "</Row>"), std::string::npos);
            EXPECT_NE(local.entries[0].data.find("note=\"" + AsideMark() + "0.\""), std::string::npos);
        }
    }
}

// With no test selected, translation fails, 220001 is the last message, and no planner is created.
TEST_F(Execution, ATranslationWithoutTestsCreatesNoPlanner) {
    host.parameters = Parameters({StringList("oneSampleVariables", {"a"}),
                                  "<bool name=\"isAutomaticallyOneSample\">false</bool>"});
    ASSERT_EQ(driver->configure(), 0u);
    EXPECT_EQ(driver->begin(), 1u);
    EXPECT_EQ(driver->messages().back(), (HostMessage{3, 220001, {}}));
    EXPECT_EQ(script.created, 0);
}

// begin returns 6 both before any configuration and after a failed one, and no planner is ever
// created.
TEST_F(Execution, ExecutionBeforeASuccessfulConfigurationIsRefused) {
    EXPECT_EQ(driver->begin(), 6u);
    host.parameters = Parameters({StringList("oneSampleVariables", {"zz"})});
    EXPECT_EQ(driver->configure(), 6u);
    EXPECT_EQ(driver->begin(), 6u);
    EXPECT_EQ(script.created, 0);
}

// With document checks turned off, planner text that is not a result document is stored exactly as
// written.
TEST_F(Execution, WhenAssemblyFailsThePlannersOwnTextIsStored) {
    script.rawOutput = "planner text that is not a result document";
    host.checkDocuments = false;
    ASSERT_EQ(driver->configure(), 0u);
    ASSERT_EQ(driver->begin(), 0u);
    ASSERT_EQ(host.entries.size(), 1u);
    EXPECT_EQ(host.entries[0].data, script.rawOutput);
}

// A close result of 8 makes begin return 8 with status 666 and stores nothing. Then, with the
// close succeeding and the put giving 9, begin returns 9 with status 555, keeping the write's
// code.
TEST_F(Execution, AContainerThatFailsToCommitIsReportedAsAFailure) {
    host.closeResult = 8;
    ASSERT_EQ(driver->configure(), 0u);
    EXPECT_EQ(driver->begin(), 8u);
    EXPECT_EQ(driver->status, 666);
    EXPECT_TRUE(host.entries.empty());

    host.closeResult = 0;
    host.putResult = 9;
    driver->end();
    EXPECT_EQ(driver->begin(), 9u);
    EXPECT_EQ(driver->status, 555) << "the close must not overwrite the write's code";
}

// Step numbers 25, 73 and 90 reach the host as pairs out of 100.
TEST_F(Execution, ProgressReachesTheHostAsAPercentage) {
    script.execute = [](MultiPassRecordIter& source, ProgressListener* listener, MCQueryCancel*) {
        while (source.HasMore()) source.Next();
        NPARReporter report;
        for (int step : {25, 73, 90}) {
            report.SetCurrentStepNum(step);
            listener->OnProgress(report);
        }
        return MCStatus();
    };
    ASSERT_EQ(driver->configure(), 0u);
    ASSERT_EQ(driver->begin(), 0u);
    EXPECT_EQ(host.progress, (std::vector<std::pair<double, double>>{{25, 100}, {73, 100}, {90, 100}}));
}

// The planner waits for the cancel flag with a ten-second deadline, so a lost cancel ends the wait
// instead of hanging the test. The canceller thread waits until running is set before it calls the
// cancel export.
TEST_F(Execution, ACancelFromAnotherThreadStopsTheRunWithCode1) {
    std::atomic<bool> running{false};
    script.execute = [&](MultiPassRecordIter& source, ProgressListener*, MCQueryCancel* cancel) {
        source.Next();
        running = true;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!cancel->IsCancelRequested()) {
            if (std::chrono::steady_clock::now() > deadline) return MCStatus();
            std::this_thread::yield();
        }
        return MCStatus::Error(1);
    };
    ASSERT_EQ(driver->configure(), 0u);
    std::thread canceller([&] {
        while (!running) std::this_thread::yield();
        int32_t status = 0;
        cf_component_cancelExecution(driver->handle(), &status);
    });
    uint32_t result = driver->begin();
    running = true;  // releases the canceller should the run end before the planner started
    canceller.join();
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(driver->messages(), (std::vector<HostMessage>{{3, 1, {}}}));
    EXPECT_TRUE(host.entries.empty());

    // The request belonged to that run: the next one completes.
    script.execute = nullptr;
    // Ends the cancelled run so that the next begin starts from the configured state.
    driver->end();
    EXPECT_EQ(driver->begin(), 0u);
}

// Before configuration the plan is empty and reading it gives 6. After a run, the plan is the
// planner's settings in the parameter form, and reading it back yields model ID 42.
TEST_F(Execution, ThePlanIsThePlannerSettingsInTheParameterForm) {
    uint32_t result = 0;
    EXPECT_TRUE(driver->plan(&result).empty());
    EXPECT_EQ(result, 6u);
    ASSERT_EQ(driver->configure(), 0u);
    ASSERT_EQ(driver->begin(), 0u);
    std::string plan = driver->plan(&result);
    ASSERT_EQ(result, 0u);
    EXPECT_EQ(plan, algpeer::MCSettingsFactory::WriteModelSettings(script.settings));
    MCSettings read;
    int32_t status = 0;
    ASSERT_EQ(algpeer::MCSettingsFactory::MakeModelSettings(*hostsvc::XMLDocument::parse(plan), read, &status), 0u);
    int32_t id = 0;
    EXPECT_TRUE(read.GetSettingValByName("NParStatXMLModelID", id));
    EXPECT_EQ(id, 42);
}

// The component exposes no record output. nextRecord and getRecordValue return 1 and clear the
// value and size. getIteratorRequirements returns 0 and clears all three outputs, replacing the
// values set beforehand.
TEST_F(Execution, RecordOutputAndIteratorRequirementsSayThereIsNothing) {
    int32_t status = 0;
    const void* value = reinterpret_cast<const void*>(0x1);
    uint64_t size = 99;
    EXPECT_EQ(cf_component_nextRecord(driver->handle(), &status), 1u);
    EXPECT_EQ(cf_component_getRecordValue(driver->handle(), 0, &value, &size, &status), 1u);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(size, 0u);
    int64_t first = 5, third = 5;
    int64_t* second = &first;
    EXPECT_EQ(cf_component_getIteratorRequirements(driver->handle(), &first, &second, &third, &status), 0u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third, 0);
}

}  // namespace
