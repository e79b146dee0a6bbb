#include "hook/common/EntryPoints.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace qs::hook {

namespace {

// True when the caller's record is long enough to hold the field that ends at offset + width.
bool covers(const QsHookOptions& record, std::size_t offset, std::size_t width) {
    return record.size >= offset + width;
}

std::vector<std::string> splitLines(const std::string& list) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find('\n', start), list.size());
        if (end > start) {
            lines.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

} // namespace

bool readOptions(const QsHookOptions* record, CaptureOptions& options, std::string& error) {
    CaptureOptions wanted;
    if (record != nullptr) {
        if (covers(*record, offsetof(QsHookOptions, button), sizeof record->button)) {
            const int32_t button = record->button;
            if (button != 2 && button != 3 && button != 8 && button != 9) {
                error = "Bouton de geste " + std::to_string(button) +
                        " refusé : seuls les boutons 2, 3, 8 et 9 peuvent porter les gestes.";
                return false;
            }
            wanted.button = static_cast<unsigned>(button);
        }
        if (covers(*record, offsetof(QsHookOptions, excludedClasses), sizeof record->excludedClasses) &&
            record->excludedClasses != nullptr) {
            wanted.excludedClasses = splitLines(record->excludedClasses);
        }
        if (covers(*record, offsetof(QsHookOptions, fullscreenPassThrough), sizeof record->fullscreenPassThrough)) {
            wanted.fullscreenPassThrough = record->fullscreenPassThrough != 0;
        }
        if (covers(*record, offsetof(QsHookOptions, holdToDragMs), sizeof record->holdToDragMs)) {
            const int32_t ms = record->holdToDragMs;
            if (ms != 0 && (ms < 100 || ms > 2000)) {
                error = "Délai de maintien " + std::to_string(ms) + " ms refusé : 0 (jamais) ou de 100 à 2000 ms.";
                return false;
            }
            wanted.holdToDragMs = ms;
        }
    }
    options = std::move(wanted);
    return true;
}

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
