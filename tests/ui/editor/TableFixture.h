#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qs {
struct PatronTable;
}

namespace qs::test {

// Puts a patron with three points into the next vacant slot; "-" makes an emptied slot.
void addTablePatron(PatronTable& table, const std::string& name, const std::string& action);
// The action of the stored patron named name; nullopt when none carries it.
std::optional<std::string> storedAction(const PatronTable& table, const std::string& name);
// Gives that patron the action, as the Actions window does.
void setStoredAction(PatronTable& table, const std::string& name, const std::string& action);
// Every slot's action, in slot order.
std::vector<std::string> tableActions(const PatronTable& table);

} // namespace qs::test
