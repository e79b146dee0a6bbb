#include "EventText.h"

#include <sstream>
#include <stdexcept>

namespace qs::hook::evdev::test {

namespace {

struct Word {
    const char* prefix;
    unsigned short type;
    unsigned short code;
};

constexpr Word kWords[] = {
    {"x", EV_REL, REL_X},     {"y", EV_REL, REL_Y},       {"w", EV_REL, REL_WHEEL},  {"h", EV_REL, REL_HWHEEL},
    {"L", EV_KEY, BTN_LEFT},  {"R", EV_KEY, BTN_RIGHT},   {"M", EV_KEY, BTN_MIDDLE}, {"S", EV_KEY, BTN_SIDE},
    {"E", EV_KEY, BTN_EXTRA}, {"scan", EV_MSC, MSC_SCAN}, {"|", EV_SYN, SYN_REPORT}, {"drop", EV_SYN, SYN_DROPPED},
};

input_event make(unsigned short type, unsigned short code, int value) {
    input_event e{};
    e.type = type;
    e.code = code;
    e.value = value;
    return e;
}

} // namespace

std::vector<std::pair<int, input_event>> parseEvents(const std::string& text) {
    std::vector<std::pair<int, input_event>> out;
    std::istringstream in(text);
    int device = 1;
    for (std::string word; in >> word;) {
        if (word[0] == '@') {
            device = std::stoi(word.substr(1));
            continue;
        }
        bool known = false;
        for (const Word& w : kWords) {
            const std::string prefix = w.prefix;
            const bool exact = w.type == EV_SYN || w.type == EV_MSC;
            if (exact ? word == prefix : word.rfind(prefix, 0) == 0 && word.size() > prefix.size()) {
                out.emplace_back(device, make(w.type, w.code, exact ? 0 : std::stoi(word.substr(prefix.size()))));
                known = true;
                break;
            }
        }
        if (!known) {
            throw std::invalid_argument("unknown event word " + word);
        }
    }
    return out;
}

std::string describe(const std::vector<input_event>& events) {
    std::string out;
    for (const input_event& e : events) {
        for (const Word& w : kWords) {
            if (w.type == e.type && w.code == e.code) {
                out += out.empty() ? "" : " ";
                out += w.prefix;
                if (e.type != EV_SYN && e.type != EV_MSC) {
                    out += std::to_string(e.value);
                }
            }
        }
    }
    return out;
}

} // namespace qs::hook::evdev::test
