#pragma once
// The library writes results worker by worker; the user asked for the tests in another order,
// which the plan keeps.

#include <cstddef>
#include <string>
#include <vector>

#include "host/present/ResultDocument.h"

// The positions of the document's Algorithm elements in the order of the plan's test trees, each
// tree matched to the first unmatched result of its name on its first field. Results no tree
// matches follow in document order; an unreadable plan gives document order.
std::vector<std::size_t> AskedOrder(const std::string& planXml, const ResultDocument& document);
