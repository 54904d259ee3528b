#pragma once
// What a run would do: the translated test instances and the warnings about what was left out.

#include <ostream>
#include <string>
#include <vector>

#include "host/session/HostMessage.h"

// `planXml` is a parameter document (docs/parameters.md) holding the global settings and one
// <settings> per test instance. Prints the globals, one line per test instance (testIndex,
// algorithm, fields, options), then every message with its text.
// Throws std::runtime_error when `planXml` is not such a document.
void PrintPlan(std::ostream& out, const std::string& planXml, const std::vector<HostMessage>& messages);
