#pragma once

#include "core/recognition/Drawing.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

inline constexpr int kSlotCount = 101; // slots 0..100
inline constexpr int kSaveLimit = 100; // a save stores a patron only below this count
inline constexpr std::string_view kEmptiedName = "-";

// One stored gesture. x/y hold at least pointCount values (a saved patron holds all 501 of the
// Drawing, a loaded one what the file listed). xText/yText keep the number texts as read from
// the patron file so that a rewrite gives them back unchanged; they are empty for saved patrons.
struct Patron {
    std::string name; // "-" emptied, "" vacant
    std::vector<float> x;
    std::vector<float> y;
    std::vector<std::string> xText;
    std::vector<std::string> yText;
    std::int16_t pointCount = 0;
    std::string action; // the ActionString; empty when none

    bool isVacant() const { return name.empty(); }
    bool isEmptied() const { return name == kEmptiedName; }
    bool isStored() const { return !isVacant() && !isEmptied(); }
};

struct PatronTable {
    std::array<Patron, kSlotCount> slots{};
    std::uint8_t PatronCount = 0; // stored patrons only
};

// The name rule of a save: upper case (accented letters too), blanks to "_" except that a name
// made of blanks only keeps its last blank. Input and output are UTF-8.
std::string MakePatronName(std::string_view answer);

// The slot a new patron takes: the lowest emptied slot of the run, else the first vacant slot.
// -1 when the table cannot take another patron.
int ChooseSaveSlot(const PatronTable& table);

// Stores a new patron from the Drawing into slot (copies all 501 values), action empty, and
// counts it. Returns false (nothing changed) when the slot is out of range or holds a patron.
bool StorePatron(PatronTable& table, int slot, const std::string& name, const Drawing& drawing);

// The first slot from 0 to lastSlot whose name equals name exactly; -1 when none.
int FindSlotByName(const PatronTable& table, std::string_view name, int lastSlot = kSaveLimit - 1);

// Empties the first slot 0..99 named name: name "-", no points, count decremented, action kept.
// Returns the slot, or -1 when no slot carries the name.
int EmptyPatronSlot(PatronTable& table, std::string_view name);

} // namespace qs
