#include "ui/editor/StoredAction.h"

#include "core/library/PatronTable.h"

namespace qs::ui {

bool SetStoredAction(PatronTable& table, std::string_view name, const std::string& action) {
    for (Patron& patron : table.patrons) {
        if (patron.isStored() && patron.name == name) {
            patron.action = action;
            return true;
        }
    }
    return false;
}

std::optional<std::string> StoredAction(const PatronTable& table, std::string_view name) {
    for (const Patron& patron : table.patrons) {
        if (patron.isStored() && patron.name == name) {
            return patron.action;
        }
    }
    return std::nullopt;
}

} // namespace qs::ui
