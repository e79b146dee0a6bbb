#include "OptionsWiring.h"

#include "platform/Dialogs.h"
#include "platform/HookLibrary.h"
#include "platform/OptionsDesktop.h"
#include "ui/mainwindow/QS.h"
#include "ui/options/OptionsStore.h"
#include "ui/options/OptionsWindow.h"
#include "ui/overlay/FeedbackPopup.h"
#include "ui/overlay/Trail.h"
#include "ui/overlay/TrailFollower.h"
#include "ui/shell/Menu.h"
#include "ui/widgets/Controls.h"

#include <QCursor>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

constexpr std::int32_t kGreen = 65280;
constexpr std::int32_t kRed = 255;

QPoint toQt(qs::ScreenPoint p) {
    return {p.x, p.y};
}

qs::HookOptions captureOptions(const qs::ui::Options& options) {
    qs::HookOptions capture;
    capture.button = options.gestureButton;
    for (const QString& name : options.excludedClasses) {
        capture.excludedClasses.push_back(name.toStdString());
    }
    capture.fullscreenPassThrough = options.fullscreenPassThrough;
    capture.holdToDragMs = options.holdToDrag ? options.holdMs : 0;
    capture.kernelCapture = options.kernelCapture;
    return capture;
}

} // namespace

struct OptionsWiring::Impl {
    Impl(qs::ui::QS& w, qs::ui::Menu& m, qs::HookLibrary& h, qs::Dialogs& d, const std::filesystem::path& patronFile)
        : window(w), menu(m), hook(h), dialogs(d), store(qs::ui::OptionsFileBeside(patronFile)),
          picker(qs::MakeWindowClassPicker()), trail(qs::SeeThroughWindowsShow()),
          follower(trail, [this] { return !menu.pauseChecked() && window.stateIcon() == qs::ui::StateIcon::On; }),
          watch(qs::MakePointerButtonWatch({[this](qs::ScreenPoint p) {
                                                trail.setColour(qs::ui::packedColour(window.themeColour()));
                                                follower.pressed(toQt(p));
                                            },
                                            [this](qs::ScreenPoint p) { follower.moved(toQt(p)); },
                                            [this] { follower.released(); }})) {}

    // Steers everything by the current options; what could not follow them, said in French
    // (empty when all did). captureProblem keeps the capture's part of it.
    QString apply() {
        QStringList problems;
        const qs::HookOptions capture = captureOptions(current);
        captureProblem.clear();
        // A library that takes no options still captures as the defaults ask.
        if (hook.setOptions(capture)) {
            window.captureTakenBack();
        } else if (capture != qs::HookOptions{}) {
            captureProblem = QStringLiteral("Refusé par la capture: ") + QString::fromStdString(hook.lastError());
            problems << captureProblem;
        }
        follower.setEnabled(current.trail);
        follower.setHoldMs(capture.holdToDragMs);
        watch->leaveAlone(capture.excludedClasses, capture.fullscreenPassThrough);
        if (!watch->watch(current.trail ? current.gestureButton : 0) && current.trail) {
            problems << QStringLiteral("Le tracé ne peut suivre le bouton sur ce bureau.");
        }
        return problems.join(QLatin1Char(' '));
    }

    qs::ui::QS& window;
    qs::ui::Menu& menu;
    qs::HookLibrary& hook;
    qs::Dialogs& dialogs;
    qs::ui::OptionsStore store;
    qs::ui::Options current;
    QString captureProblem;
    std::unique_ptr<qs::WindowClassPicker> picker;
    // Built when it is opened and deleted when it closes: the hidden program keeps none of it.
    QPointer<qs::ui::OptionsWindow> optionsWindow;
    bool kernelOffered = false;
    qs::ui::Trail trail;
    qs::ui::TrailFollower follower;
    std::unique_ptr<qs::PointerButtonWatch> watch;
    qs::ui::FeedbackPopup popup;
};

