// The steps every builder shares: the test's settings tree with the planner's global values,
// field look-ups with their error codes, the first error and its parameters, and the hand-over
// of the finished test to a worker.
//
// Typical builder:
//   BuilderContext ctx(planner, entry);
//   ctx.AddSigLevel(); ctx.AddWeightIndex();
//   int32_t field = ctx.ResolveField("variableName", 220203, 220203);
//   if (!ctx.HasError()) ctx.CheckKind(field, {1}, 220204);
//   ... options into ctx.Out() ...
//   ctx.RequestOriginStatistics();
//   auto test = std::make_unique<NPARSomething>(ctx.TakeSettings());
//   if (!ctx.HasError()) planner.RequestFieldStatistics(field);
//   return ctx.Finish(std::move(test), WorkerChoice::kDefault, field);
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"
#include "stattests/NPARTest.h"

class NPARPlanner;
class IMCVariable;

enum class WorkerChoice {
    kDefault,  // reads the host's records in their own order
    kKeyed,    // reads the stored records sorted by the sort key
};

class BuilderContext {
public:
    BuilderContext(NPARPlanner& planner, const MCSettings& entry);

    NPARPlanner& Planner() { return planner_; }
    const MCSettings& Entry() const { return entry_; }
    // The test's own settings tree under construction.
    MCSettings& Out() { return *out_; }

    void AddSigLevel();
    void AddConfidenceLevel();
    void AddKsSimCILevel();
    // "weightVariableIndex", only when the run is weighted.
    void AddWeightIndex();

    // Looks up the field named by the string key `nameKey`. Absent key: error `missingCode`
    // without parameters; unknown name: error `notFoundCode` with the name. -1 on failure (and
    // whenever an earlier error was recorded).
    int32_t ResolveField(const std::string& nameKey, int32_t missingCode, int32_t notFoundCode);
    // As ResolveField for a key holding a list of names (a single name reads as a list of one).
    std::vector<int32_t> ResolveFields(const std::string& nameKey, int32_t missingCode,
                                       int32_t notFoundCode);

    // The variable's kind code, 0 for an index outside the list.
    int32_t KindOf(int32_t field) const;
    const IMCVariable* VariableAt(int32_t field) const;
    // Error `code` with the field's position (decimal) as parameter unless the kind is listed.
    bool CheckKind(int32_t field, std::initializer_list<int32_t> kinds, int32_t code);

    // The test field named by "variableName", of one of the `kinds`, with its position written
    // as "variableIndex". Errors as ResolveField and CheckKind; -1 when the name is unusable.
    int32_t ResolveTestField(int32_t missingCode, int32_t notFoundCode,
                             std::initializer_list<int32_t> kinds, int32_t kindCode);

    // Records an error; only the first one is kept (with its parameters).
    void Fail(int32_t code, std::vector<std::string> params = {});
    bool HasError() const { return status_.IsError(); }
    MCStatus GetStatus() const { return status_; }
    const std::vector<std::string>& GetErrorParams() const { return errorParams_; }

    // Asks category counts (statistic 8) of every "originVariableName" field in the list.
    void RequestOriginStatistics();

    std::unique_ptr<MCSettings> TakeSettings();

    // Attaches the recorded error to the test (unless it holds an equal message) and hands the
    // test to its worker. Returns the builder's status.
    MCStatus Finish(std::unique_ptr<NPARTest> test, WorkerChoice worker, int32_t sortKey);

private:
    NPARPlanner& planner_;
    const MCSettings& entry_;
    std::unique_ptr<MCSettings> out_;
    MCStatus status_;
    std::vector<std::string> errorParams_;
};
