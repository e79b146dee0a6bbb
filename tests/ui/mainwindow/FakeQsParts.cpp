#include "FakeQsParts.h"

#include "ui/mainwindow/QS.h"

#include <QWidget>

namespace qs::test {

bool FakeQsParts::CreateIcon(QWidget&, const QString& tip) {
    write("tray:create " + tip.toStdString());
    return trayAvailable;
}

void FakeQsParts::Icon(QWidget& shown) {
    const auto* qs = dynamic_cast<const ui::QS*>(&shown);
    write(qs != nullptr && qs->stateIcon() == ui::StateIcon::On ? "tray:On" : "tray:Off");
}

void FakeQsParts::popup(QPoint screenPos) {
    write("menu:popup " + std::to_string(screenPos.x()) + "," + std::to_string(screenPos.y()));
}

void FakeQsParts::startUp(int durationMs, bool toTray) {
    write("startup:" + std::to_string(durationMs) + (toTray ? "" : " kept shown"));
    window->show();
    if (toTray) {
        window->hide();
    }
}

void FakeQsParts::fadeIn(int durationMs) {
    write("show:" + std::to_string(durationMs));
    window->show();
}

void FakeQsParts::fadeOut() {
    write("hide");
    window->hide();
}

void FakeQsParts::blendOut(int durationMs) {
    write("blend:" + std::to_string(durationMs));
    window->hide();
}

void FakeQsParts::start(std::function<void()> whenLoopEnds) {
    write("help:start");
    if (whenLoopEnds) {
        whenLoopEnds();
    }
}

} // namespace qs::test
