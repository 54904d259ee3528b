// Base of every test class. A test is created by its builder with its own settings tree, driven
// by a test worker through cycles of one pass each, and finally writes its result element.
//
// Calling order (the worker's): SetUnivariateResults once; then per cycle Initialize,
// AppendVariableIndices, ProcessRecord (or ProcessRun) for every usable record, EndPass; TakeRerunRequest after
// each cycle (true: the test takes part in one more cycle); CreateResult once at the end.
// A returned error status deactivates the test for the rest of the cycle; code 220012 stops the
// whole run. Missing values never reach a test: the worker filters them by the indices the test
// appends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"
#include "algcore/Record.h"
#include "algcore/RecordIterator.h"
#include "algcore/XMLElement.h"
#include "stattests/TestMessage.h"

class UnivariateResults;

// Message codes shared by many tests.
namespace test_codes {
inline constexpr int32_t kNoValidCases = 220003;
// A probability, significance or estimate that these data make impossible to compute or to
// represent (a standard deviation beyond the largest double, say).
inline constexpr int32_t kCannotCompute = 220007;
inline constexpr int32_t kStopRun = 220012;
inline constexpr int32_t kBadSetting = 220201;
inline constexpr int32_t kExpectedMismatch = 220212;
}  // namespace test_codes

// Values of the result element's "type" and "classification" attributes.
namespace result_kind {
inline constexpr const char* kHypothesisTest = "hypothesis_test";
inline constexpr const char* kConfidenceInterval = "confidence_interval";
inline constexpr const char* kOneSample = "One_Sample";
inline constexpr const char* kRelatedSamples = "Related_Samples";
inline constexpr const char* kIndependentSamples = "Independent_Samples";
}  // namespace result_kind

class NPARTest {
public:
    explicit NPARTest(std::unique_ptr<MCSettings> settings);
    virtual ~NPARTest();
    NPARTest(const NPARTest&) = delete;
    NPARTest& operator=(const NPARTest&) = delete;

    // Null is possible; tests that need the descriptive results check.
    virtual void SetUnivariateResults(UnivariateResults* results) = 0;
    // Reads and checks the settings, prepares a pass; sets passesRemaining when usable.
    virtual MCStatus Initialize() = 0;
    virtual MCStatus ProcessRecord(const Record* record) = 0;
    // Consecutive usable records at once, none missing in any field the test appended. Must leave
    // the test as ProcessRecord on each row in turn would, and return the status the first error
    // would (records after it unseen): the default does exactly that. A test overrides it where its
    // per-record work is a tight loop, to pay the call once per run instead of once per record.
    virtual MCStatus ProcessRun(const RecordRun& run);
    // True (once) when the test wants another cycle.
    virtual bool TakeRerunRequest() = 0;
    virtual MCStatus EndPass() = 0;
    // Appends the analysis fields whose missing values must keep a record from this test (not
    // the weight field).
    virtual void AppendVariableIndices(std::vector<int64_t>& indices) = 0;
    // The `Algorithm` element; the caller owns it.
    virtual std::unique_ptr<XMLElement> CreateResult() = 0;

    virtual uint32_t GetPassesRemaining();
    virtual void AddMessages(const std::vector<TestMessage>& list);
    // Ignores a message equal to one already held; an error also becomes the test's status and
    // ends its passes.
    virtual void AddMessage(const TestMessage& message);
    virtual void AddStatus(MCStatus messageStatus, int32_t kind);

    MCStatus GetStatus() const { return status; }
    const std::vector<TestMessage>& GetMessages() const { return messages; }
    const MCSettings& GetSettings() const { return *settings; }

    // "reject" when sigLevel is strictly greater than pValue, else "retain" (also for NaN).
    static const char* Decision(double sigLevel, double pValue);

protected:
    bool Failed() const { return status.IsError(); }
    // `process` on each row of the run in turn, up to the first error, which it returns: the
    // contract of ProcessRun. A test passes its own ProcessRecord, called without a virtual call.
    template <class Process>
    static MCStatus EachRow(const RecordRun& run, Process&& process)
    {
        Record record;
        for (std::size_t i = 0; i < run.count; ++i) {
            record.View(run.Row(i), run.width);
            const MCStatus result = process(&record);
            if (result.IsError())
                return result;
        }
        return MCStatus();
    }
    // Raises an error (kind 0) with parameters.
    void AddError(int32_t code, std::vector<std::string> params = {});

    // The hypothesis-test `Algorithm` element: "decision" is "unknown" when the test failed.
    std::unique_ptr<XMLElement> CreateTestElement(const std::string& name,
                                                  const std::string& classification, double sigLevel,
                                                  double pValue) const;
    // The "Condition" table: "ConditionKey", then "%0", "%1", ... with the given values.
    XMLElement* AddCondition(XMLElement& algorithm, const std::string& conditionKey,
                             const std::vector<std::string>& placeholders) const;
    // The "WarningMessages" table, only when there are messages.
    void AddMessageTable(XMLElement& algorithm) const;

    std::unique_ptr<MCSettings> settings;
    MCStatus status;
    std::vector<TestMessage> messages;
    uint32_t passesRemaining = 0;
};
