#include "host/input/InputLoading.h"

#include "host/input/CsvReader.h"
#include "host/input/FieldResolver.h"
#include "host/cli/HostError.h"
#include "host/input/ModelFile.h"
#include "host/input/ModelInference.h"
#include "host/input/ParameterChecks.h"
#include "host/input/TextFile.h"
#include "host/input/XmlText.h"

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
        pugi::xml_document doc;
        ParseXml(doc, text, line.params);
        CheckParameterDocument(doc, text, line.params);
        return text;
    }
    try {
        return BuildParameterDocument(line.request);
    } catch (const RequestError& error) {
        throw UsageError(error.what());
    }
}
