#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QVBoxLayout;

namespace qs::ui {

// The look of the program's own small dialogs: no system frame, black, a green title bar that
// drags the dialog, French text, always above other windows.
class ActionDialogFrame : public QDialog {
    Q_OBJECT
public:
    ActionDialogFrame(const QString& title, QWidget* parent);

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
};

} // namespace qs::ui
