/*
 * Builds host-side hints for library errors, naming the option, file or field to blame.
 * FailureHints looks through the messages for error entries carrying a handful of known codes. For
 * each one found it adds hints built from the command line and the resolved data file: unknown
 * field names are checked column by column, and an empty analysis is explained from the counts of
 * records dropped.
 */
#include "host/present/FailureHints.h"

#include <algorithm>

#include "host/cli/FieldOverrides.h"
#include "host/cli/HostError.h"

namespace {

// Library message codes that this file explains; each is matched only on error-type messages.
constexpr int kWeightIsAnalysisField = 220008;
constexpr int kNoGroupField = 220009;
constexpr int kNoAnalysisField = 220010;
constexpr int kUnknownField = 220011;
constexpr int kNoRecordRead = 240037;

std::string Columns(const ResolvedData& data) { return ListNames(data.columnNames); }

void AddUnknown(std::vector<std::string>& hints, const std::vector<std::string>& names, const char* option, const ResolvedData& data) {
    for (const std::string& name : names) {
        // One hint for each name the data file does not have; names that resolve add nothing.
        if (data.Find(name) == nullptr) {
            hints.push_back(std::string(option) + " names " + Quoted(name) + ", which is not a column of " + data.fileName + " (columns: " + Columns(data) + ")");
        }
    }
}

std::vector<std::string> UnknownFieldHints(const CommandLine& line, const ResolvedData& data) {
    std::vector<std::string> hints;
    // With a parameter file the field names come from that file, not from options, so a single
    // general hint names the file.
    if (!line.params.empty()) {
        hints.push_back("a field named in " + line.params + " is not a column of " + data.fileName + " (columns: " + Columns(data) + ")");
        return hints;
    }
    AddUnknown(hints, line.request.oneSample, "--one-sample", data);
    AddUnknown(hints, line.request.related, "--related", data);
    AddUnknown(hints, line.request.independent, "--independent", data);
    // Group and case-id are single optional names; an empty one is not checked.
    if (!line.request.group.empty()) AddUnknown(hints, {line.request.group}, "--group", data);
    if (!line.request.caseId.empty()) AddUnknown(hints, {line.request.caseId}, "--case-id", data);
    return hints;
}

bool Has(const std::vector<HostMessage>& messages, int code) {
    // Warnings with the same code are ignored; only errors trigger hints.
    return std::any_of(messages.begin(), messages.end(), [&](const HostMessage& m) { return m.type == kMessageError && m.code == code; });
}

std::string Count(double n, const char* what) {
    // Counts are truncated toward zero, so 2.0 reads "2".
    const auto whole = static_cast<long long>(n);
    return std::to_string(whole) + " " + what;
}

std::string NoRecordHint(const ResolvedData& data, const CFRecordCounts& delivered) {
    // A header-only file gets its own hint, since no record could have been dropped.
    if (data.RowCount() == 0) return data.fileName + " holds no records, only its header";
    return "none of the " + std::to_string(data.RowCount()) + " records of " + data.fileName + " was left to analyse: " +
           Count(delivered.droppedCount, "had a missing value in a field the analysis needs") + ", " +
           Count(delivered.badWeightCount, "had a missing weight or one below 0.5");
}

}  // namespace

std::vector<std::string> FailureHints(const std::vector<HostMessage>& messages, const CommandLine& line, const ResolvedData& data,
                                      const CFRecordCounts* delivered) {
    std::vector<std::string> hints;
    // Assignment rather than append: this runs first, while hints is still empty, so moving it
    // later would discard earlier hints.
    if (Has(messages, kUnknownField)) hints = UnknownFieldHints(line, data);
    // The option advice only fits a command line without a parameter file.
    if (Has(messages, kNoAnalysisField) && line.params.empty()) {
        hints.push_back("say what to analyse: --one-sample FIELDS, --related FIELDS, or --independent FIELDS --group FIELD");
    }
    if (Has(messages, kNoGroupField) && line.params.empty()) hints.push_back("--independent needs --group FIELD naming the grouping field");
    if (Has(messages, kWeightIsAnalysisField)) {
        hints.push_back("the frequency weight " + Quoted(data.weightField) + " cannot also be analysed; drop it from the analysis or from --weight/the model file");
    }
    // Explained only when record counts exist (after preparation) and no record was delivered at
    // all.
    if (Has(messages, kNoRecordRead) && delivered != nullptr && delivered->unweightedCount == 0) hints.push_back(NoRecordHint(data, *delivered));
    return hints;
}
