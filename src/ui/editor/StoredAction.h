#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qs {
struct PatronTable;
}

namespace qs::ui {

// Gives the action to the first stored patron, in table order over every slot, whose name is
// exactly name. Emptied and vacant slots never match. False when no stored patron carries it.
bool SetStoredAction(PatronTable& table, std::string_view name, const std::string& action);
// The action of that patron; nullopt when none carries the name.
std::optional<std::string> StoredAction(const PatronTable& table, std::string_view name);

} // namespace qs::ui
