// Vocabulary of the execution-requirements document that a component publishes and the host
// applies. Both sides use these tables, so the words appear nowhere else.
#pragma once

namespace XMLElements {
// String constants in three namespaces: the element names and attribute names of the
// execution-requirements document, then the operation ids, module ids and parameter words of its
// missing-values and encoding operations. Both the component and the host take the words from
// here, so a change to any value changes the document format on both sides at once. Each value is
// a pointer to a string literal, usable in constant expressions.
inline constexpr const char* Execution = "ExecutionRequirements";
inline constexpr const char* Operation = "Operation";
inline constexpr const char* Parameters = "Parameters";
inline constexpr const char* Parameter = "Parameter";
inline constexpr const char* ListValue = "ListValue";
inline constexpr const char* Value = "Value";
inline constexpr const char* StructuredValue = "StructuredValue";
inline constexpr const char* Attribute = "Attribute";
}  // namespace XMLElements

namespace XMLAttributes {
inline constexpr const char* Id = "id";
inline constexpr const char* ComponentId = "componentId";
inline constexpr const char* ModuleId = "moduleId";
inline constexpr const char* InputIds = "inputIds";
inline constexpr const char* DependencyIds = "dependencyIds";
inline constexpr const char* Name = "name";
inline constexpr const char* Value = "value";
}  // namespace XMLAttributes

namespace XMLEntities {
// Operation 1: missing values.
inline constexpr const char* MissingID = "missingValues";
// The module id of the missing-values operation; its operation id, MissingID, is declared just
// above.
inline constexpr const char* MissingModuleID = "npar.missingValues";
inline constexpr const char* ExcludeUMissField = "excludeUserMissing";
// The spelling WeightFeild is the identifier in use; only the value "frequencyWeight" appears in
// the document.
inline constexpr const char* WeightFeild = "frequencyWeight";
inline constexpr const char* Field_Name = "field";
inline constexpr const char* FreqWeightAdj = "weightAdjustment";
// The host's CFRecordCounts describe rounded weights and records dropped by listwise deletion, the
// effects these two words name.
inline constexpr const char* Round = "round";
inline constexpr const char* ListwiseDelete = "listwiseDelete";
// Operation 2: encoding.
inline constexpr const char* EncodingID = "encoding";
// The module id of the encoding operation, paired with EncodingID just above.
inline constexpr const char* EncodingModuleID = "npar.encoding";
inline constexpr const char* RequiredFields = "requiredFields";
inline constexpr const char* CatEncode = "categoryEncoding";
inline constexpr const char* Ordinal = "ordinal";
inline constexpr const char* Nominal = "nominal";
inline constexpr const char* None = "none";
inline constexpr const char* Rename = "rename";
}  // namespace XMLEntities
