#pragma once

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <cstdint>

namespace qs::ui {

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

private:
    QColor m_fore;
    bool m_leftDown = false;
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
