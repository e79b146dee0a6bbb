#pragma once

#include "platform/WindowClassPicker.h"

#include <memory>

namespace qs::x11 {

// Picks a window the way screen tools do: the pointer becomes a cross until a click, on a
// connection of its own; the keyboard is held too so that Escape cancels. Needs a Qt event
// loop (the connection is watched with a socket notifier).
class X11WindowPicker final : public WindowClassPicker {
public:
    X11WindowPicker();
    ~X11WindowPicker() override;
    // A second pick while one runs cancels the first.
    void pickWindowClass(std::function<void(const WindowPick& pick)> done) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace qs::x11
