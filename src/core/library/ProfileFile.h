#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// An INI-style profile held in memory with the rules of the Windows profile service: section
// and key names compared without regard to case, the first matching key of the first matching
// section wins, values trimmed of blanks and enclosing quotes, a write replaces in place or
// appends. Text is UTF-8 in memory.
class ProfileFile {
public:
    // Parses text already converted to UTF-8 (CR LF, LF or CR line ends).
    static ProfileFile parse(std::string_view text);

    std::vector<std::string> sectionNames() const;
    // Empty when the section or key does not exist.
    std::string ReadProfileValue(std::string_view section, std::string_view key) const;
    // nullopt when the section or key does not exist (to tell "missing" from "empty").
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    void WriteProfileValue(std::string_view section, std::string_view key, std::string_view value);

    // The whole profile as UTF-8 text with CR LF line ends.
    std::string serialize() const;

private:
    struct Entry {
        std::string key;
        std::string value;
        std::string rawLine; // other lines (comments, malformed) kept as they were
        bool isKey = true;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Entry> m_preamble;
    std::vector<Section> m_sections;
};

} // namespace qs
