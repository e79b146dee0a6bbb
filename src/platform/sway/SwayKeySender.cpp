#include "platform/sway/SwayKeySender.h"

#include "platform/x11/VirtualKeys.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

#include <xkbcommon/xkbcommon.h>

namespace qs::sway {

namespace {

// wtype holds modifiers with -M/-m by these names; other keys by keysym name.
QString modifierName(std::uint32_t keysym) {
    switch (keysym) {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        return QStringLiteral("shift");
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
        return QStringLiteral("ctrl");
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
        return QStringLiteral("alt");
    case XKB_KEY_Super_L:
    case XKB_KEY_Super_R:
        return QStringLiteral("logo");
    case XKB_KEY_ISO_Level3_Shift:
        return QStringLiteral("altgr");
    default:
        return {};
    }
}

QString keysymName(std::uint32_t keysym) {
    char name[64] = {};
    return xkb_keysym_get_name(keysym, name, sizeof name) > 0 ? QString::fromLatin1(name) : QString();
}

// A key down or up as wtype arguments; none for a key without a keysym.
void addKey(QStringList& arguments, std::uint32_t keysym, bool down) {
    if (keysym == 0) {
        return;
    }
    if (const QString modifier = modifierName(keysym); !modifier.isEmpty()) {
        arguments << (down ? QStringLiteral("-M") : QStringLiteral("-m")) << modifier;
        return;
    }
    if (const QString name = keysymName(keysym); !name.isEmpty()) {
        arguments << (down ? QStringLiteral("-P") : QStringLiteral("-p")) << name;
    }
}

} // namespace

SwayKeySender::SwayKeySender(QString program) : m_program(std::move(program)) {
    if (m_program.isEmpty()) {
        m_program = QStandardPaths::findExecutable(QStringLiteral("wtype"));
    }
    m_flushLater.setSingleShot(true);
    m_flushLater.setInterval(0);
    QObject::connect(&m_flushLater, &QTimer::timeout, &m_flushLater, [this] { flush(); });
}

SwayKeySender::~SwayKeySender() {
    flush();
}

QStringList SwayKeySender::WtypeArguments(const std::vector<KeyStroke>& strokes) {
    // A new virtual keyboard's keymap reaches the focused window a moment after it is made: keys
    // sent at once were seen lost.
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("100")};
    QString text;
    const auto endText = [&] {
        // wtype takes every argument that does not start with a minus for text to type, and
        // everything after "--" as text too, options included: a leading minus goes as its key.
        while (text.startsWith(QLatin1Char('-'))) {
            arguments << QStringLiteral("-k") << QStringLiteral("minus");
            text.remove(0, 1);
        }
        if (!text.isEmpty()) {
            arguments << text;
            text.clear();
        }
    };
    for (const KeyStroke& stroke : strokes) {
        if (stroke.kind == KeyStroke::Kind::Character && stroke.ch >= 0x20 && stroke.ch != 0x7f) {
            text += QString::fromUcs4(&stroke.ch, 1);
            continue;
        }
        endText();
        if (stroke.kind == KeyStroke::Kind::Character) {
            // Line breaks, tabs, backspace and escape as their keys.
            const std::uint32_t keysym = x11::keysymForCharacter(stroke.ch);
            addKey(arguments, keysym, true);
            addKey(arguments, keysym, false);
        } else {
            addKey(arguments, x11::keysymForVirtualKey(stroke.vk), stroke.kind == KeyStroke::Kind::KeyDown);
        }
    }
    endText();
    return arguments;
}

void SwayKeySender::keyEvent(std::uint16_t vk, std::uint8_t, std::uint32_t flags) {
    m_pending.push_back(KeyStroke{(flags & keyflag::kUp) != 0 ? KeyStroke::Kind::KeyUp : KeyStroke::Kind::KeyDown, vk});
    if (!m_flushLater.isActive()) {
        m_flushLater.start();
    }
}

void SwayKeySender::sendKeys(const std::vector<KeyStroke>& strokes) {
    flush();
    run(WtypeArguments(strokes));
}

void SwayKeySender::flush() {
    m_flushLater.stop();
    if (m_pending.empty()) {
        return;
    }
    std::vector<KeyStroke> pending;
    pending.swap(m_pending);
    run(WtypeArguments(pending));
}

void SwayKeySender::run(const QStringList& arguments) {
    if (m_program.isEmpty()) {
        if (!m_missingTold) {
            m_missingTold = true;
            std::fprintf(stderr, "quillstorm: wtype est introuvable (paquet wtype) : rien n'est tapé sous sway.\n");
        }
        return;
    }
    QProcess::execute(m_program, arguments);
}

std::uint8_t SwayKeySender::keyState(std::uint16_t) {
    return 0;
}

} // namespace qs::sway
