#pragma once

#include <string>
#include <string_view>

namespace qs {

// Windows-1252 on disk, UTF-8 in memory. Every byte reads and writes back unchanged (the five
// bytes 1252 leaves unassigned stand for the C1 controls of the same value). A character that
// 1252 cannot hold becomes "?" and sets unmappable; the patron file never hands it one, because
// such values are stored encoded first (see ProfileFile.h).
std::string Cp1252ToUtf8(std::string_view bytes);
// The same written at out, which has room for three bytes for each byte; returns the end.
char* Cp1252ToUtf8(std::string_view bytes, char* out);
std::string Utf8ToCp1252(std::string_view utf8, bool* unmappable = nullptr);
// The 1252 byte of a code point, -1 when there is none.
int Cp1252Byte(char32_t cp);

} // namespace qs
