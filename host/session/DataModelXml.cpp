/*
 * Builds the data-model XML as a string: a DataModel element, with an optional frequencyWeight
 * attribute, and one Field element for each description. Category and Missing child elements are
 * read through each description's `source` field. DescribeInputModel points every description at a
 * field inside `data`. Such a model is therefore only usable while that data lives and its field
 * vector is not reallocated. Every attribute value is escaped before it is appended.
 */
#include "host/session/DataModelXml.h"

#include "host/input/ValueText.h"
#include "algcore/XmlEscape.h"

namespace {

// ` name="value"` with the value escaped.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    // The leading space separates this attribute from the element name or from the attribute
    // before it.
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscapedXml(out, value);
    out += '"';
}

void AppendCategories(std::string& out, const FieldDescription& field) {
    for (const ResolvedCategory& category : field.source->categories) {
        // These categories are skipped because their values have already become plain missing
        // values.
        if (field.dropUserMissingCategories && category.userMissing) continue;
        out += "    <Category";
        AppendAttribute(out, "value", category.text);
        if (!category.label.empty()) AppendAttribute(out, "label", category.label);
        out += "/>\n";
    }
}

void AppendMissing(std::string& out, const FieldDescription& field) {
    for (const double value : field.source->missingNumbers) {
        out += "    <Missing";
        // Numeric missing values are written through NumberToText; text missing values go out as
        // they are, apart from escaping.
        AppendAttribute(out, "value", NumberToText(value));
        out += "/>\n";
    }
    for (const std::string& text : field.source->missingTexts) {
        out += "    <Missing";
        AppendAttribute(out, "value", text);
        out += "/>\n";
    }
}

void AppendField(std::string& out, const FieldDescription& field) {
    out += "  <Field";
    AppendAttribute(out, "name", field.name);
    if (!field.label.empty()) AppendAttribute(out, "label", field.label);
    AppendAttribute(out, "level", LevelName(field.level));
    AppendAttribute(out, "storage", StorageName(field.storage));
    if (!field.copyOf.empty()) AppendAttribute(out, "copyOf", field.copyOf);
    // Without a source there is nothing to list, so both kinds of child are turned off.
    const bool categories = field.withCategories && field.source != nullptr;
    const bool missing = field.withMissing && field.source != nullptr &&
                         !(field.source->missingNumbers.empty() && field.source->missingTexts.empty());
    // With no children the element closes itself, for example a continuous field without
    // user-missing values becomes a single `<Field .../>` line.
    if (!categories && !missing) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    if (categories) AppendCategories(out, field);
    if (missing) AppendMissing(out, field);
    out += "  </Field>\n";
}

}  // namespace

std::string DataModelXml(const ModelDescription& model) {
    std::string out = "<DataModel";
    // An empty weight name leaves the attribute out.
    if (!model.frequencyWeight.empty()) AppendAttribute(out, "frequencyWeight", model.frequencyWeight);
    out += ">\n";
    for (const FieldDescription& field : model.fields) AppendField(out, field);
    out += "</DataModel>\n";
    return out;
}

ModelDescription DescribeInputModel(const ResolvedData& data) {
    ModelDescription model;
    model.frequencyWeight = data.weightField;
    for (const ResolvedField& field : data.fields) {
        FieldDescription description;
        description.name = field.name;
        description.label = field.label;
        description.level = field.level;
        description.storage = field.storage;
        description.source = &field;
        description.withCategories = field.Categorical();
        // Missing values are always requested, but AppendField still leaves them out when the
        // field has none.
        description.withMissing = true;
        model.fields.push_back(std::move(description));
    }
    return model;
}
