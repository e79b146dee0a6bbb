#include "core/library/PatronFile.h"

#include "core/library/Cp1252.h"
#include "core/library/NumberText.h"
#include "core/library/PointList.h"
#include "core/library/ProfileFile.h"
#include "core/library/Utf8.h"
#include "platform/FileStore.h"
#include "platform/PathText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>

namespace qs {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPosSection = "Pos";
constexpr std::string_view kNameKey = "Nom";
constexpr std::string_view kActionKey = "Actionassocié";
// "Action." followed by an application's name: that application's action.
constexpr std::string_view kAppActionPrefix = "Action.";
constexpr int kMaxPointCount = 32767; // pointCount is a signed 16-bit number

std::string guillemets(std::string_view s) {
    return "« " + std::string(s) + " »";
}

// An editor that re-saved the file in UTF-8 wrote the action key in UTF-8 bytes; taken as
// Windows-1252 they read "ActionassociÃ©".
const std::string& actionKeyInUtf8Bytes() {
    static const std::string key = Cp1252ToUtf8(kActionKey);
    return key;
}

// A value that went through the same editor: its bytes as UTF-8 when they are that.
std::string fromUtf8Bytes(const std::string& value) {
    std::string bytes = Utf8ToCp1252(value);
    for (std::size_t pos = 0; pos < bytes.size();) {
        bool malformed = false;
        DecodeUtf8(bytes, pos, &malformed);
        if (malformed) {
            return value;
        }
    }
    return bytes;
}

// Keys of a section that no read reaches and the rewrite would therefore drop: names the
// program does not use, and every key after the first of its name.
std::vector<std::string_view> unusedKeys(const ProfileFile& profile, std::size_t index,
                                         std::initializer_list<std::string_view> used) {
    std::vector<std::string_view> unused;
    std::set<std::string> seen;
    for (const ProfileFile::Entry& e : profile.entriesIn(index)) {
        const bool known =
            std::any_of(used.begin(), used.end(), [&e](std::string_view u) { return EqualsIgnoringCase(e.key, u); });
        if (!known || !seen.insert(Utf8ToUpper(e.key)).second) {
            unused.push_back(e.key);
        }
    }
    return unused;
}

std::string keyList(const std::vector<std::string_view>& keys) {
    std::string out;
    for (const std::string_view key : keys) {
        out += (out.empty() ? "" : ", ") + guillemets(key);
    }
    return out;
}

std::optional<int> readInd(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const std::optional<double> v = ParseNumberText(*text);
    if (!v || *v < 0 || *v > kMaxPointCount || std::floor(*v) != *v) {
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

// A stored value as the profile rules give it back; only a value that starts with "&" can be
// encoded, and only such a one is decoded (into room).
std::string_view decoded(std::string_view stored, std::string& room) {
    if (stored.empty() || stored.front() != '&') {
        return stored;
    }
    room = DecodeProfileValue(stored);
    return room;
}

// The keys a patron section may hold.
enum class PatronKey : std::uint8_t { Ind, X, Y, Name, Action, ActionInUtf8, AppAction, Other };
constexpr std::size_t kPatronKeys = static_cast<std::size_t>(PatronKey::Other);

// The application an "Action.<name>" key names; empty for any other key.
std::string_view appActionName(std::string_view key) {
    if (key.size() <= kAppActionPrefix.size() ||
        !EqualsIgnoringCase(key.substr(0, kAppActionPrefix.size()), kAppActionPrefix)) {
        return {};
    }
    return key.substr(kAppActionPrefix.size());
}

bool sameKey(std::string_view key, std::string_view name) {
    return key == name || EqualsIgnoringCase(key, name); // the file's own spelling first
}

// Which of them a key name is, without regard to case. Every one starts with an ASCII letter,
// and upper case takes no other character to an ASCII letter, so the first byte tells which one
// name alone can match.
PatronKey patronKey(std::string_view key) {
    if (key.empty()) {
        return PatronKey::Other;
    }
    switch (key.front()) {
    case 'I':
    case 'i':
        return sameKey(key, "Ind") ? PatronKey::Ind : PatronKey::Other;
    case 'X':
    case 'x':
        return key.size() == 1 ? PatronKey::X : PatronKey::Other;
    case 'Y':
    case 'y':
        return key.size() == 1 ? PatronKey::Y : PatronKey::Other;
    case 'N':
    case 'n':
        return sameKey(key, kNameKey) ? PatronKey::Name : PatronKey::Other;
    case 'A':
    case 'a':
        if (sameKey(key, kActionKey)) {
            return PatronKey::Action;
        }
        if (!appActionName(key).empty()) {
            return PatronKey::AppAction;
        }
        return sameKey(key, actionKeyInUtf8Bytes()) ? PatronKey::ActionInUtf8 : PatronKey::Other;
    default:
        return PatronKey::Other;
    }
}

void loadPatron(const ProfileFile& profile, const std::shared_ptr<const void>& fileBytes, std::size_t index, Patron& p,
                std::vector<std::string>& problems, bool& dropped) {
    // The first entry of each key, as the profile rules read them.
    std::array<const ProfileFile::Entry*, kPatronKeys> first{};
    const std::span<const ProfileFile::Entry> entries = profile.entriesIn(index);
    for (const ProfileFile::Entry& e : entries) {
        const PatronKey k = patronKey(e.key);
        if (k != PatronKey::Other && first[static_cast<std::size_t>(k)] == nullptr) {
            first[static_cast<std::size_t>(k)] = &e;
        }
    }
    const auto stored = [&first](PatronKey k) -> std::optional<std::string_view> {
        const ProfileFile::Entry* e = first[static_cast<std::size_t>(k)];
        return e != nullptr ? std::optional<std::string_view>(e->value) : std::nullopt;
    };
    std::string room;
    std::string_view name = profile.sectionName(index);
    if (const std::optional<std::string_view> realName = stored(PatronKey::Name)) {
        if (const std::string_view real = decoded(*realName, room); !real.empty()) {
            name = real;
        }
    }
    p.name.assign(name);
    if (p.name.empty() || p.name == kEmptiedName) {
        problems.push_back("Une section au nom inutilisable (" + guillemets(p.name) +
                           ") est chargée sous le nom « SANS_NOM ».");
        p.name = "SANS_NOM";
    }
    std::string indRoom;
    std::optional<std::string_view> indText = stored(PatronKey::Ind);
    if (indText) {
        indText = decoded(*indText, indRoom);
    }
    const std::string_view xs = stored(PatronKey::X).value_or(std::string_view());
    const std::string_view ys = stored(PatronKey::Y).value_or(std::string_view());
    const PointList lx = ReadPointList(xs, p.x, nullptr);
    const PointList ly = ReadPointList(ys, p.y, nullptr);
    const int held = std::min(lx.pieces, ly.pieces);
    const int most = std::max(lx.pieces, ly.pieces);
    // Built only for a remark: a clean patron needs none.
    const auto who = [&p] { return "Patron " + guillemets(p.name) + " : "; };

    int count = std::min(held, kMaxPointCount);
    if (const std::optional<int> ind = readInd(indText); !ind) {
        problems.push_back(who() +
                           (indText ? "valeur « Ind » non numérique (" + guillemets(*indText) + ")"
                                    : std::string("valeur « Ind » absente")) +
                           " ; " + std::to_string(count) + " points retenus d'après ses listes X et Y.");
    } else if (*ind > held) {
        problems.push_back(who() + "« Ind » annonce " + std::to_string(*ind) +
                           " points, ses listes X et Y n'en donnent que " + std::to_string(held) + " ; " +
                           std::to_string(count) + " points retenus.");
    } else {
        count = *ind;
    }
    if (most > count) {
        problems.push_back(who() + std::to_string(most - count) + " valeurs au-delà de ses " + std::to_string(count) +
                           " points ne seront pas réécrites.");
        dropped = true;
    }
    if (most > kSplitBufferSize) {
        problems.push_back(who() + "ses listes dépassent 5001 valeurs (" + std::to_string(most) + ").");
    }
    if (lx.notNumbers + ly.notNumbers > 0) {
        problems.push_back(who() + std::to_string(lx.notNumbers + ly.notNumbers) +
                           " valeurs non numériques comptées comme 0 (leur texte est gardé).");
    }
    p.pointCount = static_cast<std::int16_t>(count);
    // Lists in the usual form are kept whole; others piece by piece, so a rewrite gives them back.
    const auto keep = [count, &profile, &fileBytes](std::string_view raw, const PointList& list, ListText& whole,
                                                    std::vector<std::string>& texts) {
        if (!list.usualForm) {
            std::vector<float> ignored;
            ReadPointList(raw, ignored, &texts);
            texts.resize(static_cast<std::size_t>(count));
        } else if (list.pieces != count) {
            whole = ListText(FirstPieces(std::string(raw), count));
        } else if (raw.empty()) {
            whole.clear();
        } else if (profile.holds(raw)) {
            whole = ListText(fileBytes, raw);
        } else {
            whole = ListText(std::string(raw));
        }
    };
    keep(xs, lx, p.xList, p.xText);
    keep(ys, ly, p.yList, p.yText);
    bool actionInUtf8 = false;
    if (const std::optional<std::string_view> action = stored(PatronKey::Action)) {
        p.action.assign(decoded(*action, room));
    } else if (const std::optional<std::string_view> saved = stored(PatronKey::ActionInUtf8)) {
        p.action = fromUtf8Bytes(std::string(decoded(*saved, room)));
        actionInUtf8 = true;
        problems.push_back(who() + "clé « Actionassocié » enregistrée en UTF-8 ; son action est reprise.");
        dropped = true;
    }
    // Keys that no read reaches and the rewrite would drop: names the program does not use (the
    // action key of the other encoding among them), and every key after the first of its name.
    std::vector<std::string_view> unused;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const PatronKey k = patronKey(entries[j].key);
        if (k == PatronKey::AppAction) {
            // Each application's first key counts, as the profile rules would read it.
            const std::string_view application = appActionName(entries[j].key);
            if (FindAppAction(p, application) != nullptr) {
                unused.push_back(entries[j].key);
            } else {
                std::string valueRoom;
                p.appActions.push_back({std::string(application), std::string(decoded(entries[j].value, valueRoom))});
            }
            continue;
        }
        const bool known = k != PatronKey::Other && k != (actionInUtf8 ? PatronKey::Action : PatronKey::ActionInUtf8);
        if (!known || first[static_cast<std::size_t>(k)] != &entries[j]) {
            unused.push_back(entries[j].key);
        }
    }
    if (!unused.empty()) {
        problems.push_back(who() + "clé(s) inconnue(s) ou en double, non réécrite(s) : " + keyList(unused) + ".");
        dropped = true;
    }
}

// Section names the profile rules would merge, or that a section line could not hold.
class SectionNamer {
public:
    SectionNamer() { m_used.insert(Utf8ToUpper(kPosSection)); }

    // The section name for a patron, and whether its real name must go in "Nom".
    std::pair<std::string, bool> name(const std::string& patron) {
        const bool plain = !NeedsProfileEncoding(patron) && patron.front() != '[';
        const std::string upper = Utf8ToUpper(patron);
        if (plain && m_used.insert(upper).second) {
            return {patron, false};
        }
        const std::string base = plain ? patron : std::string("Patron");
        for (int n = 2;; ++n) {
            std::string candidate = base + "#" + std::to_string(n);
            if (m_used.insert(Utf8ToUpper(candidate)).second) {
                return {candidate, true};
            }
        }
    }

private:
    std::set<std::string> m_used;
};

// A piece that the next load would not find again if it stood last: the split walk stores no
// empty last piece, and the profile rules trim blanks from the value's end. Such a piece is
// written as the number it reads as, so the point and its value stay.
bool lostAtTheEnd(std::string_view piece) {
    return piece.empty() || IsProfileBlank(piece.back());
}

// Kept texts went from Windows-1252 to UTF-8 at the load; they go back byte for byte.
void appendKept(std::string& out, std::string_view text) {
    if (IsAscii(text)) {
        out += text;
    } else {
        out += Utf8ToCp1252(text);
    }
}

void appendList(std::string& out, const std::vector<float>& values, const std::vector<std::string>& texts,
                std::string_view whole, int n) {
    if (n == 0) {
        return;
    }
    const auto appendLast = [&out, &values, n](std::string_view piece) {
        if (lostAtTheEnd(piece)) {
            AppendNumberText(out, static_cast<double>(values[static_cast<std::size_t>(n - 1)]));
        } else {
            appendKept(out, piece);
        }
    };
    if (texts.size() >= static_cast<std::size_t>(n)) {
        for (int j = 0; j < n - 1; ++j) {
            out += '.';
            appendKept(out, texts[static_cast<std::size_t>(j)]);
        }
        out += '.';
        appendLast(texts[static_cast<std::size_t>(n - 1)]);
        return;
    }
    if (std::count(whole.begin(), whole.end(), '.') == n && whole.front() == '.') {
        const std::size_t lastDot = whole.rfind('.');
        appendKept(out, whole.substr(0, lastDot + 1));
        appendLast(whole.substr(lastDot + 1));
        return;
    }
    // Written a chunk at a time: a saved patron's 501 numbers go in with a few appends.
    std::array<char, 16384> chunk; // written before it is read
    char* at = chunk.data();
    const auto count = static_cast<std::size_t>(n);
    for (std::size_t j = 0; j < count; ++j) {
        if (chunk.data() + chunk.size() - at < static_cast<std::ptrdiff_t>(kNumberTextRoom + 1)) {
            out.append(chunk.data(), at);
            at = chunk.data();
        }
        *at++ = '.';
        at = WriteNumberText(at, static_cast<double>(values[j]));
    }
    out.append(chunk.data(), at);
}

std::string patronFileText(const PatronTable& table, std::optional<std::pair<double, double>> pos) {
    std::string out;
    std::size_t guess = 64;
    for (const Patron& p : table.patrons) {
        guess += 64 + p.name.size() + p.action.size() + p.xList.size() + p.yList.size() +
                 static_cast<std::size_t>(std::max(0, static_cast<int>(p.pointCount))) * (p.xList.empty() ? 20U : 0U);
    }
    out.reserve(guess);
    SectionNamer namer;
    for (const Patron& p : table.patrons) {
        if (!p.isStored()) {
            continue;
        }
        const auto [section, needsName] = namer.name(p.name);
        const int n = UsablePointCount(p);
        out += '[';
        out += Utf8ToCp1252(section);
        out += "]\r\nInd=";
        out += std::to_string(n);
        out += "\r\nX=";
        appendList(out, p.x, p.xText, p.xList.view(), n);
        out += "\r\nY=";
        appendList(out, p.y, p.yText, p.yList.view(), n);
        out += "\r\n";
        out += Utf8ToCp1252(kActionKey);
        out += '=';
        out += Utf8ToCp1252(EncodeProfileValue(p.action));
        out += "\r\n";
        for (const AppAction& a : p.appActions) {
            if (!IsStorableApplicationName(a.application)) {
                continue;
            }
            out += kAppActionPrefix;
            out += Utf8ToCp1252(a.application);
            out += '=';
            out += Utf8ToCp1252(EncodeProfileValue(a.action));
            out += "\r\n";
        }
        if (needsName) {
            out += kNameKey;
            out += '=';
            out += Utf8ToCp1252(EncodeProfileValue(p.name));
            out += "\r\n";
        }
    }
    if (pos) {
        out += "[Pos]\r\nX=";
        AppendNumberText(out, pos->first);
        out += "\r\nY=";
        AppendNumberText(out, pos->second);
        out += "\r\n";
    }
    return out;
}

} // namespace

bool IsStorableApplicationName(std::string_view application) {
    return !application.empty() && application.find('=') == std::string_view::npos &&
           !NeedsProfileEncoding(application) && !IsProfileBlank(application.front());
}

fs::path PatronFilePath(std::string_view exeName) {
    std::string name = PathText(PathFromText(exeName).filename().stem());
    if (name.empty() || name == "." || name == "..") {
        name = "quillstorm";
    }
    return SettingsFolder() / PathFromText(name + ".AI");
}

Result AdoptOldPatronFile(const fs::path& file, const fs::path& old) {
    std::error_code ec;
    if (old.empty() || fs::exists(file, ec) || !fs::exists(old, ec)) {
        return Result::Ok();
    }
    std::string bytes;
    bool missing = false;
    if (const Result read = ReadWholeFile(old, bytes, missing); !read) {
        return Result::Failed("l'ancien fichier des Patrons " + guillemets(old.string()) + " n'a pu être lu (" +
                              read.message() + ")");
    }
    if (const Result written = ReplaceFileAtomically(file, bytes); !written) {
        return Result::Failed("l'ancien fichier des Patrons n'a pu être repris dans " + guillemets(file.string()) +
                              " (" + written.message() + ")");
    }
    return Result::Ok();
}

PatronFileLoad LoadPatronFile(const fs::path& file, PatronTable& table) {
    PatronFileLoad load;
    FileBytes bytes;
    bool missing = false;
    const Result read = ReadWholeFile(file, bytes, missing);
    if (missing) {
        table = PatronTable{};
        return load;
    }
    if (!read) {
        table = PatronTable{};
        load.problems.push_back("Le fichier des Patrons " + guillemets(file.string()) + " n'a pu être lu (" +
                                read.message() +
                                ") : aucun Patron chargé. Il sera mis de côté, non écrasé, à la prochaine écriture.");
        return load;
    }
    const std::size_t size = bytes.size();
    const ProfileFile profile = ProfileFile::parseFile(bytes.release(), size);
    const std::shared_ptr<const void> fileBytes = profile.sharedText();
    bool dropped = false;
    if (profile.readAsUtf8()) {
        load.problems.push_back("Le fichier des Patrons est enregistré en UTF-8 : il est lu comme tel et sera réécrit "
                                "en Windows-1252.");
        dropped = true;
    }
    if (profile.keysBeforeSections() > 0) {
        load.problems.push_back(std::to_string(profile.keysBeforeSections()) +
                                " clé(s) avant la première section, non réécrite(s).");
        dropped = true;
    }

    std::size_t posIndex = profile.sectionCount();
    for (std::size_t i = 0; i < profile.sectionCount(); ++i) {
        if (profile.sectionName(i) == kPosSection) {
            posIndex = i;
            break;
        }
    }
    if (posIndex > static_cast<std::size_t>(kSlotCount)) {
        load.problems.push_back("Le fichier tient " + std::to_string(posIndex) + " sections de Patrons : seules les " +
                                std::to_string(kSlotCount) + " premières sont chargées.");
        dropped = true;
    }
    // The load stops at "Pos" and the rewrite ends with it: what stands after it would go.
    if (const std::size_t after = profile.sectionCount() - std::min(posIndex + 1, profile.sectionCount()); after > 0) {
        load.problems.push_back("Le fichier tient " + std::to_string(after) +
                                " section(s) après la section « Pos » : elles ne sont pas chargées.");
        dropped = true;
    }
    // The window position, though, is read as the profile service finds it: from the first
    // section named "Pos" in any case (before a patron of that name takes its lists).
    for (std::size_t i = 0; i < profile.sectionCount(); ++i) {
        if (!EqualsIgnoringCase(profile.sectionName(i), kPosSection)) {
            continue;
        }
        const auto nonEmpty = [](std::optional<std::string> v) { return v && !v->empty() ? v : std::nullopt; };
        load.posX = nonEmpty(profile.findIn(i, "X"));
        load.posY = nonEmpty(profile.findIn(i, "Y"));
        break;
    }
    // The slots the file fills keep the room of their lists; the others are emptied whole.
    const std::size_t patrons = std::min(posIndex, static_cast<std::size_t>(kSlotCount));
    for (std::size_t i = 0; i < patrons; ++i) {
        table.patrons[i].clearKeepingRoom();
        loadPatron(profile, fileBytes, i, table.patrons[i], load.problems, dropped);
    }
    // The lists share the file's bytes while they make up most of it; a file that is mostly
    // something else is not kept alive for them.
    std::size_t shared = 0;
    for (std::size_t i = 0; i < patrons; ++i) {
        shared += table.patrons[i].xList.size() + table.patrons[i].yList.size();
    }
    if (shared < size / 2) {
        for (std::size_t i = 0; i < patrons; ++i) {
            for (ListText* list : {&table.patrons[i].xList, &table.patrons[i].yList}) {
                if (!list->empty()) {
                    *list = ListText(std::string(list->view()));
                }
            }
        }
    }
    for (std::size_t i = patrons; i < table.patrons.size(); ++i) {
        table.patrons[i] = Patron{};
    }
    table.PatronCount = static_cast<std::uint8_t>(patrons);
    if (posIndex < profile.sectionCount()) {
        if (const std::vector<std::string_view> unused = unusedKeys(profile, posIndex, {"X", "Y"}); !unused.empty()) {
            load.problems.push_back(
                "Section « Pos » : clé(s) inconnue(s) ou en double, non réécrite(s) : " + keyList(unused) + ".");
            dropped = true;
        }
    }
    if (dropped) {
        fs::path kept;
        const Result copied = KeepAside(file, false, kept);
        if (copied) {
            load.keptCopy = kept;
        }
        load.problems.push_back(copied ? "Une copie du fichier d'origine est gardée sous " + guillemets(kept.string()) +
                                             "."
                                       : "La copie du fichier d'origine n'a pu être faite (" + copied.message() + ").");
    }
    return load;
}

PatronFileWrite WritePatronFile(const fs::path& file, const PatronTable& table, double posX, double posY) {
    PatronFileWrite result;
    const std::string bytes = patronFileText(table, std::pair(posX, posY));
    // A file that could not be read at start still holds the user's patrons: never write over it.
    if (IsUnreadableFile(file)) {
        fs::path kept;
        if (const Result moved = KeepAside(file, true, kept)) {
            result.problems.push_back("L'ancien fichier des Patrons, illisible, est gardé sous " +
                                      guillemets(kept.string()) + ".");
        } else {
            result.ok = false;
            result.error = "L'ancien fichier des Patrons est illisible et n'a pu être mis de côté (" + moved.message() +
                           ") : il n'est pas remplacé.";
            return result;
        }
    }
    if (const Result replaced = ReplaceFileAtomically(file, bytes); !replaced) {
        result.ok = false;
        result.error = "Le fichier des Patrons " + guillemets(file.string()) +
                       " n'a pu être écrit : " + replaced.message() + ". L'ancien fichier est gardé.";
    }
    return result;
}

namespace {

std::string plural(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n > 1 ? many : one);
}

bool samePoints(const Patron& a, const Patron& b) {
    const int n = UsablePointCount(a);
    if (n != UsablePointCount(b)) {
        return false;
    }
    return std::equal(a.x.begin(), a.x.begin() + n, b.x.begin()) &&
           std::equal(a.y.begin(), a.y.begin() + n, b.y.begin());
}

bool alreadyHeld(const PatronTable& table, const Patron& p) {
    return std::any_of(table.patrons.begin(), table.patrons.end(),
                       [&p](const Patron& q) { return q.isStored() && q.name == p.name && samePoints(q, p); });
}

} // namespace

