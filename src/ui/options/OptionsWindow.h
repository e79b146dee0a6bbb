#pragma once

#include "ui/options/Options.h"

#include <QPoint>
#include <QWidget>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QSpinBox;

namespace qs {
class WindowClassPicker;
}

namespace qs::ui {

class Label;
class Outline;
class PictureBox;

// The options window: frameless like the others, dragged by its two bars. Every change is
// announced at once through optionsChanged; nothing waits for the window to close.
// Where a window of the size goes next to the window at main: right of it, else left, else
// below, else above, wherever it fits whole inside the work area; otherwise the side with the
// most room. Always inside the work area (as far as it is large enough).
QRect PlaceBeside(const QRect& main, const QSize& size, const QRect& workArea);

class OptionsWindow final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPickCaption = QStringLiteral("Choisir une fenêtre…");
    static inline const QString kRemoveCaption = QStringLiteral("Retirer");
    static inline const QString kPickPrompt = QStringLiteral("Cliquer sur la fenêtre à exclure (Echap: annuler).");

    explicit OptionsWindow(WindowClassPicker& picker, QWidget* parent = nullptr);
    ~OptionsWindow() override;

    // Shows the window over these options, in the accent colour and the display font (empty:
    // the font could not be loaded). beside: the main window; while it is shown the options
    // open next to it, on its monitor, and stay above it.
    void open(const Options& current, std::int32_t themeColour, const QString& fontFamily, QWidget* beside = nullptr);
    Options options() const { return m_options; }
    // Where the system has no capture below the compositor, its choice is not shown.
    void offerKernelCapture(bool offered);
    // A line in the bottom bar; a problem instead in red above it, whole, until the next line.
    void tell(const QString& text, bool problem = false);
    QString statusText() const;

signals:
    void optionsChanged(const qs::ui::Options& options);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void recolour();
    void applyFont(const QString& family);
    void showOptions();
    void change();
    void pickWindow();
    void removeSelected();
    void barPressed(PictureBox* bar, Qt::MouseButton button, QPointF pos);
    void barMoved(PictureBox* bar, Qt::MouseButtons buttons, QPointF pos);

    WindowClassPicker& m_picker;
    Options m_options;
    std::int32_t m_theme = 65280;
    bool m_showing = false; // controls are being set from m_options: no change to announce
    bool m_manualDrag = false;
    QPoint m_dragOffset;

    Outline* m_contour = nullptr;
    PictureBox* m_pictitre = nullptr;
    Label* m_lblcaption = nullptr;
    Outline* m_closeShape = nullptr;
    Label* m_close = nullptr;
    QList<Label*> m_headings;
    QButtonGroup* m_buttons = nullptr;
    QListWidget* m_excluded = nullptr;
    Label* m_pick = nullptr;
    Label* m_remove = nullptr;
    QCheckBox* m_fullscreen = nullptr;
    QCheckBox* m_hold = nullptr;
    QSpinBox* m_holdMs = nullptr;
    QCheckBox* m_trail = nullptr;
    QCheckBox* m_feedback = nullptr;
    Label* m_lblCapture = nullptr;
    QCheckBox* m_kernel = nullptr;
    PictureBox* m_picRes = nullptr;
    Label* m_lblinfo = nullptr;
    Label* m_lblproblem = nullptr;
};

} // namespace qs::ui
