#include "platform/OptionsDesktop.h"

#include "platform/x11/ButtonWatch.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/X11WindowPicker.h"

namespace qs {
namespace {

class X11PointerButtonWatch final : public PointerButtonWatch {
public:
    explicit X11PointerButtonWatch(Callbacks c)
        : m_watch({std::move(c.pressed), std::move(c.moved), std::move(c.released)}) {}
    bool watch(int button) override { return m_watch.watch(button); }
    void leaveAlone(const std::vector<std::string>& excludedClasses, bool fullscreen) override {
        m_watch.leaveAlone(excludedClasses, fullscreen);
    }

private:
    x11::ButtonWatch m_watch;
};

} // namespace

std::unique_ptr<PointerButtonWatch> MakePointerButtonWatch(PointerButtonWatch::Callbacks callbacks) {
    return std::make_unique<X11PointerButtonWatch>(std::move(callbacks));
}

std::unique_ptr<WindowClassPicker> MakeWindowClassPicker() {
    return std::make_unique<x11::X11WindowPicker>();
}

bool SeeThroughWindowsShow() {
    return x11::CompositorRunning();
}

} // namespace qs
