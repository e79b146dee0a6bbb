#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qs {

// A path as the UTF-8 text the rest of the program (and Qt) keeps, and back. On Windows a path
// holds UTF-16 and a narrow std::string is not read as UTF-8 (mingw's library takes it byte by
// byte), so a name like "C:\Users\Жук" only survives through the UTF-8 forms. On Linux both
// are the bytes themselves.
inline std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path PathFromText(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace qs
