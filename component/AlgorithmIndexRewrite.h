// Renumbers the field indices inside one test result ("Algorithm" element) from the analysis
// variable list to the exported fields, and marks the tests that read an ordinal field through
// its unencoded copy ("OrdinalTreatedAsCont").
#pragma once

#include "FieldIndexMap.h"
#include "hostsvc/XMLDocument.h"

void RewriteAlgorithmIndices(hostsvc::XMLElement algorithm, const FieldIndexMap& map);
