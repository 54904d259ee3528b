/*
 * Turns one value's text into a double by the field's storage and names the expected form for
 * error texts. DeclaredNumber joins the two for model-file values, raising InputError when one
 * does not read.
 */
#include "host/input/ValueText.h"

#include <cmath>

#include "host/input/DateText.h"
#include "host/cli/HostError.h"
#include "algcore/NumberText.h"

bool ParseValue(Storage storage, std::string_view text, double& value, char decimal) {
    switch (storage) {
        case Storage::Integer: {
            double number = 0;
            // A whole number is one that truncation leaves unchanged, so "3.0" passes and "3.5"
            // fails; it is still kept as a double.
            if (!ParseNumber(text, number, decimal) || number != std::trunc(number)) return false;
            value = number;
            return true;
        }
        case Storage::Real: return ParseNumber(text, value, decimal);
        case Storage::Date: return ParseDate(text, value);
        case Storage::Time: return ParseTime(text, value);
        case Storage::Timestamp: return ParseTimestamp(text, value);
        case Storage::String: return false;
    }
    // Reached only for a storage value outside the enumerators.
    return false;
}

std::string ExpectedForm(Storage storage) {
    switch (storage) {
        case Storage::Integer: return "a whole number";
        case Storage::Real: return "a number";
        case Storage::Date: return "a date (YYYY-MM-DD)";
        case Storage::Time: return "a time (HH:MM or HH:MM:SS)";
        case Storage::Timestamp: return "a timestamp (YYYY-MM-DD HH:MM:SS)";
        case Storage::String: return "text";
    }
    return "a value";
}

double DeclaredNumber(const FieldDefinition& definition, const DeclaredValue& declared, std::string_view role) {
    double value = 0;
    // Declared values are read with the default point as decimal mark.
    if (!ParseValue(definition.storage, declared.text, value)) {
        throw InputError(declared.where, std::string(role) + " " + Quoted(declared.text) + " of field " + Quoted(definition.name) + " is not " + ExpectedForm(definition.storage));
    }
    return value;
}
