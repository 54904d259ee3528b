/*
 * Loads the CSV input and produces the parameter text for a run. LoadData reads and profiles the
 * table, infers a model, then applies the model file and the command-line overrides last. It
 * prints inference notes unless notes is null, and resolves the fields.
 */
#include "host/InputLoading.h"

#include "host/CsvReader.h"
#include "host/FieldResolver.h"
#include "host/HostError.h"
#include "host/ModelFile.h"
#include "host/ModelInference.h"
#include "host/TextFile.h"
#include "host/XmlText.h"

ResolvedData LoadData(const CommandLine& line, std::ostream* notes) {
    const CsvTable table = ReadCsvFile(line.data);
    std::vector<ColumnProfile> profiles = ProfileColumns(table);
    DataModel model = InferModel(table, profiles);
    if (!line.model.empty()) ApplyModelFile(model, line.model);
    ApplyFieldOverrides(model, line.overrides, line.data);
    if (notes != nullptr) {
        for (const std::string& note : InferenceNotes(table, profiles, model)) *notes << "npar: note: " << note << '\n';
    }
    return ResolveFields(table, profiles, model);
}

std::string ParameterText(const CommandLine& line) {
    if (!line.params.empty()) {
        std::string text = ReadTextFile(line.params, "parameter document");
        // The file is parsed only to reject malformed XML early; the text returned is the original
        // one.
        pugi::xml_document doc;
        ParseXml(doc, text, line.params);
        return text;
    }
    try {
        return BuildParameterDocument(line.request);
    } catch (const RequestError& error) {
        throw UsageError(error.what());
    }
}
