#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <optional>

namespace qs::kwin {

// The Wayland clipboard through wl-copy and wl-paste, for texts typed by pasting: the user's own
// clipboard (its best text type, else its first type) is kept before the first text goes on it and
// put back a moment after the last one, unless the user copied something else meanwhile. Without
// wl-copy nothing is put; without wl-paste the user's clipboard is not kept.
class WlClipboard {
public:
    // After the last paste the window reads the clipboard in its own time: the user's clipboard
    // comes back once no other text was put for this long.
    static constexpr int kRestoreMs = 600;

    // copyProgram, pasteProgram: the paths of wl-copy and wl-paste; empty looks for them on PATH.
    explicit WlClipboard(const QString& copyProgram = {}, const QString& pasteProgram = {});
    ~WlClipboard();
    WlClipboard(const WlClipboard&) = delete;
    WlClipboard& operator=(const WlClipboard&) = delete;

    bool canPut() const { return !m_copy.isEmpty(); }
    // Puts text on the clipboard; returns once it is there (wl-copy has taken the selection).
    bool put(const QString& text);
    // Gives the user's clipboard back kRestoreMs after now, or at once.
    void restoreLater();
    void restoreNow();

private:
    struct Saved {
        bool any = false;
        QString type;
        QByteArray data;
    };
    std::optional<Saved> readClipboard() const;
    QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input, bool* ok) const;

    QString m_copy;
    QString m_paste;
    // From the first put until the user's clipboard is given back; what the user had (none when
    // it could not be read).
    bool m_holding = false;
    std::optional<Saved> m_saved;
    QString m_lastPut;
    QTimer m_restore;
};

} // namespace qs::kwin
