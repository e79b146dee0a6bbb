#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// An INI-style profile read into memory with the rules of the Windows profile service: key
// names compared without regard to case, the first matching key of a section wins, values
// trimmed of blanks and enclosing quotes. Text is UTF-8 in memory. The patron file writer
// writes whole files itself, so the profile is only ever read.
//
// A value that these rules could not give back whole is stored encoded: "&" followed by the
// text in which line breaks and other control characters (a tab only at either end, where the
// rules would trim it), characters that Windows-1252 cannot hold, "&" itself, a leading blank
// or quote and a trailing blank are written "&#N;" (N the decimal code point). Every other value, including every value
// of a file written without such characters, is stored and read exactly as it stands; a stored value is decoded only
// when it starts with "&" and every "&" after that begins a well-formed "&#N;" (there is at least one).
class ProfileFile {
public:
    // One key line of a section: the key's name and its value as stored (encoded when it had to
    // be), both into the text that the profile keeps.
    struct Entry {
        std::string_view key;
        std::string_view value;
    };

    // Parses the bytes as they stand on disk (CR LF, LF or CR line ends). They are Windows-1252,
    // unless they are valid UTF-8 that starts with a byte-order mark or holds at least one
    // multi-byte sequence (an editor re-saved the file so; a Windows-1252 file of real text is
    // almost never valid UTF-8): such a file is read as UTF-8. A byte-order mark is never text. Only the lines that
    // hold a byte beyond ASCII are converted, so that a file of number lists is not copied once more. A section line
    // holds the name between "[" and the last "]"; a line with "[" and no "]" is a key line like any other. A key line
    // is name=value; other lines (comments, malformed ones, keys before the first section) are never matched.
    // The profile keeps a copy of the bytes.
    static ProfileFile parseFile(std::string_view bytes);
    // The same with the bytes handed over (size of them at bytes), so that a large file is not copied.
    static ProfileFile parseFile(std::unique_ptr<char[]> bytes, std::size_t size);

    // Names and values point into the profile's own text, which moves with it.
    ProfileFile(ProfileFile&&) noexcept = default;
    ProfileFile& operator=(ProfileFile&&) noexcept = default;
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;
    ~ProfileFile() = default;

    // The file was read as UTF-8 (see parseFile).
    bool readAsUtf8() const { return m_utf8; }

    // The sections one by one in file order, so that two sections of the same name stay apart.
    std::size_t sectionCount() const { return m_sections.size(); }
    std::string_view sectionName(std::size_t index) const { return m_sections[index].name; }
    // The key lines of that section in file order, repeats included; a read only ever sees the
    // first of each name.
    std::span<const Entry> entriesIn(std::size_t index) const {
        return std::span<const Entry>(m_entries).subspan(m_sections[index].first, m_sections[index].count);
    }
    // The decoded value of the first matching key of that one section; nullopt when the key does
    // not exist (to tell "missing" from "empty").
    std::optional<std::string> findIn(std::size_t index, std::string_view key) const;
    // The bytes of the file, for a reader that keeps views of values beyond the profile's life:
    // the values of the lines that needed no conversion lie in them (holds tells).
    std::shared_ptr<const char[]> sharedText() const { return m_text; }
    bool holds(std::string_view piece) const;
    // Key lines before the first section, which no read can reach.
    std::size_t keysBeforeSections() const { return m_keysBeforeSections; }

private:
    struct Section {
        std::string_view name;
        std::size_t first = 0; // its entries in m_entries
        std::size_t count = 0;
    };
    ProfileFile() = default;
    void parseLines(std::string_view text);

    std::shared_ptr<char[]> m_text;
    std::size_t m_size = 0;              // of m_text
    std::unique_ptr<char[]> m_converted; // the lines of a Windows-1252 file that were not ASCII, in UTF-8
    std::vector<Section> m_sections;
    std::vector<Entry> m_entries;
    std::size_t m_keysBeforeSections = 0;
    bool m_utf8 = false;
};

// The blanks of the profile rules: trimmed from both ends of names and values. Vertical tab,
// form feed and ^Z count, as the Windows profile service counts them.
bool IsProfileBlank(char c);

// The stored form of a value under the rules above, and back.
bool NeedsProfileEncoding(std::string_view value);
std::string EncodeProfileValue(std::string_view value);
std::string DecodeProfileValue(std::string_view stored);

} // namespace qs
