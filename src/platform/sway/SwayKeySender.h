#pragma once

#include "platform/KeySender.h"

#include <QString>
#include <QStringList>
#include <QTimer>

namespace qs::sway {

// Keys and texts through wtype, which types with a keyboard of the Wayland virtual-keyboard
// protocol: its keymap is made for the characters it types, so every character arrives as
// written whatever the user's layout. Each run of wtype is a keyboard of its own, whose held
// keys end with it: key events that come one after another in one turn of the event loop (a
// chord) go out together in one run, on the next turn or before the next text.
class SwayKeySender final : public KeySender {
public:
    // program: wtype's path; empty looks for it on PATH.
    explicit SwayKeySender(QString program = {});
    ~SwayKeySender() override;

    void keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) override;
    void sendKeys(const std::vector<KeyStroke>& strokes) override;
    // The lock keys' state is not told on Wayland: 0.
    std::uint8_t keyState(std::uint16_t vk) override;

    // The arguments of one wtype run for these steps (exposed for the tests).
    static QStringList WtypeArguments(const std::vector<KeyStroke>& strokes);

private:
    void flush();
    void run(const QStringList& arguments);

    QString m_program;
    std::vector<KeyStroke> m_pending;
    QTimer m_flushLater;
    bool m_missingTold = false;
};

} // namespace qs::sway
