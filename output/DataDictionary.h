// The `DataDictionary` of the result document: one `DataField` per analysis field, with the
// categories of categorical fields.
#pragma once

#include <string>

#include "algcore/MCVarList.h"
#include "algcore/XMLStreamWriter.h"

void WriteDataDictionary(XMLStreamWriter& xml, const MCVarList& varList);
// A string category's value with ";" and "\" escaped by a backslash, so a ";"-joined list of
// values can be split again.
std::string EscapeCategoryText(const std::string& text);
