#include "ui/common/TextTypist.h"

namespace qs::ui {

namespace {

constexpr std::uint16_t kEscape = 0x1B;

} // namespace

TextTypist::TextTypist(KeySender& keys, EscapeWatch* escape, QObject* parent)
    : QObject(parent), m_keys(keys), m_escape(escape) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TextTypist::next);
}

// A text cut short by the end of the program leaves no key held down either.
TextTypist::~TextTypist() {
    cancel();
}

void TextTypist::stopWhen(std::function<bool()> ownWindowHasKeys, std::function<void()> stopped) {
    m_ownWindowHasKeys = std::move(ownWindowHasKeys);
    m_stopped = std::move(stopped);
}

void TextTypist::focusMoved() {
    if (m_run) {
        stoppedByOwnWindow();
    }
}

bool TextTypist::stoppedByOwnWindow() {
    if (!m_ownWindowHasKeys || !m_ownWindowHasKeys()) {
        return false;
    }
    cancel();
    if (m_stopped) {
        m_stopped();
    }
    return true;
}

void TextTypist::type(std::vector<KeyStroke> strokes) {
    cancel();
    m_run.emplace(m_keys, std::move(strokes));
    // The first chunk goes out at once, as a short text always did.
    next();
}

void TextTypist::cancel() {
    m_timer.stop();
    if (m_run) {
        m_run->cancel();
        m_run.reset();
    }
    watchEscape(false);
}

void TextTypist::next() {
    if (!m_run) {
        return;
    }
    if (m_watching && m_escape->pressed()) {
        cancel();
        return;
    }
    if (stoppedByOwnWindow()) {
        return;
    }
    // The text's own Escape would stop it where the desktop cannot tell it from the user's.
    if (m_run->pressesAhead(kEscape, kChunkStrokes)) {
        watchEscape(false);
    }
    if (m_run->step(kChunkStrokes)) {
        m_run.reset();
        m_timer.stop();
        watchEscape(false);
        return;
    }
    // Only a text that outlasts its first chunk can be stopped: a short one never takes Escape.
    watchEscape(true);
    m_timer.start();
}

void TextTypist::watchEscape(bool on) {
    if (m_escape == nullptr || on == m_watching) {
        return;
    }
    if (on) {
        m_watching = m_escape->watch();
    } else {
        m_escape->unwatch();
        m_watching = false;
    }
}

} // namespace qs::ui
