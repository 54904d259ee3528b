// Exports the data model of chosen variables as a PMML-style DataDictionary element.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "MCVarList.h"
#include "XMLElement.h"

class MCPMMLExporter {
public:
    // "DataDictionary" with "numberOfFields" and one "DataField" (name, displayName when
    // labelled, optype, dataType) per index, in the given order; categorical fields get one
    // "Value" (value, displayValue when labelled) per category. Indices outside the list are
    // skipped.
    static std::unique_ptr<XMLElement> ExportDataModel(const MCVarList& varList,
                                                       const std::vector<int32_t>& indices);
};
