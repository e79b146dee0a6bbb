#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace qs::hook {

struct StrokePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const StrokePoint&) const = default;
};

inline constexpr std::size_t kMaxStrokePoints = 501;
// A hand holding a mouse still while clicking drifts by one to three pixels; a hold that never
// leaves this radius around the press is a click, not a stroke.
inline constexpr std::int32_t kClickRadius = 4;

// Collects the points of one hold of the right button. A long stroke never grows past
// kMaxStrokePoints: when full, every other point is dropped and later points are sampled half
// as often, so the whole shape survives, with the first and the last point kept exactly.
class StrokeRecorder {
public:
    void begin(std::int32_t x, std::int32_t y);
    void add(std::int32_t x, std::int32_t y);
    // Ends the hold; true when the pointer went beyond kClickRadius (a stroke, points() valid).
    bool finish();
    void cancel();

    bool recording() const { return m_recording; }
    // The pointer has gone beyond kClickRadius since the press.
    bool moved() const { return m_moved; }
    const std::vector<StrokePoint>& points() const { return m_points; }

private:
    void keep(StrokePoint p);

    std::vector<StrokePoint> m_points;
    StrokePoint m_press;
    StrokePoint m_latest;
    bool m_latestKept = true;
    std::size_t m_stride = 1;
    std::size_t m_sinceKept = 0;
    bool m_recording = false;
    bool m_moved = false;
};

// The last finished stroke, written by the capture thread and read by the caller's thread.
class LastStroke {
public:
    void store(const std::vector<StrokePoint>& points);
    // Copies at most kMaxStrokePoints points into out; returns how many.
    std::int32_t copyTo(StrokePoint* out) const;

private:
    mutable std::mutex m_mutex;
    std::vector<StrokePoint> m_points;
};

} // namespace qs::hook
