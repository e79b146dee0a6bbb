#pragma once

#include "platform/Dialogs.h"

#include <QColor>

#include <functional>

class QWidget;

namespace qs::ui {

// The modal questions as the user sees them: black boxes in the accent colour, kept
// above every other window like the system-modal boxes they stand for. A box belongs to the
// window that asks (each window has its own QtDialogs): the window manager keeps it over that
// window, and that window is back on top once the box is answered.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }
    // The accent colour of the moment (packed); the starting green until it is given.
    void setAccent(std::function<std::int32_t()> accent) { m_accent = std::move(accent); }

    int messageBox(const std::string& text, const std::string& title, int style) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::int32_t chooseColour(std::int32_t initial) override;
    std::string chooseFile(bool save, const std::string& title, const std::string& suggested) override;

private:
    std::int32_t accentColour() const;
    QString styleSheet() const;
    void raiseAsker() const;

    QWidget* m_parent = nullptr;
    std::function<std::int32_t()> m_accent;
};

} // namespace qs::ui
