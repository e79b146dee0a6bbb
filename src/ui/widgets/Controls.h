#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <vector>

class QTextDocument;

namespace qs::ui {

// Below this the program's face is no longer readable: a fitting label (below) that would need
// less shows its whole text on hover instead.
inline constexpr int kSmallestTextPixels = 7;

// Packed colours (red + 256 green + 65536 blue) as Qt colours.
QColor packedColour(std::int32_t packed);

// A label that reports every press, release, move (with or without a button), click and
// double-click, with a transparent background so whatever lies under it shows through. Until
// it is given a colour its text takes the one its parent's palette gives.
class Label final : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& c);

    // Fitting: the text is never cut. It is wrapped inside the label's box (the part its parent
    // shows), between words where it can and anywhere in a word too long for a line; where it
    // still does not fit, its font is shrunk down to minPixels; where even that is not enough,
    // the whole text shows on hover.
    void setFitting(int minPixels);
    // Colours for the first lines of the text (fitting only); the other lines take foreColor.
    void setLineColours(std::vector<QColor> colours);
    struct Fit {
        QFont font;
        bool whole = true; // the text fits the box at that font
    };
    // The font the text is shown in now, and whether all of it shows.
    Fit fit() const;

signals:
    void pressed(Qt::MouseButton button, QPointF pos);
    void released(Qt::MouseButton button, QPointF pos);
    void moved(Qt::MouseButtons buttons, QPointF pos);
    // Left button pressed and released over the label.
    void clicked();
    // The second press of a double-click, which does not also arrive as pressed().
    void doubleClicked(Qt::MouseButton button, QPointF pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect fitBox() const;
    void layOut(QTextDocument& doc, const QFont& font) const;

    QColor m_fore;
    bool m_leftDown = false;
    int m_fitMinPixels = 0; // 0: a plain label
    std::vector<QColor> m_lineColours;
};

// A drawn outline: rectangle or rounded rectangle, border solid or dotted, filled only while
// the fill is opaque. It never takes the mouse: the controls under or over it do.
class Outline final : public QWidget {
    Q_OBJECT
public:
    enum class Corners { Square, Rounded };
    explicit Outline(Corners corners, QWidget* parent = nullptr);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor& c);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& c);
    bool fillOpaque() const { return m_opaque; }
    void setFillOpaque(bool on);
    bool dotted() const { return m_dotted; }
    void setDotted(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_border{0, 255, 0};
    QColor m_fill{0, 255, 0};
    bool m_rounded;
    bool m_opaque = false;
    bool m_dotted = false;
};

// A one-pixel straight line, solid, dotted or not drawn at all; it never takes the mouse.
// Given two points of its parent it sizes itself to hold them; given none it runs along the
// top edge of whatever geometry it is given.
class Line final : public QWidget {
    Q_OBJECT
public:
    enum class Style { Solid, Dotted, Transparent };
    explicit Line(QWidget* parent = nullptr);
    Line(QPoint from, QPoint to, Style style, QWidget* parent = nullptr);
    QColor borderColor() const { return m_colour; }
    void setBorderColor(const QColor& c);
    Style style() const { return m_style; }
    void setStyle(Style style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour{0, 255, 0};
    Style m_style = Style::Solid;
    bool m_alongTop = true;
    QPoint m_from;
    QPoint m_to;
};

} // namespace qs::ui
