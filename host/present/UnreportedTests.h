// Tests that were planned but have no result in the stored document: the library counts an
// entry it cannot build yet and runs nothing for it, so the user must be told.
#pragma once

#include <string>
#include <vector>

// The algorithm names (one per missing instance, in plan order) of the plan's test trees that
// have no Algorithm element of the same name in the document. An empty plan gives none.
std::vector<std::string> UnreportedTests(const std::string& planXml, const std::string& document);

// The Algorithm name a planned test reports under: the distribution-specific entries of the
// Kolmogorov-Smirnov and Lilliefors tests share one result name.
std::string ResultName(const std::string& planned);