OptionsWiring::OptionsWiring(qs::ui::QS& window, qs::ui::Menu& menu, qs::HookLibrary& hook, qs::Dialogs& dialogs,
                             const std::filesystem::path& patronFile, const qs::app::KernelCaptureChoice& kernel)
    : m_impl(std::make_unique<Impl>(window, menu, hook, dialogs, patronFile)) {
    Impl& d = *m_impl;
    d.kernelOffered = kernel.offered;
    const qs::ui::OptionsStore::Loaded loaded = d.store.load();
    d.current = loaded.options;
    d.apply();
    if (!loaded.problem.isEmpty()) {
        // Told once, after the start-up, and not again until the file is next read.
        QTimer::singleShot(0, &window, [&dialogs, problem = loaded.problem] {
            dialogs.messageBox(problem.toStdString(), "QS Erreur:", qs::mb::kOkError);
        });
    }
    QTimer::singleShot(0, &window, [&d, &dialogs, kernel] {
        if (!qs::app::OfferKernelCapture(d.current, kernel, dialogs)) {
            return;
        }
        // Turned on at the user's word: what keeps it from starting is said now, plainly.
        d.apply();
        QString error;
        if (!d.store.save(d.current, error)) {
            dialogs.messageBox(("Réponse non enregistrée: " + error).toStdString(), "QS Erreur:", qs::mb::kOkError);
        }
        if (d.current.kernelCapture && !d.captureProblem.isEmpty()) {
            dialogs.messageBox(d.captureProblem.toStdString(), "QS Erreur:", qs::mb::kOkError);
        }
    });
    // A capture that refuses the options at start-up is not told in a box of its own: the button
    // held by another program stops the capture, which the main window tells, and the rest waits
    // in red for the options window.
    QObject::connect(&menu, &qs::ui::Menu::optionsRequested, &window, [this] { openOptionsWindow(); });
    QObject::connect(&window, &qs::ui::QS::resultShown, &window, [&d](const QString& text, bool recognised) {
        if (d.current.feedback && !d.window.isVisible()) {
            d.popup.setFontFamily(d.window.displayFontFamily());
            d.popup.say(text, qs::ui::packedColour(recognised ? kGreen : kRed),
                        qs::ui::packedColour(d.window.themeColour()), QCursor::pos());
        }
    });
}

OptionsWiring::~OptionsWiring() {
    delete m_impl->optionsWindow;
}

void OptionsWiring::openOptionsWindow() {
    Impl& d = *m_impl;
    if (d.optionsWindow.isNull()) {
        d.optionsWindow = new qs::ui::OptionsWindow(*d.picker);
        d.optionsWindow->setAttribute(Qt::WA_DeleteOnClose);
        d.optionsWindow->offerKernelCapture(d.kernelOffered);
        qs::ui::OptionsWindow* shown = d.optionsWindow;
        QObject::connect(
            shown, &qs::ui::OptionsWindow::optionsChanged, shown, [&d, shown](const qs::ui::Options& options) {
                d.current = options;
                const QString problem = d.apply();
                QString error;
                if (!d.store.save(options, error)) {
                    shown->tell((problem.isEmpty() ? QStringLiteral("Réglages appliqués, non enregistrés: ")
                                                   : QStringLiteral("Réglages non enregistrés: ")) +
                                    error + (problem.isEmpty() ? QString() : QLatin1Char(' ') + problem),
                                true);
                } else if (!problem.isEmpty()) {
                    shown->tell(QStringLiteral("Réglages enregistrés. ") + problem, true);
                } else {
                    shown->tell(QStringLiteral("Réglages enregistrés."));
                }
            });
    }
    d.optionsWindow->open(d.current, d.window.themeColour(), d.window.displayFontFamily(), &d.window);
    // The window opens saying that changes apply; one the capture has refused does not.
    if (!d.captureProblem.isEmpty()) {
        d.optionsWindow->tell(d.captureProblem, true);
    }
}
