#include "platform/ConsoleText.h"

#include <cstdio>

namespace qs {

void WriteConsoleText(ConsoleStream stream, std::string_view utf8) {
    std::FILE* file = stream == ConsoleStream::Output ? stdout : stderr;
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    std::fflush(file);
}

} // namespace qs
