#include "platform/kwin/KwinKeySender.h"

#include "platform/kwin/KwinFakeInput.h"
#include "platform/x11/VirtualKeys.h"

#include <QThread>

#include <cstdio>

#include <xkbcommon/xkbcommon.h>

namespace qs::kwin {

namespace {

// The window reads the clipboard a moment after Ctrl+V, and the clipboard tells nobody when it
// did (a source that serves one paste only would go to a clipboard manager such as Klipper,
// which reads every new selection): the previous text is left to the window this long.
constexpr unsigned long kPasteSettleMs = 150;

} // namespace

KwinKeySender::KwinKeySender(KwinFakeInput& input, const QString& copyProgram, const QString& pasteProgram)
    : m_input(input), m_clipboard(copyProgram, pasteProgram) {}

bool KwinKeySender::ready() {
    std::string error;
    if (m_input.connect(error)) {
        return true;
    }
    if (!m_missingTold) {
        m_missingTold = true;
        std::fprintf(stderr, "quillstorm: %s\n", error.c_str());
    }
    return false;
}

void KwinKeySender::keyEvent(std::uint16_t vk, std::uint8_t, std::uint32_t flags) {
    if (!ready()) {
        return;
    }
    if (const std::optional<KwinFakeInput::Key> key = m_input.keyFor(x11::keysymForVirtualKey(vk))) {
        m_input.key(key->code, (flags & keyflag::kUp) == 0);
        m_input.sync();
    }
}

void KwinKeySender::tap(std::uint32_t keysym) {
    if (const std::optional<KwinFakeInput::Key> key = m_input.keyFor(keysym)) {
        if (key->shift) {
            m_input.key(m_input.shiftCode(), true);
        }
        m_input.key(key->code, true);
        m_input.key(key->code, false);
        if (key->shift) {
            m_input.key(m_input.shiftCode(), false);
        }
    }
}

bool KwinKeySender::typeCharacter(char32_t ch) {
    // Line breaks, tabs, backspace and escape as their keys; the rest by the symbol it is.
    const std::uint32_t keysym = ch < 0x20 || ch == 0x7f ? x11::keysymForCharacter(ch) : xkb_utf32_to_keysym(ch);
    if (!m_input.keyFor(keysym)) {
        return false;
    }
    tap(keysym);
    return true;
}

void KwinKeySender::paste(const std::u32string& text) {
    if (text.empty()) {
        return;
    }
    if (!m_clipboard.canPut()) {
        std::fprintf(stderr, "quillstorm: wl-copy est introuvable (paquet wl-clipboard) : les caractères absents du "
                             "clavier ne sont pas tapés.\n");
        return;
    }
    if (m_pastedBefore) {
        QThread::msleep(kPasteSettleMs);
    }
    const QString piece = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    if (!m_clipboard.put(piece)) {
        std::fprintf(stderr, "quillstorm: wl-copy n'a pas pris le texte à coller.\n");
        return;
    }
    m_pastedBefore = true;
    const std::optional<KwinFakeInput::Key> ctrl = m_input.keyFor(XKB_KEY_Control_L);
    const std::optional<KwinFakeInput::Key> v = m_input.keyFor(XKB_KEY_v);
    if (ctrl && v) {
        m_input.key(ctrl->code, true);
        m_input.key(v->code, true);
        m_input.key(v->code, false);
        m_input.key(ctrl->code, false);
        m_input.sync();
    }
}

void KwinKeySender::sendKeys(const std::vector<KeyStroke>& strokes) {
    if (!ready()) {
        return;
    }
    m_pastedBefore = false;
    std::u32string pending;
    for (const KeyStroke& stroke : strokes) {
        if (stroke.kind == KeyStroke::Kind::Character) {
            if (pending.empty() && typeCharacter(stroke.ch)) {
                continue;
            }
            // Once a run is on its way to the clipboard, what follows joins it up to the next key:
            // the order of the text stays as written.
            if (stroke.ch >= 0x20 && stroke.ch != 0x7f) {
                pending += stroke.ch;
                continue;
            }
        }
        paste(pending);
        pending.clear();
        if (stroke.kind == KeyStroke::Kind::Character) {
            typeCharacter(stroke.ch);
        } else if (const std::optional<KwinFakeInput::Key> key = m_input.keyFor(x11::keysymForVirtualKey(stroke.vk))) {
            m_input.key(key->code, stroke.kind == KeyStroke::Kind::KeyDown);
        }
        m_input.sync();
    }
    paste(pending);
    m_input.sync();
    if (m_pastedBefore) {
        m_clipboard.restoreLater();
    }
}

} // namespace qs::kwin
