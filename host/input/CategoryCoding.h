#pragma once
// Gives every row of a categorical field its category index. Categories are the field's distinct
// values in ascending order (numbers numerically, text by bytes) unless the model file lists
// them; a listed order is complete: a value outside it is an error, except user-missing values,
// which follow the listed categories in ascending order.

#include <cstddef>

#include "host/input/CsvTable.h"
#include "host/input/DataModel.h"
#include "host/input/ResolvedData.h"

// `field.values` and `field.missingNumbers` must be filled.
void CodeNumericField(ResolvedField& field, const FieldDefinition& definition, const CsvTable& table);

// Codes the texts of `column` (held as texts; its codes are taken over); `field.missingTexts` must be filled.
void CodeTextField(ResolvedField& field, const FieldDefinition& definition, CsvTable& table, std::size_t column);
