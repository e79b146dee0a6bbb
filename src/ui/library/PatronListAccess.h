#pragma once

#include <QString>

namespace qs::ui {

// The patron list LV as the other windows see it: items numbered from 1 like the list view they
// come from, columns 0 "Nom", 1 "Nombre de Points", 2 "Actions ou Commandes".
class PatronListAccess {
public:
    virtual ~PatronListAccess() = default;
    virtual int itemCount() const = 0;
    // 0 when nothing is selected.
    virtual int selectedIndex() const = 0;
    virtual QString itemText(int index) const = 0;
    virtual QString subItem(int index, int column) const = 0;
    virtual void setSubItem(int index, int column, const QString& text) = 0;
    virtual void selectItem(int index) = 0;
    virtual void repaintList() = 0;
    // The table slot an item stands for; -1 when the list does not know.
    virtual int slotOf(int index) const {
        (void)index;
        return -1;
    }
};

} // namespace qs::ui
