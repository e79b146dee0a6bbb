#include "hook/common/EntryPoints.h"

#include <algorithm>
#include <cstring>

namespace qs::hook {

void copyStrokeOut(const LastStroke& last, QsHookPoint* first, std::int32_t* count) {
    static_assert(sizeof(QsHookPoint) == sizeof(StrokePoint));
    if (count == nullptr) {
        return;
    }
    *count = 0;
    if (first == nullptr) {
        return;
    }
    StrokePoint points[kMaxStrokePoints];
    const std::int32_t n = last.copyTo(points);
    for (std::int32_t i = 0; i < n; ++i) {
        first[i] = {points[i].x, points[i].y};
    }
    *count = n;
}

std::int32_t copyErrorOut(const std::string& message, char* buffer, std::int32_t size) {
    if (buffer != nullptr && size > 0) {
        const auto n = std::min(message.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, message.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<std::int32_t>(message.size());
}

} // namespace qs::hook
