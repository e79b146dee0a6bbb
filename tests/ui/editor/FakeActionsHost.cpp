#include "FakeActionsHost.h"

#include "TableFixture.h"

namespace qs::test {

namespace {

bool valid(const std::vector<FakePatronList::Row>& rows, int index) {
    return index >= 1 && index <= static_cast<int>(rows.size());
}

} // namespace

QString FakePatronList::itemText(int index) const {
    return valid(rows, index) ? rows[static_cast<std::size_t>(index - 1)].name : QString();
}

QString FakePatronList::subItem(int index, int column) const {
    return valid(rows, index) && column == 2 ? rows[static_cast<std::size_t>(index - 1)].action : QString();
}

void FakePatronList::setSubItem(int index, int column, const QString& text) {
    if (!valid(rows, index) || column != 2) {
        log << QStringLiteral("bad setSubItem");
        return;
    }
    Row& row = rows[static_cast<std::size_t>(index - 1)];
    row.action = text;
    QString inTable = QStringLiteral("<none>");
    if (table != nullptr) {
        if (auto stored = storedAction(*table, row.name.toStdString())) {
            inTable = QString::fromStdString(*stored);
        }
    }
    log << QStringLiteral("column %1 = %2 (table: %3)").arg(row.name, text, inTable);
}

FakeActionsHost::FakeActionsHost() {
    list.table = &table;
}

void FakeActionsHost::showCaptureIcon(bool running) {
    list.log << (running ? QStringLiteral("icon On") : QStringLiteral("icon Off"));
}

void FakeActionsHost::addPatron(const QString& name, const QString& action) {
    addTablePatron(table, name.toStdString(), action.toStdString());
    list.rows.push_back({name, action});
}

} // namespace qs::test
