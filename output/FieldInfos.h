// `FieldInfos`: the distribution of every field whose descriptive statistics were computed.
#pragma once

#include <cstdint>
#include <memory>

#include "algcore/MCVarList.h"
#include "algcore/XMLElement.h"
#include "algcore/XMLStreamWriter.h"
#include "data/UnivariateResults.h"

// The `FieldInfo` of one field; null for a field the document does not describe (the weight and
// case-identifier fields are left out even when they were described).
std::unique_ptr<XMLElement> CreateFieldInfo(const MCVarList& varList, const UnivariateResults& results,
                                            int32_t field, int32_t weightIndex, int32_t caseIdIndex);

// Writes `FieldInfos` a field at a time: the per-value tables of one field are held as elements
// only while that field is written.
void WriteFieldInfos(XMLStreamWriter& xml, const MCVarList& varList, const UnivariateResults& results,
                     int32_t weightIndex, int32_t caseIdIndex);
