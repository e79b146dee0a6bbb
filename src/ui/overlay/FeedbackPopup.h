#pragma once

#include <QColor>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace qs::ui {

// A short line near the pointer telling what became of a stroke while the main window is hidden.
// It never takes the pointer, the keyboard or the focus, so whatever the stroke's action does
// next happens as if it were not there.
class FeedbackPopup final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownMs = 1000;

    FeedbackPopup();

    // The display font's family; empty keeps the one the popup started with.
    void setFontFamily(const QString& family);

    // Shows text (one line or several, split at "\n") in colour (framed in the accent colour) just
    // below and right of pointer, kept on the pointer's screen, and hides it kShownMs later. A new
    // text replaces the shown one.
    void say(const QString& text, const QColor& colour, const QColor& accent, QPoint pointer);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_hide;
    QString m_text;
    QColor m_colour;
    QColor m_accent;
};

} // namespace qs::ui
