#pragma once

#include <linux/input.h>

#include <string>
#include <utility>
#include <vector>

namespace qs::hook::evdev::test {

// Event streams written as short words, so a test shows what a mouse sent at a glance:
// "x5" "y-3" REL_X/REL_Y, "w1" "h-1" the wheels, "L1" "R0" "M1" "S1" "E1" the buttons (left,
// right, middle, side, extra; 1 press, 0 release), "scan" a MSC_SCAN, "|" a SYN_REPORT, "drop"
// a SYN_DROPPED, "@2" the device the following words come from (1 unless said).
std::vector<std::pair<int, input_event>> parseEvents(const std::string& text);
// Frames back in the same words ("@2" never appears: the virtual mouse is one device).
std::string describe(const std::vector<input_event>& events);

} // namespace qs::hook::evdev::test
