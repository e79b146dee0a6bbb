#include "TableFixture.h"

#include "core/library/PatronTable.h"

namespace qs::test {

void addTablePatron(PatronTable& table, const std::string& name, const std::string& action) {
    for (Patron& p : table.patrons) {
        if (p.isVacant()) {
            p.name = name;
            p.action = action;
            if (!p.isEmptied()) {
                p.pointCount = 3;
                p.x = {0, 1, 2};
                p.y = {0, 1, 2};
                ++table.PatronCount;
            }
            return;
        }
    }
}

namespace {

// The lookup of the Actions window: the first slot of the name, when it holds a stored patron.
template <typename Table> auto* storedPatron(Table& table, const std::string& name) {
    const int s = FindSlotByName(table, name, kSlotCount - 1);
    auto* p = s < 0 ? nullptr : &table.patrons[static_cast<std::size_t>(s)];
    return p != nullptr && p->isStored() ? p : nullptr;
}

} // namespace

std::optional<std::string> storedAction(const PatronTable& table, const std::string& name) {
    const Patron* p = storedPatron(table, name);
    return p != nullptr ? std::optional<std::string>(p->action) : std::nullopt;
}

void setStoredAction(PatronTable& table, const std::string& name, const std::string& action) {
    if (Patron* p = storedPatron(table, name)) {
        p->action = action;
    }
}

std::vector<std::string> tableActions(const PatronTable& table) {
    std::vector<std::string> out;
    for (const Patron& p : table.patrons) {
        out.push_back(p.action);
    }
    return out;
}

} // namespace qs::test
