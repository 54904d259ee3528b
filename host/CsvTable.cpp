/*
 * Finds a column's position by exact name, or -1 when absent.
 */
#include "host/CsvTable.h"

int CsvTable::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}
