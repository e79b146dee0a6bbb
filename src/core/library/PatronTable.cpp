#include "core/library/PatronTable.h"

#include "core/library/Utf8.h"

#include <algorithm>

namespace qs {

std::string MakePatronName(std::string_view answer) {
    std::string name = Utf8ToUpper(answer);
    // At most length - 1 blanks become "_": every blank of an ordinary name, all but the last
    // one of a name made of blanks only.
    const std::size_t length = Utf8Length(name);
    std::size_t left = length == 0 ? 0 : length - 1;
    for (char& c : name) {
        if (left == 0) {
            break;
        }
        if (c == ' ') {
            c = '_';
            --left;
        }
    }
    return name;
}

int ChooseSaveSlot(const PatronTable& table) {
    if (table.PatronCount >= kSaveLimit) {
        return -1;
    }
    const int count = table.PatronCount;
    for (int s = 0; s < count; ++s) {
        if (table.patrons[static_cast<std::size_t>(s)].isEmptied()) {
            return s;
        }
    }
    // With no emptied slot below PatronCount, slots 0..PatronCount-1 are all stored, so slot
    // PatronCount is emptied or vacant: never a live patron.
    return count;
}

bool StorePatron(PatronTable& table, int slot, const std::string& name, const Drawing& drawing) {
    if (slot < 0 || slot >= kSlotCount || name.empty() || name == kEmptiedName) {
        return false;
    }
    Patron& patron = table.patrons[static_cast<std::size_t>(slot)];
    if (patron.isStored() || table.PatronCount >= kSlotCount) {
        return false;
    }
    // A vacant slot is taken only at the end of the run, so that used slots stay one block.
    if (patron.isVacant() && slot > 0 && table.patrons[static_cast<std::size_t>(slot - 1)].isVacant()) {
        return false;
    }
    patron.name = name;
    patron.x.assign(drawing.x.begin(), drawing.x.end());
    patron.y.assign(drawing.y.begin(), drawing.y.end());
    patron.xText.clear();
    patron.yText.clear();
    patron.xList.clear();
    patron.yList.clear();
    patron.pointCount = static_cast<std::int16_t>(DrawingPointCount(drawing));
    patron.action.clear();
    patron.appActions.clear();
    ++table.PatronCount;
    return true;
}

int FindSlotByName(const PatronTable& table, std::string_view name, int lastSlot) {
    const int last = std::min(lastSlot, kSlotCount - 1);
    for (int s = 0; s <= last; ++s) {
        if (table.patrons[static_cast<std::size_t>(s)].name == name) {
            return s;
        }
    }
    return -1;
}

int EmptyPatronSlot(PatronTable& table, std::string_view name) {
    const int s = FindSlotByName(table, name);
    return s >= 0 && EmptyPatronSlotAt(table, s) ? s : -1;
}

bool EmptyPatronSlotAt(PatronTable& table, int s) {
    if (s < 0 || s >= kSlotCount || !table.patrons[static_cast<std::size_t>(s)].isStored()) {
        return false;
    }
    if (table.PatronCount > 0) {
        --table.PatronCount;
    }
    Patron& patron = table.patrons[static_cast<std::size_t>(s)];
    patron.name = std::string(kEmptiedName);
    patron.pointCount = 0;
    patron.x.clear();
    patron.y.clear();
    patron.xText.clear();
    patron.yText.clear();
    patron.xList.clear();
    patron.yList.clear();
    return true;
}

const AppAction* FindAppAction(const Patron& patron, std::string_view application) {
    const auto it = std::find_if(patron.appActions.begin(), patron.appActions.end(), [application](const AppAction& a) {
        return EqualsIgnoringCase(a.application, application);
    });
    return it != patron.appActions.end() ? &*it : nullptr;
}

void SetAppAction(Patron& patron, std::string_view application, std::string_view action) {
    auto it = std::find_if(patron.appActions.begin(), patron.appActions.end(), [application](const AppAction& a) {
        return EqualsIgnoringCase(a.application, application);
    });
    if (action.empty()) {
        if (it != patron.appActions.end()) {
            patron.appActions.erase(it);
        }
        return;
    }
    if (it == patron.appActions.end()) {
        patron.appActions.push_back({std::string(application), std::string(action)});
    } else {
        it->action.assign(action);
    }
}

std::vector<int> SampleSlots(const PatronTable& table, std::string_view name) {
    std::vector<int> slots;
    for (int s = 0; s < kSlotCount; ++s) {
        const Patron& p = table.patrons[static_cast<std::size_t>(s)];
        if (p.isStored() && p.name == name) {
            slots.push_back(s);
        }
    }
    return slots;
}

int UsablePointCount(const Patron& patron) {
    const std::size_t held = std::min(patron.x.size(), patron.y.size());
    const int count = std::max(0, static_cast<int>(patron.pointCount));
    return static_cast<int>(std::min(static_cast<std::size_t>(count), held));
}

} // namespace qs
