/*
 * Streams the DataDictionary element through the XML writer. WriteDataDictionary opens the
 * dictionary, then opens one DataField per variable with its name, label and type attributes.
 * WriteCategories writes a Value element for each category of a categorical variable, and each
 * element is closed in turn. String category values are escaped with EscapeCategoryText; numeric
 * ones are written as text.
 */
#include "output/DataDictionary.h"

#include "algcore/NumberText.h"

namespace {

const char* OpType(int32_t kind) {
    // Only the two categorical kinds are written as categorical; every other kind, date and time
    // ones included, is written as continuous.
    return kind == kKindNumericCategorical || kind == kKindStringCategorical ? "categorical" : "continuous";
}

const char* DataType(const IMCVariable& variable) {
    // Storage is checked before kind, so a date, time or timestamp field gets its temporal type
    // whatever its kind.
    switch (variable.GetStorage()) {
        case kStorageDate: return "dateDaysSince[1970]";
        case kStorageTime: return "timeSeconds";
        case kStorageTimestamp: return "dateTimeSecondsSince[1970]";
        default: return variable.GetKind() == kKindStringCategorical ? "string" : "double";
    }
}

std::string ValueText(const MCCatVar& variable, const MCCategory& category) {
    if (variable.IsStringValued()) return EscapeCategoryText(category.text);
    // A numeric category without text is written from its numeric value through ReplaceSep;
    // otherwise its own text is used, unescaped.
    return category.text.empty() ? ReplaceSep(category.numericValue) : category.text;
}

// One category at a time: a field's categories are never held as elements all at once.
void WriteCategories(XMLStreamWriter& xml, const MCCatVar& variable) {
    for (int32_t index = 0; index < variable.GetCategoryCount(); ++index) {
        const MCCategory& category = variable.GetCategory(index);
        XMLElement value("Value");
        value.AddAttribute("index", index);
        value.AddAttribute("value", ValueText(variable, category));
        if (!category.label.empty()) value.AddAttribute("displayValue", category.label);
        value.AddAttribute("property", "valid");
        xml.Write(value);
    }
}

}  // namespace

std::string EscapeCategoryText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        // A backslash goes before each ";" and "\": for example, a;b becomes a\;b, and a lone
        // backslash becomes two.
        if (c == ';' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

void WriteDataDictionary(XMLStreamWriter& xml, const MCVarList& varList) {
    XMLElement dictionary("DataDictionary");
    dictionary.AddAttribute("numberOfFields", varList.Size());
    xml.Open(dictionary);
    for (int32_t index = 0; index < varList.Size(); ++index) {
        const IMCVariable& variable = *varList.GetVarAt(index);
        XMLElement field("DataField");
        field.AddAttribute("index", index);
        field.AddAttribute("name", variable.GetName());
        if (!variable.GetLabel().empty()) field.AddAttribute("displayName", variable.GetLabel());
        field.AddAttribute("optype", OpType(variable.GetKind()));
        field.AddAttribute("dataType", DataType(variable));
        xml.Open(field);
        // Only variables that are MCCatVar get Value children; any other variable gets an empty
        // DataField.
        if (const auto* categorical = dynamic_cast<const MCCatVar*>(&variable)) WriteCategories(xml, *categorical);
        xml.Close();
    }
    xml.Close();
}
