// The order in which a keyed pass reads the stored records: positions sorted by one field's
// values, ascending, equal values (-0 and 0 among them) in store order, NaN after everything.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class InitialDataReader;

std::vector<uint32_t> AscendingOrder(const InitialDataReader& store, int32_t field);

// The stored rows themselves in that order: GetCount() x GetWidth() values, one row after the
// other, so that every later pass in key order reads memory in sequence.
std::unique_ptr<double[]> SortedRows(const InitialDataReader& store, int32_t field);
