/*
 * Builds the column choice before the data file is read: the names of the columns that may be
 * needed, whether every column is wanted, and which columns to keep as text. With a parameter
 * document, every attribute value and text in it is a candidate name; otherwise the command line's
 * analysis, group and case-id fields are used. Weight and level overrides and the model file's
 * fields are added in both cases.
 */
#include "host/input/ColumnChoice.h"

#include <pugixml.hpp>

#include "host/input/DataModel.h"
#include "host/input/TextFile.h"

namespace {

// Each text is added both as it stands and trimmed of spaces, tabs, CR and LF, so "  score\n"
// gives "  score\n" and "score"; an all-blank text is added only as it stands.
void AddTexts(const pugi::xml_node& node, std::vector<std::string>& names) {
    for (const pugi::xml_attribute& attribute : node.attributes()) names.emplace_back(attribute.value());
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            const std::string text = child.value();
            names.push_back(text);
            const std::size_t first = text.find_first_not_of(" \t\r\n");
            const std::size_t last = text.find_last_not_of(" \t\r\n");
            if (first != std::string::npos) names.push_back(text.substr(first, last - first + 1));
        }
        AddTexts(child, names);
    }
}

// Every text and attribute value of the parameter document; nothing when it cannot be read (that error comes later).
bool AddParameterNames(const std::string& path, std::vector<std::string>& names) {
    // On a read or parse failure nothing is added, and false makes ChooseColumns take every
    // column.
    pugi::xml_document doc;
    try {
        const std::string text = ReadTextFile(path, "parameter document");
        if (!doc.load_buffer(text.data(), text.size())) return false;
    } catch (const InputError&) {
        return false;
    }
    AddTexts(doc, names);
    return true;
}

// The fields the model file describes are read (so its declarations are checked against the
// data as before); those stored as text, dates or times are read as texts.
void AddModelNeeds(const std::string& modelText, CsvColumnChoice& choice) {
    pugi::xml_document doc;
    // An empty or unparsable model text adds nothing.
    if (modelText.empty() || !doc.load_buffer(modelText.data(), modelText.size())) return;
    const pugi::xml_node root = doc.document_element();
    // The root's frequencyWeight attribute names a weight column, which must also be read.
    if (const pugi::xml_attribute weight = root.attribute("frequencyWeight")) choice.names.emplace_back(weight.value());
    for (const pugi::xml_node& field : root.children("Field")) {
        choice.names.emplace_back(field.attribute("name").value());
        const auto storage = StorageFromName(field.attribute("storage").value());
        // Only a storage that StorageFromName knows and that is neither Integer nor Real marks the
        // column as text; an unknown storage name marks none.
        if (storage && *storage != Storage::Integer && *storage != Storage::Real) choice.texts.emplace_back(field.attribute("name").value());
    }
}

}  // namespace

CsvColumnChoice ChooseColumns(const CommandLine& line, const std::string& modelText) {
    CsvColumnChoice choice;
    const AnalysisRequest& request = line.request;
    if (!line.params.empty()) {
        choice.all = !AddParameterNames(line.params, choice.names);
    } else {
        for (const auto* list : {&request.oneSample, &request.related, &request.independent}) choice.names.insert(choice.names.end(), list->begin(), list->end());
        // `all` is decided from the analysis lists alone, before the group and case-id fields are
        // added, so those two never narrow the choice by themselves.
        choice.all = choice.names.empty();
        for (const std::string* name : {&request.group, &request.caseId}) {
            if (!name->empty()) choice.names.push_back(*name);
        }
    }
    const FieldOverrides& overrides = line.overrides;
    // The override names are added with or without a parameter document, even when every column is
    // already chosen.
    if (!overrides.weight.empty()) choice.names.push_back(overrides.weight);
    for (const auto* list : {&overrides.ordinal, &overrides.nominal, &overrides.continuous}) choice.names.insert(choice.names.end(), list->begin(), list->end());
    AddModelNeeds(modelText, choice);
    return choice;
}
