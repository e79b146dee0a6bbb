#include "ui/common/TextTypist.h"

namespace qs::ui {

TextTypist::TextTypist(KeySender& keys, QObject* parent) : QObject(parent), m_keys(keys) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TextTypist::next);
}

// A text cut short by the end of the program leaves no key held down either.
TextTypist::~TextTypist() {
    cancel();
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
}

void TextTypist::next() {
    if (!m_run) {
        return;
    }
    if (m_run->step(kChunkStrokes)) {
        m_run.reset();
        m_timer.stop();
        return;
    }
    m_timer.start();
}

} // namespace qs::ui