PatronFileWrite ExportPatronFile(const fs::path& file, const PatronTable& table, const std::vector<int>& slots) {
    PatronFileWrite result;
    PatronTable chosen;
    int k = 0;
    for (const int s : slots) {
        if (s < 0 || s >= kSlotCount || !table.patrons[static_cast<std::size_t>(s)].isStored() || k >= kSlotCount) {
            continue;
        }
        chosen.patrons[static_cast<std::size_t>(k++)] = table.patrons[static_cast<std::size_t>(s)];
    }
    chosen.PatronCount = static_cast<std::uint8_t>(k);
    if (k == 0) {
        result.ok = false;
        result.error = "Aucun patron à exporter.";
        return result;
    }
    if (const Result written = ReplaceFileAtomically(file, patronFileText(chosen, std::nullopt)); !written) {
        result.ok = false;
        result.error = "L'export vers " + guillemets(file.string()) + " a échoué : " + written.message() +
                       ". Rien n'a été écrit ; vos patrons sont intacts.";
    }
    return result;
}

PatronImport ImportPatronFile(const fs::path& file, PatronTable& table) {
    PatronImport result;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kImportLimitBytes) {
        result.error = "Le fichier " + guillemets(file.string()) + " fait " + std::to_string(size / kMegabyte) +
                       " Mo : c'est trop pour un fichier de patrons (" + std::to_string(kImportLimitBytes / kMegabyte) +
                       " Mo au plus). Rien n'est importé.";
        return result;
    }
    FileBytes bytes;
    bool missing = false;
    if (const Result read = ReadWholeFile(file, bytes, missing); !read || missing) {
        result.error = "Le fichier " + guillemets(file.string()) + " n'a pu être lu (" +
                       (missing ? std::string("il n'existe pas") : read.message()) + ") : rien n'est importé.";
        return result;
    }
    // A file that grew between the two looks.
    if (bytes.size() > kImportLimitBytes) {
        result.error = "Le fichier " + guillemets(file.string()) +
                       " est trop grand pour un fichier de patrons : rien "
                       "n'est importé.";
        return result;
    }
    const std::size_t length = bytes.size();
    const ProfileFile profile = ProfileFile::parseFile(bytes.release(), length);
    const std::shared_ptr<const void> fileBytes = profile.sharedText();
    std::vector<Patron> read;
    int looksLikePatrons = 0;
    for (std::size_t i = 0; i < profile.sectionCount() && profile.sectionName(i) != kPosSection; ++i) {
        bool patronKeys = false;
        for (const ProfileFile::Entry& e : profile.entriesIn(i)) {
            const PatronKey k = patronKey(e.key);
            patronKeys = patronKeys || k == PatronKey::X || k == PatronKey::Y || k == PatronKey::Ind;
        }
        if (!patronKeys) {
            ++result.badEntries;
            continue;
        }
        ++looksLikePatrons;
        Patron p;
        bool dropped = false;
        loadPatron(profile, fileBytes, i, p, result.problems, dropped);
        if (UsablePointCount(p) < 2) {
            ++result.badEntries;
            continue;
        }
        // The import's lists get their own bytes: the file read for it is let go at once.
        for (ListText* list : {&p.xList, &p.yList}) {
            if (!list->empty()) {
                *list = ListText(std::string(list->view()));
            }
        }
        read.push_back(std::move(p));
    }
    if (looksLikePatrons == 0) {
        result.error = "Le fichier " + guillemets(file.string()) +
                       " n'est pas un fichier de patrons (aucune section avec « Ind », « X » et « Y ») : rien "
                       "n'est importé.";
        result.problems.clear();
        return result;
    }
    result.ok = true;
    for (Patron& p : read) {
        if (alreadyHeld(table, p)) {
            ++result.leftOutDuplicate;
            continue;
        }
        const int slot = ChooseSaveSlot(table);
        if (slot < 0) {
            ++result.leftOutLimit;
            continue;
        }
        table.patrons[static_cast<std::size_t>(slot)] = std::move(p);
        ++table.PatronCount;
        ++result.added;
        result.addedSlots.push_back(slot);
    }
    return result;
}

std::string ImportSummary(const PatronImport& result) {
    if (!result.ok) {
        return result.error;
    }
    std::string text = result.added == 0 ? std::string("Aucun patron importé")
                                         : plural(result.added, "patron importé", "patrons importés");
    const int leftOut = result.leftOutLimit + result.leftOutDuplicate + result.badEntries;
    if (leftOut > 0) {
        text += " ; " + plural(leftOut, "laissé de côté", "laissés de côté") + " :";
        std::string why;
        const auto reason = [&why](int n, const std::string& what) {
            if (n > 0) {
                why += (why.empty() ? " " : ", ") + std::to_string(n) + " " + what;
            }
        };
        reason(result.leftOutLimit, "(limite de " + std::to_string(kSaveLimit) + " patrons atteinte)");
        reason(result.leftOutDuplicate, result.leftOutDuplicate > 1 ? "(déjà présents)" : "(déjà présent)");
        reason(result.badEntries, result.badEntries > 1 ? "(entrées illisibles)" : "(entrée illisible)");
        text += why;
    }
    return text + ".";
}

} // namespace qs
