#pragma once

#include <string>
#include <vector>

namespace qs {
struct PatronTable;
}

namespace qs::test {

// Puts a patron with three points into the next vacant slot; "-" makes an emptied slot.
void addTablePatron(PatronTable& table, const std::string& name, const std::string& action);
// Every slot's action, in slot order.
std::vector<std::string> tableActions(const PatronTable& table);

} // namespace qs::test
