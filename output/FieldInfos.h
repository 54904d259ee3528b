// `FieldInfos`: the distribution of every field whose descriptive statistics were computed.
#pragma once

#include <cstdint>
#include <memory>

#include "algcore/MCVarList.h"
#include "algcore/XMLElement.h"
#include "data/UnivariateResults.h"

// The weight and case-identifier fields are left out even when they were described.
std::unique_ptr<XMLElement> CreateFieldInfos(const MCVarList& varList, const UnivariateResults& results,
                                             int32_t weightIndex, int32_t caseIdIndex);
