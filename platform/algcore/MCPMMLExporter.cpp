/*
 * Builds a DataDictionary element for chosen variables of a variable list. ExportDataModel walks
 * the indices, MakeDataField turns each variable found into a DataField from its name, label,
 * OpType and DataType, and AddValues adds one Value per category for categorical variables. Fields
 * are gathered first so the count can be set on the dictionary before the children are attached.
 */
#include "MCPMMLExporter.h"

#include "MCVarList.h"
#include "NumberText.h"

namespace {

// A variable that is not an MCCatVar is continuous; categorical ones split on their ordinal flag.
const char* OpType(const IMCVariable& variable) {
    const auto* categorical = dynamic_cast<const MCCatVar*>(&variable);
    if (categorical == nullptr) return "continuous";
    return categorical->GetOrdinalFlag() ? "ordinal" : "categorical";
}

const char* DataType(const IMCVariable& variable) {
    switch (variable.GetStorage()) {
        case kStorageInteger: return "integer";
        case kStorageString: return "string";
        case kStorageDate: return "dateDaysSince[1970]";
        case kStorageTime: return "timeSeconds";
        case kStorageTimestamp: return "dateTimeSecondsSince[1970]";
        // Other storages fall back on the kind: a string categorical variable stays "string" and
        // every other one becomes "double".
        default: return variable.GetKind() == kKindStringCategorical ? "string" : "double";
    }
}

std::string CategoryValue(const MCCatVar& variable, const MCCategory& category) {
    // A numeric category that has text is written by its text; only one without text falls back on
    // its numeric value.
    if (variable.IsStringValued() || !category.text.empty()) return category.text;
    return ReplaceSep(category.numericValue);
}

void AddValues(XMLElement& field, const MCCatVar& variable) {
    for (const auto& category : variable.GetCategories()) {
        XMLElement* value = field.AddChild("Value");
        value->AddAttribute("value", CategoryValue(variable, category));
        if (!category.label.empty()) value->AddAttribute("displayValue", category.label);
    }
}

std::unique_ptr<XMLElement> MakeDataField(const IMCVariable& variable) {
    auto field = XMLElement::Create("DataField");
    field->AddAttribute("name", variable.GetName());
    if (!variable.GetLabel().empty()) field->AddAttribute("displayName", variable.GetLabel());
    field->AddAttribute("optype", OpType(variable));
    field->AddAttribute("dataType", DataType(variable));
    if (const auto* categorical = dynamic_cast<const MCCatVar*>(&variable)) AddValues(*field, *categorical);
    return field;
}

}  // namespace

std::unique_ptr<XMLElement> MCPMMLExporter::ExportDataModel(const MCVarList& varList,
                                                            const std::vector<int32_t>& indices) {
    auto dictionary = XMLElement::Create("DataDictionary");
    std::vector<std::unique_ptr<XMLElement>> fields;
    // Example: indices {0, 5, 2} on a three-variable list skip 5 and give numberOfFields 2, with
    // fields 0 then 2; a repeated index gives a repeated field.
    for (int32_t index : indices) {
        if (const IMCVariable* variable = varList.GetVarAt(index)) fields.push_back(MakeDataField(*variable));
    }
    dictionary->AddAttribute("numberOfFields", static_cast<int64_t>(fields.size()));
    for (auto& field : fields) dictionary->AddChild(std::move(field));
    return dictionary;
}
