/*
 * Holds the machinery that every test shares: it owns the settings, processes runs by default,
 * collects messages and builds the common parts of the result element. A null settings tree is
 * replaced with an empty one, so derived tests can always dereference settings. AddMessage is the
 * single place where an error becomes the test's status and stops further passes, and AddError,
 * AddStatus and AddMessages all go through it. CreateTestElement, AddCondition and AddMessageTable
 * build the outer element, the condition table and the warnings in the form that derived tests
 * fill in.
 */
#include "stattests/NPARTest.h"

#include <algorithm>

#include "output/ResultTables.h"

NPARTest::NPARTest(std::unique_ptr<MCSettings> settings_)
    : settings(settings_ ? std::move(settings_) : std::make_unique<MCSettings>()) {}

NPARTest::~NPARTest() = default;

MCStatus NPARTest::ProcessRun(const RecordRun& run) {
    // Each row goes to the virtual ProcessRecord, and processing stops at the first error, which
    // is returned.
    return EachRow(run, [this](const Record* record) { return ProcessRecord(record); });
}

uint32_t NPARTest::GetPassesRemaining() { return passesRemaining; }

void NPARTest::AddMessages(const std::vector<TestMessage>& list) {
    for (const auto& message : list) AddMessage(message);
}

void NPARTest::AddMessage(const TestMessage& message) {
    // Duplicates are judged by operator==, so a warning raised for many records or passes is kept
    // only once.
    if (std::find(messages.begin(), messages.end(), message) != messages.end()) return;
    messages.push_back(message);
    // Each new distinct error overwrites status, so the status shows the last distinct error
    // raised.
    if (message.kind == kMessageError) {
        status = message.status;
        passesRemaining = 0;
    }
}

void NPARTest::AddStatus(MCStatus messageStatus, int32_t kind) { AddMessage(TestMessage(messageStatus, kind)); }

void NPARTest::AddError(int32_t code, std::vector<std::string> params) {
    AddMessage(TestMessage(MCStatus::Error(code), kMessageError, std::move(params)));
}

const char* NPARTest::Decision(double sigLevel, double pValue) {
    // With sigLevel 0.05, a p of 0.049 gives "reject" while a p of exactly 0.05 gives "retain".
    return sigLevel > pValue ? "reject" : "retain";
}

std::unique_ptr<XMLElement> NPARTest::CreateTestElement(const std::string& name,
                                                        const std::string& classification,
                                                        double sigLevel, double pValue) const {
    // A failed test gets "unknown" whatever pValue holds.
    const char* decision = Failed() ? "unknown" : Decision(sigLevel, pValue);
    return result_tables::CreateAlgorithm(name, result_kind::kHypothesisTest, classification, decision);
}

XMLElement* NPARTest::AddCondition(XMLElement& algorithm, const std::string& conditionKey,
                                   const std::vector<std::string>& placeholders) const {
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "Condition");
    result_tables::AddAttribute(*table, "ConditionKey", conditionKey);
    // Placeholders are named by position, so two values become "%0" and "%1".
    for (std::size_t i = 0; i < placeholders.size(); ++i) {
        result_tables::AddAttribute(*table, "%" + std::to_string(i), placeholders[i]);
    }
    return table;
}

void NPARTest::AddMessageTable(XMLElement& algorithm) const {
    if (!messages.empty()) result_tables::AddWarningMessages(algorithm, messages);
}
