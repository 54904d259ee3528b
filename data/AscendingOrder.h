// The order in which a keyed pass reads the stored records: positions sorted by one field's
// values, ascending, equal values (-0 and 0 among them) in store order, NaN after everything.
#pragma once

#include <cstdint>
#include <vector>

class InitialDataReader;

std::vector<uint32_t> AscendingOrder(const InitialDataReader& store, int32_t field);
