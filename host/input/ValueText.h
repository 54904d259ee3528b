#pragma once
// Reading one value of a numeric field from text, by the field's storage.

#include <string>
#include <string_view>

#include "algcore/NumberText.h"
#include "host/input/DataModel.h"

// Integer: a whole number; real: any number; date, time, timestamp: see DateText.h. Not for
// string storage (returns false). `decimal` is the decimal mark of plain numbers.
bool ParseValue(Storage storage, std::string_view text, double& value, char decimal = '.');

// What a value of that storage looks like, for error texts ("an integer", "a date (YYYY-MM-DD)").
std::string ExpectedForm(Storage storage);

// A value the model file declares for a numeric field, read by the field's storage; `role`
// ("category", "user-missing value") names it in the InputError raised when it does not read.
double DeclaredNumber(const FieldDefinition& definition, const DeclaredValue& declared, std::string_view role);

