#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

namespace qs::ui {

// A picture box with a persistent image: everything drawn stays until cleared, and repaints
// come from the image, never from redrawing. Coordinates are logical pixels of the widget.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& c); // also clears, like the picture boxes it stands for
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& c) { m_fore = c; }
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int w) { m_drawWidth = w < 1 ? 1 : w; }
    void setTextFont(const QFont& f) { m_font = f; }
    QFont textFont() const { return m_font; }

    // Erases the image to the back colour.
    void clear();
    // A dot of drawWidth pixels centred on (x, y), in the fore colour or the given one.
    void pset(double x, double y);
    void pset(double x, double y, const QColor& c);
    void line(QPointF from, QPointF to, const QColor& c);
    void fillBox(const QRectF& r, const QColor& c);
    // Text with its top-left corner at (x, y), in the fore colour or the given one.
    void printText(double x, double y, const QString& text);
    void printText(double x, double y, const QString& text, const QColor& c);

    // The persistent image (device pixels; devicePixelRatio set). Drawing into it directly is
    // fine; call update() afterwards.
    QImage& image() {
        ensureImage();
        return m_image;
    }
    // Lets the image go, for a box that is cleared each time before it is shown again: the next
    // drawing or repaint starts from a box of the back colour.
    void discardImage() { m_image = QImage(); }
    const QImage& image() const { return m_image; }
    // The image at logical size, as a thumbnail source.
    QImage snapshot() const;

signals:
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF pos);
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF pos);
    void mouseMoved(Qt::MouseButtons buttons, QPointF pos);
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ensureImage();

    QImage m_image;
    QColor m_back{Qt::black};
    QColor m_fore{0, 255, 0};
    QFont m_font;
    int m_drawWidth = 1;
    bool m_pressInside = false;
};

} // namespace qs::ui
