// The capture library's notifications: stroke notices, and Ctrl / Shift suspending capture.
#include "ui/mainwindow/QS.h"

#include "ui/library/PatronSlots.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "ui/library/PatronListFill.h"
#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace qs::ui {

namespace {

constexpr std::uint32_t kStrokeGateMs = 700;

// A text action may be a whole letter: the status line shows its beginning.
constexpr qsizetype kShownActionChars = 120;

QString shownAction(const std::string& action) {
    const std::size_t bytes = std::min(action.size(), static_cast<std::size_t>(4 * kShownActionChars));
    QString shown = QString::fromUtf8(action.data(), static_cast<qsizetype>(bytes));
    if (shown.size() > kShownActionChars || bytes < action.size()) {
        shown.truncate(kShownActionChars);
        shown += QChar(0x2026);
    }
    return shown;
}

// Normalisation plots into the thumbnail through this.
class PicIcoDots final : public DotSink {
public:
    explicit PicIcoDots(PictureBox& box) : m_box(box) {}
    void erase() override { m_box.clear(); }
    void dot(double x, double y, int size) override {
        m_box.setDrawWidth(size);
        m_box.pset(x, y);
    }

private:
    PictureBox& m_box;
};

} // namespace

bool QS::paused() const {
    return parts().trayMenu.pauseChecked();
}

void QS::hookKeyDown(int keyCode) {
    if (paused()) {
        return;
    }
    switch (keyCode) {
    case hookkey::kStroke: {
        emit strokeNoticed();
        m_toldFailure.clear();
        lire_info_dll();
        m_strokeThere = m_drawing.count > 0 || m_strokeThere;
        if (m_drawing.count > 0) {
            m_pressPoint = {static_cast<std::int32_t>(m_drawing.x[0]), static_cast<std::int32_t>(m_drawing.y[0])};
        }
        const std::uint32_t now = m_services.clock.tickCount();
        // Unsigned subtraction stays right across the 32-bit wrap of the tick counter.
        const std::uint32_t elapsed = now - m_previousNotice;
        const bool first = !m_hadNotice;
        m_previousNotice = now;
        m_hadNotice = true;
        if (first || elapsed > kStrokeGateMs) {
            normaliseIntoPicIco();
            showResult(FindPatron(m_drawing, m_table));
            ClearDrawing(m_drawing);
        }
        // A recognised patron is selected now, and there is a drawing to add to it.
        enableAddSample();
        break;
    }
    case hookkey::kCtrl:
        if (parts().actions.isOpenAndVisible()) {
            QCoreApplication::processEvents();
            return;
        }
        suspendCapture();
        break;
    case hookkey::kShift:
        suspendCapture();
        break;
    default:
        break;
    }
}

void QS::hookKeyUp(int keyCode) {
    if (keyCode == hookkey::kCtrl && !paused()) {
        resumeCapture();
    }
}

void QS::showCaptureIcon(bool running) {
    setStateIcon(running ? StateIcon::On : StateIcon::Off);
    if (running) {
        parts().trayMenu.captureResumed();
    }
}

void QS::hookFailed(const std::string& message) {
    showStatus(QStringLiteral("Capture arrêtée: ") + QString::fromStdString(message), StatusKind::Failure);
    // The icon must not claim a capture that is not running; the next resume tries again.
    setStateIcon(StateIcon::Off);
    m_captureFailed = true;
    // A button another program holds is refused again at every resume (each Ctrl release): the
    // box tells a reason once, until a stroke shows the capture working or the reason changes.
    if (message == m_toldFailure) {
        return;
    }
    m_toldFailure = message;
    // Told after the notification has returned, so the capture library is never waiting on a box.
    QTimer::singleShot(0, this, [this, message] {
        m_services.dialogs.messageBox("La capture des gestes s'est arrêtée:\r\n" + message, "QS Erreur:", mb::kOkError);
    });
}

void QS::captureTakenBack() {
    if (!m_captureFailed) {
        return;
    }
    m_captureFailed = false;
    if (!paused() && !parts().actions.isOpenAndVisible()) {
        setStateIcon(StateIcon::On);
    }
}

