#pragma once

// The patron table's slot array is called "slots", which Qt defines as a macro; code that also
// sees Qt's headers reaches the slots through these accessors, compiled with the macro out of
// the way.
#pragma push_macro("slots")
#undef slots
#include "core/library/PatronFile.h"
#include "core/library/PatronTable.h"
#include "core/recognition/FindPatron.h"

namespace qs::ui {

inline Patron& slotAt(PatronTable& table, int s) {
    return table.slots[static_cast<std::size_t>(s)];
}
inline const Patron& slotAt(const PatronTable& table, int s) {
    return table.slots[static_cast<std::size_t>(s)];
}

} // namespace qs::ui
#pragma pop_macro("slots")
