#pragma once

#include "core/library/PatronTable.h"

#include "ui/editor/ActionsHost.h"
#include "ui/library/PatronListAccess.h"

#include <QStringList>

#include <vector>

namespace qs::test {

// The patron list as rows of (name, action); every change is logged, with the table's action of
// the same patron at that moment, so a test sees the order of list and table writes.
class FakePatronList final : public ui::PatronListAccess {
public:
    struct Row {
        QString name;
        QString action;
    };

    int itemCount() const override { return static_cast<int>(rows.size()); }
    int selectedIndex() const override { return selected; }
    QString itemText(int index) const override;
    QString subItem(int index, int column) const override;
    void setSubItem(int index, int column, const QString& text) override;
    void selectItem(int index) override { selected = index; }
    void repaintList() override { log << QStringLiteral("repaint"); }
    // Rows stand for the slots in their order, as addPatron makes them.
    int slotOf(int index) const override { return index - 1; }

    std::vector<Row> rows;
    int selected = 0;
    const PatronTable* table = nullptr;
    QStringList log;
};

class FakeActionsHost : public ui::ActionsHost {
public:
    FakeActionsHost();
    ui::PatronListAccess& patronList() override { return list; }
    PatronTable& patronTable() override { return table; }
    std::int32_t themeColour() const override { return theme; }
    QRect mainWindowGeometry() const override { return mainWindow; }
    QString displayFontFamily() const override { return QStringLiteral("OCRA"); }
    void showCaptureIcon(bool running) override;
    void setStatusText(const QString& text, ui::StatusKind kind) override {
        status = text;
        statusKind = kind;
    }

    // Adds a patron to the table (next slot) and to the list.
    void addPatron(const QString& name, const QString& action);

    FakePatronList list;
    PatronTable table;
    std::int32_t theme = 255;
    QRect mainWindow{120, 80, 333, 300};
    QString status;
    ui::StatusKind statusKind = ui::StatusKind::Help;
};

} // namespace qs::test
