/*
 * Turns error codes in the library's messages into host hints that name the option, file or column
 * at fault. Only error-type messages with one of four codes count, and each code present adds its
 * hints in a fixed order: unknown fields, no analysis field, no group field, weight analysed. When
 * a parameter file was given, the unknown-field hint points at that file as a whole, and the
 * analysis and group hints are left out.
 */
#include "host/FailureHints.h"

#include <algorithm>

#include "host/FieldOverrides.h"
#include "host/HostError.h"

namespace {

constexpr int kWeightIsAnalysisField = 220008;
constexpr int kNoGroupField = 220009;
constexpr int kNoAnalysisField = 220010;
constexpr int kUnknownField = 220011;

std::string Columns(const ResolvedData& data) {
    std::vector<std::string> names;
    for (const ResolvedField& field : data.fields) names.push_back(field.name);
    return ListNames(names);
}

// Adds one hint for each name that data.Find does not match, so a name listed twice gives two
// hints, each repeating the full column list.
void AddUnknown(std::vector<std::string>& hints, const std::vector<std::string>& names, const char* option, const ResolvedData& data) {
    for (const std::string& name : names) {
        if (data.Find(name) == nullptr) {
            hints.push_back(std::string(option) + " names " + Quoted(name) + ", which is not a column of " + data.fileName + " (columns: " + Columns(data) + ")");
        }
    }
}

// With a parameter file, one hint blames the file without checking any names. Otherwise each
// option's names are looked up, and group and case id are checked only when given, so an empty
// option adds nothing.
std::vector<std::string> UnknownFieldHints(const CommandLine& line, const ResolvedData& data) {
    std::vector<std::string> hints;
    if (!line.params.empty()) {
        hints.push_back("a field named in " + line.params + " is not a column of " + data.fileName + " (columns: " + Columns(data) + ")");
        return hints;
    }
    AddUnknown(hints, line.request.oneSample, "--one-sample", data);
    AddUnknown(hints, line.request.related, "--related", data);
    AddUnknown(hints, line.request.independent, "--independent", data);
    if (!line.request.group.empty()) AddUnknown(hints, {line.request.group}, "--group", data);
    if (!line.request.caseId.empty()) AddUnknown(hints, {line.request.caseId}, "--case-id", data);
    return hints;
}

// Only messages of kMessageError type match, so a warning carrying the same code adds no hint.
bool Has(const std::vector<HostMessage>& messages, int code) {
    return std::any_of(messages.begin(), messages.end(), [&](const HostMessage& m) { return m.type == kMessageError && m.code == code; });
}

}  // namespace

std::vector<std::string> FailureHints(const std::vector<HostMessage>& messages, const CommandLine& line, const ResolvedData& data) {
    std::vector<std::string> hints;
    // Assigns rather than appends, so this must stay the first step or it would discard earlier
    // hints.
    if (Has(messages, kUnknownField)) hints = UnknownFieldHints(line, data);
    if (Has(messages, kNoAnalysisField) && line.params.empty()) {
        hints.push_back("say what to analyse: --one-sample FIELDS, --related FIELDS, or --independent FIELDS --group FIELD");
    }
    if (Has(messages, kNoGroupField) && line.params.empty()) hints.push_back("--independent needs --group FIELD naming the grouping field");
    // The hint quotes data.weightField, so it relies on ResolveFields having copied the model's
    // weight field into the data.
    if (Has(messages, kWeightIsAnalysisField)) {
        hints.push_back("the frequency weight " + Quoted(data.weightField) + " cannot also be analysed; drop it from the analysis or from --weight/the model file");
    }
    return hints;
}
