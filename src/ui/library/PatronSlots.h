#pragma once

// Slot access by the int indexes the windows count with.
#include "core/library/PatronFile.h"
#include "core/library/PatronTable.h"
#include "core/recognition/FindPatron.h"

namespace qs::ui {

inline Patron& slotAt(PatronTable& table, int s) {
    return table.patrons[static_cast<std::size_t>(s)];
}
inline const Patron& slotAt(const PatronTable& table, int s) {
    return table.patrons[static_cast<std::size_t>(s)];
}

} // namespace qs::ui
