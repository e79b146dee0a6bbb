#pragma once

#include <QLabel>
#include <QWidget>

namespace qs::ui {

// A label that reports every press, release, move (with or without a button) and click, with
// a transparent background so the bars' gradients show through.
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
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor m_fore{0, 255, 0};
    bool m_leftDown = false;
};

// A drawn outline: rectangle or rounded rectangle, border solid or dotted, fill shown only
// while opaque. It never takes the mouse: the controls under or over it do.
class ShapeControl final : public QWidget {
public:
    explicit ShapeControl(bool rounded, QWidget* parent = nullptr);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor& c);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& c);
    bool opaque() const { return m_opaque; }
    void setOpaque(bool on);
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

// A one-pixel horizontal rule.
class LineControl final : public QWidget {
public:
    explicit LineControl(QWidget* parent = nullptr);
    QColor borderColor() const { return m_colour; }
    void setBorderColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour{0, 255, 0};
};

} // namespace qs::ui
