/*
 * Keeps each stream's aside in an ios_base pword slot, so a writer holding only the stream can
 * find it. Long rows of "Interval" tables are swapped for numbered marks.
 */
#include "LongTextAside.h"

#include <ostream>

#include "XMLElement.h"
#include "XmlEscape.h"

namespace {
// The stream slot that holds a stream's aside, the same for every stream of the process.
int Slot() {
    static const int slot = std::ios_base::xalloc();
    return slot;
}
}  // namespace

void LongTextAside::Attach(std::ostream& out, LongTextAside* aside) { out.pword(Slot()) = aside; }

LongTextAside* LongTextAside::Of(std::ostream& out) { return static_cast<LongTextAside*>(out.pword(Slot())); }

bool LongTextAside::HoldsLongRows(const XMLElement& table) {
    const std::string* name = table.GetAttribute("name");
    return table.GetTag() == "SimpleTable" && name != nullptr && *name == "Interval";
}

bool LongTextAside::Take(std::ostream& out, const std::string& row, bool lasts) {
    if (row.size() < minLength_ || !WritesAsItself(row)) return false;
    // The index is the row count before the push, so the first row set aside is marked 0.
    out << mark_ << rows_.size() << '.';
    if (lasts) {
        rows_.push_back(row);
    } else {
        // Deque growth at the end leaves existing elements in place, so the views in rows_ stay
        // valid.
        rows_.push_back(copies_.emplace_back(row));
    }
    return true;
}
