#include "platform/OptionsDesktop.h"

#include <QTimer>

namespace qs {
namespace {

// The trail does not follow the button on Windows yet: the options window says so when the
// trail is switched on.
class NoPointerButtonWatch final : public PointerButtonWatch {
public:
    bool watch(int) override { return false; }
};

// No pick of a window class on Windows (a window class there is no WM_CLASS): the pick ends at
// once, empty, as a cancelled one does.
class NoWindowClassPicker final : public WindowClassPicker {
public:
    void pickWindowClass(std::function<void(const std::string&)> done) override {
        QTimer::singleShot(0, [done = std::move(done)] { done({}); });
    }
};

} // namespace

std::unique_ptr<PointerButtonWatch> MakePointerButtonWatch(PointerButtonWatch::Callbacks) {
    return std::make_unique<NoPointerButtonWatch>();
}

std::unique_ptr<WindowClassPicker> MakeWindowClassPicker() {
    return std::make_unique<NoWindowClassPicker>();
}

// The desktop composes every window since Windows 8; layered windows work under Wine too.
bool SeeThroughWindowsShow() {
    return true;
}

} // namespace qs
