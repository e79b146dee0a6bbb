#pragma once

#include <QDialog>
#include <QPoint>

#include <cstdint>

class QLabel;
class QVBoxLayout;

namespace qs::ui {

// The look of the program's own small dialogs: no system frame, black, a title bar in the
// accent colour's gradient (as the main window's bars) that drags the dialog, French text,
// always above other windows.
class ActionDialogFrame : public QDialog {
    Q_OBJECT
public:
    ActionDialogFrame(const QString& title, QWidget* parent);

    // Every colour of the dialog follows the accent (packed red + 256 green + 65536 blue):
    // text, frame, title gradient, field selection and cursor.
    void setAccent(std::int32_t themeColour);
    std::int32_t accent() const { return m_accent; }

protected:
    QVBoxLayout* body() const { return m_body; }
    // A line under the content for problems (red) or hints (green).
    void setMessage(const QString& text, bool problem);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QVBoxLayout* m_body = nullptr;
    QLabel* m_message = nullptr;
    QPoint m_pressOffset;
    std::int32_t m_accent = 0;
};

} // namespace qs::ui