void QS::normaliseIntoPicIco() {
    PicIcoDots dots(*PicIco);
    NormaliseDrawing(m_drawing, &dots);
}

void QS::suspendCapture() {
    m_services.hook.DLL_STOP(1);
    showCaptureIcon(false);
    update();
    QCoreApplication::processEvents();
}

void QS::resumeCapture() {
    m_services.hook.DLL_STOP(0);
    showCaptureIcon(true);
    update();
    QCoreApplication::processEvents();
}

void QS::lire_info_dll() {
    std::array<HookPoint, kHookMaxPoints> points{};
    std::int32_t n = 0;
    m_services.hook.ENVOIS_BUF_TMP(points.data(), n);
    n = std::clamp<std::int32_t>(n, 0, kHookMaxPoints);
    PicIco->setDrawWidth(1);
    const QColor white(255, 255, 255);
    const QColor accent = packedColour(m_themeColour);
    for (std::int32_t i = 0; i < n; ++i) {
        QColor colour = accent;
        if (i == 0) {
            colour = white;
        } else if (i == n - 1) {
            colour = white;
            PicIco->setDrawWidth(3);
        }
        const auto k = static_cast<std::size_t>(i);
        m_drawing.x[k] = static_cast<float>(points[k].x);
        m_drawing.y[k] = static_cast<float>(points[k].y);
        PicIco->pset(m_drawing.x[k], m_drawing.y[k], colour);
    }
    m_drawing.count = static_cast<std::int16_t>(n);
    lblRes->setText(QString::number(n) + QStringLiteral(" Points."));
}

void QS::showResult(const MatchResult& result) {
    switch (result.outcome) {
    case MatchResult::Outcome::NoDrawing:
        return;
    case MatchResult::Outcome::NotRecognised: {
        // The nearest patron tells the user whether another sample of it would have done.
        const QString nearMiss = QString::fromStdString(NearMissText(result));
        const QString unknown = QStringLiteral("Patron inconnu");
        showStatus(nearMiss.isEmpty() ? unknown : unknown + QStringLiteral("\r\n") + nearMiss, StatusKind::Failure);
        TimerInfo->start();
        emit resultShown(nearMiss.isEmpty() ? unknown : unknown + QLatin1Char('\n') + nearMiss, false);
        return;
    }
    case MatchResult::Outcome::Recognised:
        break;
    }
    const QString first =
        QStringLiteral("Patron ") + QString::fromStdString(result.name) + QStringLiteral(" retrouvé!");
    showStatus(first, StatusKind::Result);
    m_recognitionLine = first;
    m_actionFailed = false;
    emit resultShown(first, true);
    std::string action = LookUpAction(*LV, result.name);
    const Patron* p = result.slot >= 0 && result.slot < kSlotCount ? &slotAt(m_table, result.slot) : nullptr;
    // The application under the pointer where the stroke began may have an action of its own.
    std::string application;
    if (p != nullptr && !p->appActions.empty() && m_services.applicationAmong) {
        std::vector<std::string> names;
        for (const AppAction& a : p->appActions) {
            if (!a.action.empty()) {
                names.push_back(a.application);
            }
        }
        application = names.empty() ? std::string() : m_services.applicationAmong(m_pressPoint, names);
        if (const AppAction* own = application.empty() ? nullptr : FindAppAction(*p, application)) {
            action = own->action;
        }
    }
    const QString actionLine = application.empty() ? QStringLiteral("\r\nAction: ")
                                                   : QStringLiteral("\r\nAction pour ") +
                                                         QString::fromStdString(application) + QStringLiteral(": ");
    if (action.empty()) {
        action = "Pas encore d'actions associées!";
    } else {
        emit actionRecognised(action, p, application);
    }
    const int selected = LV->selectedIndex();
    if (selected != 0) {
        m_pickedItemIndex = selected;
        LV->selectItem(selected);
        LV->ensureVisible(selected);
        LV->repaintList();
    }
    if (!m_actionFailed) {
        showStatus(first + actionLine + shownAction(action), StatusKind::Result);
        // A failure told later still keeps the recognition line.
        m_recognitionLine = first;
    }
}

} // namespace qs::ui
