/*
 * Builds the host's execution-requirements document as two Operation elements: id 1 for
 * missing-value handling and id 2 for category encoding, each with a Parameters child filled from
 * the analysis fields, the frequency-weight variable and model settings. The missing-value
 * operation is written first. The encoding operation also fills `copies`, mapping each ordinal
 * numeric categorical field other than the group field to a fresh name for an unencoded second
 * copy. `copies` is cleared before it is filled, so it holds only the latest call's entries.
 */
#include "ExecutionRequirements.h"

#include <vector>

#include "hostsvc/NameTables.h"

namespace {

// The same code as an unknown field in CollectAnalysisFields.
constexpr int32_t kUnknownField = 220011;

// Returns the new Parameters element, not the operation. Input and dependency ids are always
// written empty.
hostsvc::XMLElement AddOperation(hostsvc::XMLElement root, int64_t id, const char* component,
                                 const char* module) {
    auto operation = root.addElement(XMLElements::Operation);
    operation.addAttribute(XMLAttributes::Id, id);
    operation.addAttribute(XMLAttributes::ComponentId, component);
    operation.addAttribute(XMLAttributes::ModuleId, module);
    operation.addAttribute(XMLAttributes::InputIds, "");
    operation.addAttribute(XMLAttributes::DependencyIds, "");
    return operation.addElement(XMLElements::Parameters);
}

// Returns the value element of the requested kind, nested inside a new Parameter.
hostsvc::XMLElement AddParameter(hostsvc::XMLElement parameters, const char* name, const char* valueKind) {
    auto parameter = parameters.addElement(XMLElements::Parameter);
    parameter.addAttribute(XMLAttributes::Name, name);
    return parameter.addElement(valueKind);
}

void AddValueList(hostsvc::XMLElement parameters, const char* name, const std::vector<std::string>& fields) {
    auto list = AddParameter(parameters, name, XMLElements::ListValue);
    for (const auto& field : fields) list.addElement(XMLElements::Value).addAttribute(XMLAttributes::Value, field);
}

void AddPair(hostsvc::XMLElement structured, const char* name, const std::string& value) {
    auto attribute = structured.addElement(XMLElements::Attribute);
    attribute.addAttribute(XMLAttributes::Name, name);
    attribute.addAttribute(XMLAttributes::Value, value);
}

std::string TextSetting(const MCSettings& model, const char* key) {
    std::string value;
    model.GetSettingValByName(key, value);
    return value;
}

std::string WeightName(const MCVarList& vars) {
    const IMCVariable* weight = vars.GetFreqWeightVariable();
    return weight != nullptr ? weight->GetName() : std::string();
}

// Analysis fields are included only under listwise deletion, but the weight and case-id fields are
// appended whenever present. For example, names {A,B}, weight W, no case id and listwise off give
// {W}.
std::vector<std::string> ListwiseFields(const AnalysisFields& fields, const std::string& weight,
                                        bool listwise) {
    std::vector<std::string> names;
    if (listwise) names = fields.names;
    if (!weight.empty()) names.push_back(weight);
    if (!fields.caseIdField.empty()) names.push_back(fields.caseIdField);
    return names;
}

void AddMissingValueOperation(hostsvc::XMLElement root, const AnalysisFields& fields,
                              const MCVarList& vars, const MCSettings& model) {
    auto parameters = AddOperation(root, 1, XMLEntities::MissingID, XMLEntities::MissingModuleID);
    // Only the exact setting "exclude" adds the list, which then also includes the case-id field.
    if (TextSetting(model, "userMissing") == "exclude") {
        std::vector<std::string> names = fields.names;
        if (!fields.caseIdField.empty()) names.push_back(fields.caseIdField);
        AddValueList(parameters, XMLEntities::ExcludeUMissField, names);
    }
    std::string weight = WeightName(vars);
    if (!weight.empty()) {
        auto structured = AddParameter(parameters, XMLEntities::WeightFeild, XMLElements::StructuredValue);
        AddPair(structured, XMLEntities::Field_Name, weight);
        AddPair(structured, XMLEntities::FreqWeightAdj, XMLEntities::Round);
    }
    auto listwise = ListwiseFields(fields, weight, TextSetting(model, "missingTreatment") == "listwise");
    // The listwise parameter is left out when no field qualifies.
    if (!listwise.empty()) AddValueList(parameters, XMLEntities::ListwiseDelete, listwise);
}

hostsvc::XMLElement AddRequiredField(hostsvc::XMLElement list, const std::string& field, const char* encoding) {
    auto structured = list.addElement(XMLElements::StructuredValue);
    AddPair(structured, XMLEntities::Field_Name, field);
    AddPair(structured, XMLEntities::CatEncode, encoding);
    return structured;
}

// A non-categorical variable gets None, an ordinal categorical one Ordinal, and any other
// categorical one Nominal.
const char* EncodingOf(const IMCVariable& variable) {
    const auto* categorical = dynamic_cast<const MCCatVar*>(&variable);
    if (categorical == nullptr) return XMLEntities::None;
    return categorical->GetOrdinalFlag() ? XMLEntities::Ordinal : XMLEntities::Nominal;
}

// A copy is needed only for a categorical variable that is ordinal, of numeric-categorical kind,
// and not the group field.
bool NeedsUnencodedCopy(const IMCVariable& variable, const std::string& groupField) {
    const auto* categorical = dynamic_cast<const MCCatVar*>(&variable);
    return categorical != nullptr && categorical->GetOrdinalFlag() &&
           variable.GetKind() == kKindNumericCategorical && variable.GetName() != groupField;
}

MCStatus AddEncodingOperation(hostsvc::XMLElement root, const AnalysisFields& fields,
                              const MCVarList& vars, std::map<std::string, std::string>& copies) {
    copies.clear();
    auto parameters = AddOperation(root, 2, XMLEntities::EncodingID, XMLEntities::EncodingModuleID);
    auto list = AddParameter(parameters, XMLEntities::RequiredFields, XMLElements::ListValue);
    for (const auto& name : fields.names) {
        const IMCVariable* variable = vars.GetVariable(name);
        // Returns at the first unknown field, leaving the list and `copies` partly filled.
        if (variable == nullptr) return MCStatus::Error(kUnknownField);
        AddRequiredField(list, name, EncodingOf(*variable));
        if (!NeedsUnencodedCopy(*variable, fields.groupField)) continue;
        std::string copy = UnencodedCopyName(name, vars);
        // The same field is listed a second time with no encoding, plus a Rename pair that gives
        // the copy its name.
        AddPair(AddRequiredField(list, name, XMLEntities::None), XMLEntities::Rename, copy);
        copies[name] = copy;
    }
    std::string weight = WeightName(vars);
    if (!weight.empty()) AddRequiredField(list, weight, XMLEntities::None);
    if (!fields.caseIdField.empty()) AddRequiredField(list, fields.caseIdField, XMLEntities::None);
    return MCStatus();
}

}  // namespace

std::string UnencodedCopyName(const std::string& field, const MCVarList& vars) {
    // Prefixes "$_" and keeps adding "$" until no host variable has the name; for example, "age"
    // becomes "$$_age" when "$_age" already exists.
    std::string copy = "$_" + field;
    while (vars.FindVariable(copy) >= 0) copy = "$" + copy;
    return copy;
}

MCStatus AddExecutionRequirements(hostsvc::XMLElement root, const AnalysisFields& fields,
                                  const MCVarList& vars, const MCSettings& model,
                                  std::map<std::string, std::string>& copies) {
    // The missing-value operation always comes before the encoding operation; only the encoding
    // step can fail.
    AddMissingValueOperation(root, fields, vars, model);
    return AddEncodingOperation(root, fields, vars, copies);
}
