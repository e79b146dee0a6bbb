#pragma once

#include "core/recognition/Drawing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs {

inline constexpr int kSlotCount = 101; // slots 0..100
inline constexpr int kSaveLimit = 100; // a save stores a patron only below this count
inline constexpr std::string_view kEmptiedName = "-";

// A point list's text as the file held it. A load shares the file's bytes among its patrons
// instead of copying each list out of them; the bytes never change, so a copy of a Patron holds
// the same text as its original whatever later happens to either.
class ListText {
public:
    ListText() = default;
    // A view of bytes that owner keeps alive.
    ListText(std::shared_ptr<const void> owner, std::string_view text) : m_owner(std::move(owner)), m_text(text) {}
    // A text of its own.
    explicit ListText(std::string text) {
        auto own = std::make_shared<const std::string>(std::move(text));
        m_text = *own;
        m_owner = std::move(own);
    }

    std::string_view view() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    std::size_t size() const { return m_text.size(); }
    void clear() {
        m_owner.reset();
        m_text = {};
    }
    friend bool operator==(const ListText& a, const ListText& b) { return a.m_text == b.m_text; }

private:
    std::shared_ptr<const void> m_owner;
    std::string_view m_text;
};

// What a patron does in one application: the application named as the excluded-applications
// option names it (the window class on X11, the program's file name on Windows), the action an
// ActionString.
struct AppAction {
    std::string application;
    std::string action;
    friend bool operator==(const AppAction&, const AppAction&) = default;
};

// One stored gesture. x/y normally hold at least pointCount values (a saved patron holds all 501
// of the Drawing, a loaded one what the file listed, which may be more than 501 points); readers
// use UsablePointCount so that a short list is never read past its end.
// A rewrite gives back the number texts of a loaded patron unchanged: the load keeps each point
// list whole as it stood in the file (xList/yList, e.g. ".0.12,5.64"). xText/yText, when they
// hold at least pointCount texts, take precedence over the lists. All four are empty for a
// saved patron, whose numbers are then written from x/y.
struct Patron {
    std::string name; // "-" emptied, "" vacant
    std::vector<float> x;
    std::vector<float> y;
    std::vector<std::string> xText;
    std::vector<std::string> yText;
    ListText xList;
    ListText yList;
    std::int16_t pointCount = 0;
    std::string action; // the ActionString; empty when none
    // Actions for named applications, run instead of action when the stroke began over one of
    // them; in the order the file or the user gave them.
    std::vector<AppAction> appActions;

    // Vacant again, every field as a new Patron has it, but with the room of its lists and texts
    // kept: a reload of the file fills them again without allocating (the lists' texts let go of
    // the bytes of the file they came from).
    void clearKeepingRoom() {
        name.clear();
        x.clear();
        y.clear();
        xText.clear();
        yText.clear();
        xList.clear();
        yList.clear();
        pointCount = 0;
        action.clear();
        appActions.clear();
    }

    bool isVacant() const { return name.empty(); }
    bool isEmptied() const { return name == kEmptiedName; }
    bool isStored() const { return !isVacant() && !isEmptied(); }
};

struct PatronTable {
    std::array<Patron, kSlotCount> patrons{}; // the slots, indexed 0..100
    std::uint8_t PatronCount = 0;             // stored patrons only
};

// The name rule of a save: upper case (accented letters too), blanks to "_" except that a name
// made of blanks only keeps its last blank. Input and output are UTF-8.
std::string MakePatronName(std::string_view answer);

// The slot a new patron takes: the lowest emptied slot among 0..PatronCount-1, else slot
// PatronCount (then emptied or vacant, never a live patron). -1 when PatronCount has reached the
// save limit of 100.
int ChooseSaveSlot(const PatronTable& table);

// Stores a new patron from the Drawing into slot (copies all 501 values), action empty, and
// counts it. Returns false (nothing changed) when the slot is out of range, holds a patron, or is
// a vacant slot beyond the first one (the used slots stay one run from slot 0), or when the name
// is empty or "-".
bool StorePatron(PatronTable& table, int slot, const std::string& name, const Drawing& drawing);

// The first slot from 0 to lastSlot whose name equals name exactly; -1 when none.
int FindSlotByName(const PatronTable& table, std::string_view name, int lastSlot = kSaveLimit - 1);

// Empties the first slot 0..99 named name: name "-", no points, count decremented, action kept.
// Returns the slot, or -1 when no slot carries the name.
int EmptyPatronSlot(PatronTable& table, std::string_view name);
// The same for the stored patron in slot (one sample of several); false when it holds none.
bool EmptyPatronSlotAt(PatronTable& table, int slot);

// The patron's action for application (names compared without regard to case, as the file's keys
// are); null when it has none.
const AppAction* FindAppAction(const Patron& patron, std::string_view application);
// Sets the patron's action for application; an empty action takes it away.
void SetAppAction(Patron& patron, std::string_view application, std::string_view action);

// The slots of the stored patrons named name, in slot order: the samples of one gesture.
std::vector<int> SampleSlots(const PatronTable& table, std::string_view name);

// pointCount held to 0 and to the values the patron really holds.
int UsablePointCount(const Patron& patron);

} // namespace qs
