/*
 * Carries one builder's state: the entry it reads, a fresh settings tree it fills, and the first
 * error with its parameters. Once an error is recorded, ResolveField, ResolveFields and CheckKind
 * return their failure values without looking anything up, so a builder can run its steps in a row
 * and test HasError once. Finish attaches that error to the test as a message and passes the test
 * to the planner, to the keyed worker with its sort key and status or to the default worker.
 */
#include "planner/BuilderContext.h"

#include <algorithm>

#include "data/DescriptiveTypes.h"
#include "planner/NPARPlanner.h"

BuilderContext::BuilderContext(NPARPlanner& planner, const MCSettings& entry)
    : planner_(planner), entry_(entry), out_(std::make_unique<MCSettings>()) {}

void BuilderContext::AddSigLevel() { out_->AddSetting("sigLevel", planner_.GetSigLevel()); }
void BuilderContext::AddConfidenceLevel() { out_->AddSetting("confidenceLevel", planner_.GetConfidenceLevel()); }
void BuilderContext::AddKsSimCILevel() { out_->AddSetting("ksSimCILevel", planner_.GetKsSimCILevel()); }

void BuilderContext::AddWeightIndex() {
    if (planner_.IsWeighted()) {
        out_->AddSetting("weightVariableIndex", static_cast<double>(planner_.GetWeightIndex()));
    }
}

// An absent key records missingCode with no parameters; a name the list does not know records
// notFoundCode with the name. The index is returned as found, so a failed look-up returns a
// negative value.
int32_t BuilderContext::ResolveField(const std::string& nameKey, int32_t missingCode, int32_t notFoundCode) {
    if (HasError()) return -1;
    std::string name;
    if (!entry_.GetSettingValByName(nameKey, name)) {
        Fail(missingCode);
        return -1;
    }
    const int32_t index = planner_.GetVarList().FindVariable(name);
    if (index < 0) Fail(notFoundCode, {name});
    return index;
}

// One unknown name discards the whole list: ["a","zz","b"] with "zz" unknown returns an empty list
// and records notFoundCode with "zz".
std::vector<int32_t> BuilderContext::ResolveFields(const std::string& nameKey, int32_t missingCode,
                                                   int32_t notFoundCode) {
    std::vector<int32_t> indices;
    if (HasError()) return indices;
    std::vector<std::string> names;
    if (!entry_.GetSettingValByName(nameKey, names)) {
        Fail(missingCode);
        return indices;
    }
    for (const auto& name : names) {
        const int32_t index = planner_.GetVarList().FindVariable(name);
        if (index < 0) {
            Fail(notFoundCode, {name});
            return {};
        }
        indices.push_back(index);
    }
    return indices;
}

const IMCVariable* BuilderContext::VariableAt(int32_t field) const { return planner_.GetVarList().GetVarAt(field); }

// A field with no variable, such as -1 from a failed look-up, reads as kind 0.
int32_t BuilderContext::KindOf(int32_t field) const {
    const IMCVariable* variable = VariableAt(field);
    return variable != nullptr ? variable->GetKind() : 0;
}

// The recorded parameter is the field index in decimal, not the variable's name.
bool BuilderContext::CheckKind(int32_t field, std::initializer_list<int32_t> kinds, int32_t code) {
    if (HasError()) return false;
    if (std::find(kinds.begin(), kinds.end(), KindOf(field)) != kinds.end()) return true;
    Fail(code, {std::to_string(field)});
    return false;
}

// "variableIndex" is written only when the name resolves and its kind is accepted.
int32_t BuilderContext::ResolveTestField(int32_t missingCode, int32_t notFoundCode,
                                         std::initializer_list<int32_t> kinds, int32_t kindCode) {
    const int32_t field = ResolveField("variableName", missingCode, notFoundCode);
    if (CheckKind(field, kinds, kindCode)) out_->AddSetting("variableIndex", static_cast<double>(field));
    return field;
}

// Later calls return at once, so the first code and its parameters survive.
void BuilderContext::Fail(int32_t code, std::vector<std::string> params) {
    if (HasError()) return;
    status_ = MCStatus::Error(code);
    errorParams_ = std::move(params);
}

// Names not in the list are skipped without an error, and an absent key asks nothing.
void BuilderContext::RequestOriginStatistics() {
    std::vector<std::string> names;
    if (!entry_.GetSettingValByName("originVariableName", names)) return;
    for (const auto& name : names) {
        const int32_t index = planner_.GetVarList().FindVariable(name);
        if (index >= 0) planner_.RequestStatistic(index, kStatCategoryCounts);
    }
}

// A fresh tree replaces the taken one, so later writes through Out() go to the new tree and not
// into the test's settings.
std::unique_ptr<MCSettings> BuilderContext::TakeSettings() {
    auto taken = std::move(out_);
    out_ = std::make_unique<MCSettings>();
    return taken;
}

// The test is dereferenced when an error is recorded, so it must not be null then; the error is
// attached before the test is handed over.
MCStatus BuilderContext::Finish(std::unique_ptr<NPARTest> test, WorkerChoice worker, int32_t sortKey) {
    if (HasError()) test->AddMessage(TestMessage(status_, kMessageError, errorParams_));
    if (worker == WorkerChoice::kKeyed) {
        planner_.AddTest(std::move(test), sortKey, status_);
    } else {
        planner_.AddDefaultTest(std::move(test));
    }
    return status_;
}
