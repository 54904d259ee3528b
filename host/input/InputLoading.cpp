/*
 * Gathers the host's input: the CSV data with its model, and the parameter document. LoadData runs
 * fixed steps: read the model text, choose columns, read and profile the CSV, infer a model, then
 * apply the model file, default levels and command-line overrides. It then resolves the field
 * values. ParameterText either checks a given parameter file or builds one from the shortcuts
 * after checking their field names.
 */
#include "host/input/InputLoading.h"

#include <unistd.h>

#include "host/input/ColumnChoice.h"
#include "host/input/CsvReader.h"
#include "host/input/FieldResolver.h"
#include "host/cli/HostError.h"
#include "host/input/ModelFile.h"
#include "host/input/LevelRules.h"
#include "host/input/ModelInference.h"
#include "host/input/ParameterChecks.h"
#include "host/input/ParameterCheck.h"
#include "host/input/TextFile.h"
#include "host/input/XmlText.h"

namespace {

void CheckRequestFields(const AnalysisRequest& request, const ResolvedData& data) {
    // Group and case id are wrapped in one-element lists so every option is checked the same way.
    const std::pair<const char*, std::vector<std::string>> named[] = {
        {"--one-sample", request.oneSample}, {"--related", request.related}, {"--independent", request.independent},
        {"--group", {request.group}}, {"--case-id", {request.caseId}}};
    for (const auto& [option, fields] : named) {
        for (const std::string& field : fields) {
            // Empty names are skipped, so an unset group or case id passes; the first unknown
            // field stops with its option named.
            if (!field.empty() && data.Find(field) == nullptr) throw InputError(std::string(option) + ": " + NotAColumn(field, data.fileName, data.columnNames));
        }
    }
}

CsvTable ReadData(const CommandLine& line, const CsvColumnChoice& choice) {
    if (line.data == "-") return ReadCsvStream(STDIN_FILENO, kStandardInputName, line.csv, choice);
    return ReadCsvFile(line.data, line.csv, choice);
}

// The fields the command line names for analysis (empty with --params: every column counts).
std::vector<std::string> AnalysedFields(const AnalysisRequest& request) {
    // Group and case-id fields are not included.
    std::vector<std::string> fields = request.oneSample;
    fields.insert(fields.end(), request.related.begin(), request.related.end());
    fields.insert(fields.end(), request.independent.begin(), request.independent.end());
    return fields;
}

}  // namespace

ResolvedData LoadData(const CommandLine& line, std::ostream* notes, const std::function<bool()>& cancelled) {
    // The model file says which columns are weights or texts before the data are read; its errors come after the data's.
    std::string modelText;
    std::string modelProblem;
    // A read failure is kept rather than thrown, so data-file errors are reported before
    // model-file errors.
    if (!line.model.empty()) {
        try {
            modelText = ReadTextFile(line.model, "model file");
        } catch (const InputError& error) {
            modelProblem = error.what();
        }
    }
    // Needs the model text, because column choice depends on which fields are weights or texts.
    CsvColumnChoice choice = ChooseColumns(line, modelText);
    choice.cancelled = cancelled;
    CsvTable table = ReadData(line, choice);
    const std::vector<ColumnProfile> profiles = ProfileColumns(table);
    DataModel model = InferModel(table, profiles);
    if (!modelProblem.empty()) throw InputError(modelProblem);
    // The model file overrides what inference found, then default levels and command-line
    // overrides are applied on top. LevelChosen looks at the override lists, so a field named
    // there keeps its level.
    if (!line.model.empty()) ApplyModelText(model, modelText, line.model);
    ApplyDefaultLevels(model, profiles, line.overrides);
    ApplyFieldOverrides(model, line.overrides, table.fileName);
    if (notes != nullptr) {
        // Notes are written only when a stream is given; both note lists use the profiles and the
        // final model.
        for (const std::string& note : InferenceNotes(table, profiles, model)) *notes << "npar: note: " << note << '\n';
        for (const std::string& note : LevelNotes(model, profiles, line.overrides, AnalysedFields(line.request))) *notes << "npar: note: " << note << '\n';
    }
    return ResolveFields(table, profiles, model);
}

std::string ParameterText(const CommandLine& line, const ResolvedData& data) {
    if (!line.params.empty()) {
        std::string text = ReadTextFile(line.params, "parameter document");
        pugi::xml_document doc;
        ParseXml(doc, text, line.params);
        // The document is checked twice: first on its own, then against the loaded fields.
        CheckParameterDocument(doc, text, line.params);
        CheckParameterDocument(doc, text, line.params, data);
        return text;
    }
    CheckRequestFields(line.request, data);
    try {
        return BuildParameterDocument(line.request);
    } catch (const RequestError& error) {
        // Reported as a usage error, because the request came from command-line options.
        throw UsageError(error.what());
    }
}
