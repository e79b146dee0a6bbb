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
#include <cstdlib>
#include <set>

namespace qs {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPosSection = "Pos";
constexpr std::string_view kNameKey = "Nom";
constexpr std::string_view kActionKey = "Actionassocié";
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
std::vector<std::string> unusedKeys(const ProfileFile& profile, std::size_t index,
                                    std::initializer_list<std::string_view> used) {
    std::vector<std::string> unused;
    std::set<std::string> seen;
    for (const std::string& key : profile.keysIn(index)) {
        const bool known =
            std::any_of(used.begin(), used.end(), [&key](std::string_view u) { return EqualsIgnoringCase(key, u); });
        if (!known || !seen.insert(Utf8ToUpper(key)).second) {
            unused.push_back(key);
        }
    }
    return unused;
}

std::string keyList(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& key : keys) {
        out += (out.empty() ? "" : ", ") + guillemets(key);
    }
    return out;
}

std::optional<int> readInd(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::optional<double> v = ParseNumberText(*text);
    if (!v || *v < 0 || *v > kMaxPointCount || std::floor(*v) != *v) {
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

void loadPatron(ProfileFile& profile, std::size_t index, Patron& p, std::vector<std::string>& problems, bool& dropped) {
    const std::optional<std::string> realName = profile.findIn(index, kNameKey);
    p.name = realName && !realName->empty() ? *realName : profile.sectionName(index);
    if (p.name.empty() || p.name == kEmptiedName) {
        problems.push_back("Une section au nom inutilisable (" + guillemets(p.name) +
                           ") est chargée sous le nom « SANS_NOM ».");
        p.name = "SANS_NOM";
    }
    const std::optional<std::string> indText = profile.findIn(index, "Ind");
    std::string xs = profile.takeStoredIn(index, "X").value_or(std::string());
    std::string ys = profile.takeStoredIn(index, "Y").value_or(std::string());
    const PointList lx = ReadPointList(xs, p.x, nullptr);
    const PointList ly = ReadPointList(ys, p.y, nullptr);
    const int held = std::min(lx.pieces, ly.pieces);
    const int most = std::max(lx.pieces, ly.pieces);
    const std::string who = "Patron " + guillemets(p.name) + " : ";

    int count = std::min(held, kMaxPointCount);
    if (const std::optional<int> ind = readInd(indText); !ind) {
        problems.push_back(
            who + (indText ? "valeur « Ind » non numérique (" + guillemets(*indText) + ")" : "valeur « Ind » absente") +
            " ; " + std::to_string(count) + " points retenus d'après ses listes X et Y.");
    } else if (*ind > held) {
        problems.push_back(who + "« Ind » annonce " + std::to_string(*ind) +
                           " points, ses listes X et Y n'en donnent que " + std::to_string(held) + " ; " +
                           std::to_string(count) + " points retenus.");
    } else {
        count = *ind;
    }
    if (most > count) {
        problems.push_back(who + std::to_string(most - count) + " valeurs au-delà de ses " + std::to_string(count) +
                           " points ne seront pas réécrites.");
        dropped = true;
    }
    if (most > kSplitBufferSize) {
        problems.push_back(who + "ses listes dépassent 5001 valeurs (" + std::to_string(most) + ").");
    }
    if (lx.notNumbers + ly.notNumbers > 0) {
        problems.push_back(who + std::to_string(lx.notNumbers + ly.notNumbers) +
                           " valeurs non numériques comptées comme 0 (leur texte est gardé).");
    }
    p.pointCount = static_cast<std::int16_t>(count);
    // Lists in the usual form are kept whole; others piece by piece, so a rewrite gives them back.
    const auto keep = [count](std::string&& raw, const PointList& list, std::string& whole,
                              std::vector<std::string>& texts) {
        if (list.usualForm) {
            whole = list.pieces == count ? std::move(raw) : FirstPieces(std::move(raw), count);
        } else {
            std::vector<float> ignored;
            ReadPointList(raw, ignored, &texts);
            texts.resize(static_cast<std::size_t>(count));
        }
    };
    keep(std::move(xs), lx, p.xList, p.xText);
    keep(std::move(ys), ly, p.yList, p.yText);
    std::optional<std::string> action = profile.findIn(index, kActionKey);
    bool actionInUtf8 = false;
    if (!action) {
        if (const std::optional<std::string> saved = profile.findIn(index, actionKeyInUtf8Bytes())) {
            action = fromUtf8Bytes(*saved);
            actionInUtf8 = true;
            problems.push_back(who + "clé « Actionassocié » enregistrée en UTF-8 ; son action est reprise.");
            dropped = true;
        }
    }
    p.action = action.value_or(std::string());
    const std::vector<std::string> unused =
        actionInUtf8 ? unusedKeys(profile, index, {"Ind", "X", "Y", kNameKey, actionKeyInUtf8Bytes()})
                     : unusedKeys(profile, index, {"Ind", "X", "Y", kNameKey, kActionKey});
    if (!unused.empty()) {
        problems.push_back(who + "clé(s) inconnue(s) ou en double, non réécrite(s) : " + keyList(unused) + ".");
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
                const std::string& whole, int n) {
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
        appendKept(out, std::string_view(whole).substr(0, lastDot + 1));
        appendLast(std::string_view(whole).substr(lastDot + 1));
        return;
    }
    // Written a chunk at a time: a saved patron's 501 numbers go in with a few appends.
    std::array<char, 4096> chunk{};
    char* at = chunk.data();
    for (int j = 0; j < n; ++j) {
        if (chunk.data() + chunk.size() - at < static_cast<std::ptrdiff_t>(kNumberTextRoom + 1)) {
            out.append(chunk.data(), at);
            at = chunk.data();
        }
        *at++ = '.';
        at = WriteNumberText(at, static_cast<double>(values[static_cast<std::size_t>(j)]));
    }
    out.append(chunk.data(), at);
}

std::string patronFileText(const PatronTable& table, double posX, double posY) {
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
        appendList(out, p.x, p.xText, p.xList, n);
        out += "\r\nY=";
        appendList(out, p.y, p.yText, p.yList, n);
        out += "\r\n";
        out += Utf8ToCp1252(kActionKey);
        out += '=';
        out += Utf8ToCp1252(EncodeProfileValue(p.action));
        out += "\r\n";
        if (needsName) {
            out += kNameKey;
            out += '=';
            out += Utf8ToCp1252(EncodeProfileValue(p.name));
            out += "\r\n";
        }
    }
    out += "[Pos]\r\nX=";
    AppendNumberText(out, posX);
    out += "\r\nY=";
    AppendNumberText(out, posY);
    out += "\r\n";
    return out;
}

} // namespace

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
    table = PatronTable{};
    PatronFileLoad load;
    std::string bytes;
    bool missing = false;
    const Result read = ReadWholeFile(file, bytes, missing);
    if (missing) {
        return load;
    }
    if (!read) {
        load.problems.push_back("Le fichier des Patrons " + guillemets(file.string()) + " n'a pu être lu (" +
                                read.message() +
                                ") : aucun Patron chargé. Il sera mis de côté, non écrasé, à la prochaine écriture.");
        return load;
    }
    ProfileFile profile = ProfileFile::parseFile(bytes);
    bytes = std::string();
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
    const std::size_t patrons = std::min(posIndex, static_cast<std::size_t>(kSlotCount));
    for (std::size_t i = 0; i < patrons; ++i) {
        loadPatron(profile, i, table.patrons[i], load.problems, dropped);
    }
    table.PatronCount = static_cast<std::uint8_t>(patrons);
    if (posIndex < profile.sectionCount()) {
        if (const std::vector<std::string> unused = unusedKeys(profile, posIndex, {"X", "Y"}); !unused.empty()) {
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
    const std::string bytes = patronFileText(table, posX, posY);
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

} // namespace qs
