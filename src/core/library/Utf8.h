#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qs {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at text[pos] and advances pos. A malformed or truncated
// sequence yields kReplacementChar for one byte, so that a scan always moves on.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos, bool* malformed = nullptr);
void AppendUtf8(std::string& out, char32_t cp);
std::size_t Utf8Length(std::string_view text);
// No byte beyond 0x7F: the same text in UTF-8 and in Windows-1252.
bool IsAscii(std::string_view text);

// Upper case of Latin (accented letters included), Greek and Cyrillic letters; other characters
// and malformed bytes are kept as they are. The number of characters never changes.
char32_t ToUpperChar(char32_t cp);
std::string Utf8ToUpper(std::string_view text);
// Equality without regard to case, as section and key names of the profile are compared.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

} // namespace qs
