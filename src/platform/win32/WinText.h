#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qs::win32 {

// Text crosses the Win32 API in UTF-16; the rest of the program keeps UTF-8.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// The system's own words for an error code (GetLastError), in the user's language.
std::string Describe(std::uint32_t error);

} // namespace qs::win32
