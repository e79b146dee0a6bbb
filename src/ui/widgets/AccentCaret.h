#pragma once

#include <QColor>
#include <QObject>

class QWidget;

namespace qs::ui {

// Draws a text field's cursor in a colour of ours. The toolkit paints the cursor as the inverse
// of what lies under it, a white bar on our black fields: a steady bar in the colour is drawn
// over it, after the field's own painting, while the field has the focus.
class AccentCaret final : public QObject {
public:
    // field: a QLineEdit or a QPlainTextEdit; the caret belongs to it. A second call for the
    // same field only changes the colour.
    static AccentCaret& attach(QWidget& field, const QColor& colour);
    // Wide enough to cover the toolkit's one-pixel cursor whichever pixel it rounds to.
    static constexpr int kWidth = 3;

    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AccentCaret(QWidget& field, QWidget& surface, const QColor& colour);
    // Where the cursor is, on the surface the field paints its text on.
    QRect caretRect() const;

    QWidget& m_field;
    QWidget& m_surface;
    QColor m_colour;
    bool m_painting = false;
};

} // namespace qs::ui
