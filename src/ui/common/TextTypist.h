#pragma once

#include "core/actions/TypingRun.h"
#include "platform/EscapeWatch.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace qs::ui {

// Types a parsed text from the event loop, a chunk of strokes at a time: a long text leaves the
// windows, the tray and the capture notices answering between chunks, and a new stroke or the
// user's Escape can stop it. One text at a time: a new one stops the one before.
class TextTypist final : public QObject {
public:
    // Enough for a line of text per chunk, small enough that a chunk never holds the
    // interface for long.
    static constexpr std::size_t kChunkStrokes = 256;

    // escape: watched while a text longer than a chunk is typed; none, no stop by Escape.
    explicit TextTypist(KeySender& keys, EscapeWatch* escape = nullptr, QObject* parent = nullptr);
    ~TextTypist() override;
    TextTypist(const TextTypist&) = delete;
    TextTypist& operator=(const TextTypist&) = delete;

    // ownWindowHasKeys: whether typed keys would now reach one of this program's windows. A text
    // never goes there: it is not started, or it stops before its next chunk, and stopped says so.
    // Keys typed into our own window would also make the toolkit stamp its user time on every
    // key, which a window manager holding a click's frozen pointer grab cannot keep up with.
    void stopWhen(std::function<bool()> ownWindowHasKeys, std::function<void()> stopped);
    void type(std::vector<KeyStroke> strokes);
    // The focus moved: a running text stops at once when it moved to one of our windows.
    void focusMoved();
    // Stops a running text: the keys it holds are released, the lock keys put back.
    void cancel();
    bool typing() const { return m_run.has_value(); }

private:
    void next();
    void watchEscape(bool on);
    bool stoppedByOwnWindow();

    KeySender& m_keys;
    EscapeWatch* m_escape;
    bool m_watching = false;
    std::function<bool()> m_ownWindowHasKeys;
    std::function<void()> m_stopped;
    std::optional<TypingRun> m_run;
    QTimer m_timer;
};

} // namespace qs::ui
