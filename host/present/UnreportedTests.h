// Tests that were planned but have no result in the stored document: the library counts an
// entry it cannot build yet and runs nothing for it, so the user must be told.
#pragma once

#include <string>
#include <vector>

// The algorithm names (one per missing instance, in plan order) of the plan's test trees that
// have no Algorithm element of the same name in the document. An empty plan gives none.
std::vector<std::string> UnreportedTests(const std::string& planXml, const std::string& document);
