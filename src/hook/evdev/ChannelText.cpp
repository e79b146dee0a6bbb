#include "hook/evdev/ChannelText.h"

#include <charconv>

namespace qs::hook::evdev {

namespace {

constexpr std::string_view kStroke = "stroke";

} // namespace

std::string strokeLine(const std::vector<StrokePoint>& points) {
    std::string line(kStroke);
    for (const StrokePoint& p : points) {
        line += ' ';
        line += std::to_string(p.x);
        line += ',';
        line += std::to_string(p.y);
    }
    line += '\n';
    return line;
}

std::optional<std::vector<StrokePoint>> parseStrokeLine(const std::string& line) {
    if (line.compare(0, kStroke.size(), kStroke) != 0) {
        return std::nullopt;
    }
    std::vector<StrokePoint> points;
    const char* at = line.data() + kStroke.size();
    const char* const end = line.data() + line.size();
    while (at != end) {
        if (*at != ' ' || points.size() == kMaxStrokePoints) {
            return std::nullopt;
        }
        StrokePoint p;
        auto [afterX, xError] = std::from_chars(at + 1, end, p.x);
        if (xError != std::errc{} || afterX == end || *afterX != ',') {
            return std::nullopt;
        }
        auto [afterY, yError] = std::from_chars(afterX + 1, end, p.y);
        if (yError != std::errc{}) {
            return std::nullopt;
        }
        points.push_back(p);
        at = afterY;
    }
    return points;
}

} // namespace qs::hook::evdev
