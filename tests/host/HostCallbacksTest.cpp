// The host's callbacks as the library sees them: through the CFContext record only.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "host/session/CancelWatcher.h"
#include "host/session/HostContext.h"
#include "host/session/ProgressReporter.h"

namespace {

// Every call goes through a CFContext function pointer with context->handle as its first argument,
// just as the library makes it, and 0 means success. getModelIdentifier gives a new id on each
// call, counting from 1, so three calls in a row return 1, 2 and 3.
TEST(HostContext, ServesTextsAndCountsModelIdentifiers) {
    HostContext host("<parameters/>", "<DataModel/>");
    CFContext* context = host.Context();
    std::int32_t status = 0;
    const char* text = nullptr;
    ASSERT_EQ(context->getParameters(context->handle, &text, &status), 0u);
    EXPECT_STREQ(text, "<parameters/>");
    ASSERT_EQ(context->getInputDataModel(context->handle, &text, &status), 0u);
    EXPECT_STREQ(text, "<DataModel/>");
    std::int32_t id = 0;
    for (std::int32_t expected = 1; expected <= 3; ++expected) {
        ASSERT_EQ(context->getModelIdentifier(context->handle, &id, &status), 0u);
        EXPECT_EQ(id, expected);
    }
    const std::int32_t codes[] = {21};
    // One notified code is kept in Notifications in the order it came, and Problem stays empty
    // because nothing was refused.
    EXPECT_EQ(context->notify(context->handle, codes, 1, &status), 0u);
    EXPECT_EQ(host.Notifications(), std::vector<std::int32_t>{21});
    EXPECT_TRUE(host.Problem().empty());
}

// Each refusal returns 1 and leaves a sentence in Problem that says what the library asked for and
// what the host can give. A failed run can then explain itself.
TEST(HostContext, RefusesWhatItDoesNotHaveAndSaysWhy) {
    HostContext host("", "");
    CFContext* context = host.Context();
    std::int32_t status = 0;
    CFIterator* iterator = nullptr;
    // Before SetRecords there is no iterator at all, so even index 0 is refused.
    EXPECT_EQ(context->getInputIterator(context->handle, 0, &iterator, &status), 1u);
    EXPECT_EQ(host.Problem(), "the library asked for records before the host prepared them");
    const PreparedRecords records;
    // An empty PreparedRecords still gives a real iterator. It simply has no rows.
    host.SetRecords(std::make_unique<RecordIterator>(records, "<DataModel/>"));
    EXPECT_EQ(context->getInputIterator(context->handle, 1, &iterator, &status), 1u);
    EXPECT_EQ(host.Problem(), "the library asked for input iterator 1; there is only iterator 0");
    ASSERT_EQ(context->getInputIterator(context->handle, 0, &iterator, &status), 0u);
    // values and count are first set to a non-null pointer and to 7. The checks below then show
    // that next() overwrote both: with no rows it returns 0, a null pointer and a count of 0.
    const double* values = reinterpret_cast<const double*>(&status);
    std::uint64_t count = 7;
    ASSERT_EQ(iterator->next(iterator->handle, &values, &count, &status), 0u);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(count, 0u);
    CFContainerFile* file = nullptr;
    // The only container offered is "StatXML" in mode 1. A wrong name is refused, and so is the
    // right name in mode 0.
    EXPECT_EQ(context->getOutputContainer(context->handle, "PMML", 1, &file, &status), 1u);
    EXPECT_EQ(host.Problem(), "the library asked for output container \"PMML\" in mode 1; the host offers \"StatXML\" for writing (mode 1)");
    EXPECT_EQ(context->getOutputContainer(context->handle, "StatXML", 0, &file, &status), 1u);
    ASSERT_EQ(context->getOutputContainer(context->handle, "StatXML", 1, &file, &status), 0u);
    // The handle of the returned file is the host's own Container object, so anything the library
    // writes goes where the host reads it.
    EXPECT_EQ(file->handle, &host.Container());
    // A null pointer for the text is refused with 1.
    EXPECT_EQ(context->getParameters(context->handle, nullptr, &status), 1u);
}

// kill sends SIGINT to this test process. The armed action is not expected to have run when kill
// returns, so the loop polls for up to 500 × 10 ms = 5 s.
TEST(CancelWatcher, SignalRunsTheArmedAction) {
    CancelWatcher watcher;
    std::atomic<int> calls{0};
    watcher.Arm([&] { ++calls; });
    ::kill(::getpid(), SIGINT);
    for (int i = 0; i < 500 && calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    watcher.Disarm();
    // Exactly one call: one signal runs the armed action once, and Cancelled stays set afterwards.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watcher.Cancelled());
}

// The signal comes while no action is armed. The watcher still records it, so Cancelled becomes
// true without any Arm call.
TEST(CancelWatcher, SignalBeforeArmingIsRemembered) {
    CancelWatcher watcher;
    ::kill(::getpid(), SIGTERM);
    for (int i = 0; i < 500 && !watcher.Cancelled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(watcher.Cancelled());
}

TEST(CancelWatcherDeathTest, SecondSignalEndsTheProgram) {
    // The "threadsafe" style runs the death-test statement in a freshly started copy of the test
    // binary instead of a fork of this process.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The first SIGINT only cancels. The second must end the process with exit code 130 and a
    // stderr text matching "cancelled". The 10 s sleep just keeps the child alive until then, and
    // reaching its end would fail the expectation.
    EXPECT_EXIT(
        {
            CancelWatcher watcher;
            ::kill(::getpid(), SIGINT);
            // Pending signals of one kind merge: the second must come after the first was taken.
            while (!watcher.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::kill(::getpid(), SIGINT);
            std::this_thread::sleep_for(std::chrono::seconds(10));
        },
        testing::ExitedWithCode(130), "cancelled");
}

// Render writes a 40-column bar and a right-aligned percent into the caller's buffer. 25 of 100
// fills 40 × 0.25 = 10 marks. A done value above the total stops at a full bar and 100%, and a
// total of 0 gives an empty bar at 0%.
TEST(ProgressReporter, BarShowsTheFraction) {
    char line[64];
    ProgressReporter::Render(0, 100, line);
    EXPECT_STREQ(line, "[                                        ]   0%");
    ProgressReporter::Render(25, 100, line);
    EXPECT_STREQ(line, "[##########                              ]  25%");
    ProgressReporter::Render(150, 100, line);
    EXPECT_STREQ(line, "[########################################] 100%");
    ProgressReporter::Render(5, 0, line);
    EXPECT_STREQ(line, "[                                        ]   0%");
}

// open_memstream collects everything written to out in a growing buffer, and size counts the bytes
// that were drawn.
TEST(ProgressReporter, DrawsOnlyWhenEnabledAndClearsAtTheEnd) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&buffer, &size);
    {
        // With drawing off, a report writes nothing. Leaving the scope writes nothing either, so
        // no clearing line is drawn.
        ProgressReporter quiet(false, out);
        std::int32_t status = 0;
        quiet.Progress()->report(quiet.Progress()->handle, 50, 100, &status);
    }
    // fflush brings buffer and size up to date for the memory stream.
    std::fflush(out);
    EXPECT_EQ(size, 0u);
    {
        ProgressReporter shown(true, out);
        std::int32_t status = 0;
        shown.Progress()->report(shown.Progress()->handle, 50, 100, &status);
        shown.Progress()->report(shown.Progress()->handle, 50.2, 100, &status);  // same percent: no redraw
    }
    // fclose finishes buffer and size. After that the caller owns buffer and must free it.
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    // The expected output is a carriage return and the 47-character bar at 50%. When the reporter
    // is destroyed, a carriage return, 48 spaces and one more carriage return blank that line.
    EXPECT_EQ(text, "\r[####################                    ]  50%\r" + std::string(48, ' ') + "\r");
}

}  // namespace
