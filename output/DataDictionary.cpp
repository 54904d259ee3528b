#include "output/DataDictionary.h"

#include "algcore/NumberText.h"

namespace {

const char* OpType(int32_t kind) {
    return kind == kKindNumericCategorical || kind == kKindStringCategorical ? "categorical" : "continuous";
}

const char* DataType(const IMCVariable& variable) {
    switch (variable.GetStorage()) {
        case kStorageDate: return "dateDaysSince[1970]";
        case kStorageTime: return "timeSeconds";
        case kStorageTimestamp: return "dateTimeSecondsSince[1970]";
        default: return variable.GetKind() == kKindStringCategorical ? "string" : "double";
    }
}

std::string ValueText(const MCCatVar& variable, const MCCategory& category) {
    if (variable.IsStringValued()) return EscapeCategoryText(category.text);
    return category.text.empty() ? ReplaceSep(category.numericValue) : category.text;
}

void AddCategories(XMLElement& field, const MCCatVar& variable) {
    for (int32_t index = 0; index < variable.GetCategoryCount(); ++index) {
        const MCCategory& category = variable.GetCategory(index);
        XMLElement* value = field.AddChild("Value");
        value->AddAttribute("index", index);
        value->AddAttribute("value", ValueText(variable, category));
        if (!category.label.empty()) value->AddAttribute("displayValue", category.label);
        value->AddAttribute("property", "valid");
    }
}

}  // namespace

std::string EscapeCategoryText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == ';' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::unique_ptr<XMLElement> CreateDataDictionary(const MCVarList& varList) {
    auto dictionary = XMLElement::Create("DataDictionary");
    dictionary->AddAttribute("numberOfFields", varList.Size());
    for (int32_t index = 0; index < varList.Size(); ++index) {
        const IMCVariable& variable = *varList.GetVarAt(index);
        XMLElement* field = dictionary->AddChild("DataField");
        field->AddAttribute("index", index);
        field->AddAttribute("name", variable.GetName());
        if (!variable.GetLabel().empty()) field->AddAttribute("displayName", variable.GetLabel());
        field->AddAttribute("optype", OpType(variable.GetKind()));
        field->AddAttribute("dataType", DataType(variable));
        if (const auto* categorical = dynamic_cast<const MCCatVar*>(&variable)) AddCategories(*field, *categorical);
    }
    return dictionary;
}
