#pragma once

#include <string_view>

namespace qs {

enum class ConsoleStream { Output, Error };

// Writes UTF-8 text to the program's standard output or error so that it reads right where it
// lands. A file or pipe gets the UTF-8 bytes. On Windows a console gets the text through the
// wide API (its code page would turn letters outside it into "?"), and the windowed program,
// which has no output of its own when started from a console window, writes to that console.
// Nothing happens when there is nowhere to write.
void WriteConsoleText(ConsoleStream stream, std::string_view utf8);

} // namespace qs
