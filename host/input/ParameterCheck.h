#pragma once
// Checks a parameter document before the library reads it. The library refuses a document with
// one bad value as a whole, under one code; here the value is named with its element and line,
// and a field the data do not have is named before any analysis starts.

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "host/input/ResolvedData.h"

// Throws InputError at the element's line when a <double> is no finite number, an <int> no
// 32-bit whole number, a <bool> neither true nor false, a setting has no name, a list holds
// other than <item>s of its kind (or <settings>), or a field list names a field that `data`
// lacks. Elements of other kinds are left to the library.
void CheckParameterDocument(const pugi::xml_document& doc, std::string_view text, const std::string& source, const ResolvedData& data);
