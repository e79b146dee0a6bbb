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

std::vector<std::string> tableActions(const PatronTable& table) {
    std::vector<std::string> out;
    for (const Patron& p : table.patrons) {
        out.push_back(p.action);
    }
    return out;
}

} // namespace qs::test
