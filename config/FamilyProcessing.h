// The test families: recognising their markers and creating their test trees, chosen
// automatically or from the test entries that follow the marker.
#pragma once

#include <cstddef>

#include "algcore/MCSettings.h"
#include "algcore/MCVarList.h"
#include "config/FamilyContext.h"
#include "config/SharedSettings.h"

// When `index` names a family marker, adds the family's trees and warnings; a family in
// manual mode moves `index` onto the last test entry it took. Other names are passed over.
void ProcessFamilyAt(FamilyContext& context, const MCVarList& varList, const RequestedFields& fields,
                     const MCSettings& model, std::size_t& index);
