#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QPoint>
#include <QWidget>

#include <cstdint>

namespace qs::ui {

// Packed colours (red + 256 green + 65536 blue) as Qt colours.
QColor packedColour(std::int32_t packed);

// A label that reports presses, releases, clicks and moves of any button, as the window's
// handlers expect them.
class EventLabel : public QLabel {
    Q_OBJECT
public:
    explicit EventLabel(QWidget* parent = nullptr);
    void setTextColour(const QColor& c);
    QColor textColour() const { return m_colour; }

signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    void clicked();
    void moved(Qt::MouseButtons buttons);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor m_colour;
};

// A rectangle outline with an optional fill; it never takes the mouse.
class ShapeBox : public QWidget {
    Q_OBJECT
public:
    explicit ShapeBox(QWidget* parent = nullptr);
    void setBorderColour(const QColor& c);
    void setFillColour(const QColor& c);
    void setFillOpaque(bool opaque);
    bool fillOpaque() const { return m_opaque; }
    QColor fillColour() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_border{0, 255, 0};
    QColor m_fill{0, 255, 0};
    bool m_opaque = false;
};

// A straight line between two points of its parent; solid, dotted or not drawn at all.
class LineShape : public QWidget {
    Q_OBJECT
public:
    enum class Style { Solid, Dotted, Transparent };
    LineShape(QPoint from, QPoint to, Style style, QWidget* parent = nullptr);
    void setStyle(Style style);
    Style style() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
    Style m_style;
};

// The pointer shown over the choices and commands: a green arrow with a stroke beside it.
QCursor choiceCursor();

} // namespace qs::ui
