#include "hook/sway/SwayBindings.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace qs::hook::sway {

namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The config's commands one a line, as sway reads them: continued lines joined, comments
// dropped, and the lines of a block ("bindsym --release {", "mode \"resize\" {") prefixed by
// the block's opening words.
std::vector<std::string> configCommands(const std::string& config) {
    std::vector<std::string> commands;
    std::vector<std::string> blocks;
    std::istringstream in(config);
    std::string line;
    std::string pending;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.back() == '\\') {
            line.pop_back();
            pending += line;
            continue;
        }
        pending += line;
        line = trimmed(pending);
        pending.clear();
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line == "}") {
            if (!blocks.empty()) {
                blocks.pop_back();
            }
            continue;
        }
        const std::string prefix = blocks.empty() ? std::string() : blocks.back() + " ";
        if (line.back() == '{') {
            blocks.push_back(trimmed(prefix + line.substr(0, line.size() - 1)));
            continue;
        }
        commands.push_back(prefix + line);
    }
    return commands;
}

// A binding that sway would take for the capture's own: the same button, no modifier, the
// whole window, and none of the flags that make another binding of it.
bool sameBinding(const std::vector<std::string>& flags, const std::string& keys, const std::string& buttonName) {
    if (lower(keys) != buttonName) {
        return false;
    }
    bool wholeWindow = false;
    for (const std::string& flag : flags) {
        if (flag == "--whole-window") {
            wholeWindow = true;
        } else if (flag == "--exclude-titlebar" || flag == "--locked" || flag == "--inhibited" ||
                   (flag.rfind("--input-device=", 0) == 0 && flag != "--input-device=*") ||
                   flag.rfind("--group=", 0) == 0) {
            return false;
        }
    }
    return wholeWindow;
}

} // namespace

UserBindings UserButtonBindings(const std::string& config, const std::string& buttonName) {
    UserBindings found;
    for (const std::string& command : configCommands(config)) {
        std::istringstream words(command);
        std::string word;
        words >> word;
        if (word != "bindsym") {
            continue;
        }
        std::vector<std::string> flags;
        while (words >> word && word.rfind("--", 0) == 0) {
            flags.push_back(word);
        }
        if (!sameBinding(flags, word, buttonName)) {
            continue;
        }
        std::string rest;
        std::getline(words, rest);
        rest = trimmed(rest);
        if (rest.empty()) {
            continue;
        }
        // The later line wins, as in sway.
        const bool release = std::find(flags.begin(), flags.end(), "--release") != flags.end();
        (release ? found.release : found.press) = rest;
    }
    return found;
}

std::string RestoreCommand(const std::string& buttonName, bool release, const std::string& command) {
    if (command.empty()) {
        return {};
    }
    std::string restore = "bindsym --no-warn --whole-window ";
    restore += release ? "--release " : "";
    restore += buttonName + " ";
    if (command.find_first_of(";,") == std::string::npos) {
        return restore + command;
    }
    // sway splits a command line at ';' and ',' outside quotes, and takes the quotes off the
    // binding's words: quoted whole, the binding keeps all its commands.
    for (const char quote : {'"', '\''}) {
        if (command.find(quote) == std::string::npos) {
            restore += quote;
            restore += command;
            restore += quote;
            return restore;
        }
    }
    return {};
}

std::string BoundMarker(const std::string& buttonName) {
    return "bound " + buttonName + "\n";
}

std::string BoundButtonOf(const std::string& marker) {
    const std::string prefix = "bound button";
    const std::string line = trimmed(marker.substr(0, marker.find('\n')));
    if (line.rfind(prefix, 0) != 0 || line.size() == prefix.size() || line.size() > prefix.size() + 2 ||
        !std::all_of(line.begin() + static_cast<std::ptrdiff_t>(prefix.size()), line.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return {};
    }
    return line.substr(std::string("bound ").size());
}

} // namespace qs::hook::sway
