#include "support/FakeDialogs.h"

namespace qs::test {

int FakeDialogs::messageBox(const std::string& text, const std::string& title, int style) {
    asked.push_back({"message", text, title, style});
    if (buttons.empty()) {
        ++unexpected;
        return mb::kCancel;
    }
    const int b = buttons.front();
    buttons.pop_front();
    return b;
}

std::string FakeDialogs::inputBox(const std::string& prompt, const std::string& title, const std::string&) {
    asked.push_back({"input", prompt, title, 0});
    if (inputs.empty()) {
        ++unexpected;
        return {};
    }
    std::string a = inputs.front();
    inputs.pop_front();
    return a;
}

std::int32_t FakeDialogs::chooseColour(std::int32_t initial) {
    asked.push_back({"colour", {}, {}, 0});
    if (colours.empty()) {
        ++unexpected;
        return initial;
    }
    const std::int32_t c = colours.front();
    colours.pop_front();
    return c < 0 ? initial : c;
}

std::string FakeDialogs::chooseFile(bool save, const std::string& title, const std::string& suggested) {
    asked.push_back({"file", suggested, title, save ? 1 : 0});
    if (files.empty()) {
        ++unexpected;
        return {};
    }
    std::string f = files.front();
    files.pop_front();
    return f;
}

} // namespace qs::test
