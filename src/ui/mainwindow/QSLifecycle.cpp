// Start-up and shutdown, in their fixed order.
#include "ui/mainwindow/QS.h"

#include "ui/library/PatronSlots.h"
#include "core/library/NumberText.h"
#include "platform/Dialogs.h"
#include "ui/common/InstallFont.h"
#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <exception>

namespace qs::ui {

namespace {

// A saved edge in twips, or nothing when the text is empty or not a number.
std::optional<int> edgeInPixels(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    const std::optional<double> v = ParseNumberText(*text);
    if (!v || !std::isfinite(*v) || std::abs(*v) > 1e7) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(static_cast<float>(*v) / kTwipsPerPixel));
}

} // namespace

void QS::installFont() {
    // Installed once; a missing file is told at each attempt.
    if (m_fontLoaded) {
        return;
    }
    const QString family = InstallFont(m_services.dialogs, m_services.fontFolder);
    InstallMenuFont(m_services.fontFolder);
    m_fontLoaded = !family.isEmpty();
    // Without the file the controls still ask for the typeface by its name.
    applyFontNames(m_fontLoaded ? family : QString::fromLatin1(kFontFamily));
}

void QS::startCapture() {
    if (m_captureStarted) {
        return;
    }
    m_captureStarted = true;
    if (!m_services.hook.InitHook(*this, static_cast<std::uint64_t>(winId()))) {
        m_startupProblems.push_back("La capture des gestes n'a pas pu démarrer:\r\n" + m_services.hook.lastError());
    }
}

void QS::Form_Load() {
    startCapture();
    // After the grab: the font database is the slowest part of the start.
    installFont();
    // A request to end the program that came while the font's box was open has unloaded the
    // window already (its capture ended with it): nothing more is started.
    if (m_unloaded) {
        return;
    }
    const bool inTray = parts().trayIcon.CreateIcon(*this, QStringLiteral("Quillstorm"));
    m_themeColour = 65280;
    std::int32_t design = 65280;
    coloriser(design);

    // The file is read once; the window takes its position now and the table its patrons below
    // (unless loadPatronsEarly took them already).
    readPatronFile();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(twips(5000) / 2, twips(4500) / 2));
    }
    QPoint where = pos();
    if (const std::optional<int> left = edgeInPixels(m_fileRead->posX)) {
        where.setX(*left);
    }
    if (const std::optional<int> top = edgeInPixels(m_fileRead->posY)) {
        where.setY(*top);
    }
    // A position saved on a screen that is gone would put the window out of reach.
    if (QGuiApplication::screenAt(where + QPoint(twips(2500), twips(100))) != nullptr) {
        move(where);
    }
    resize(twips(5000), height());

    // A show asked for while the window was being set up is this fade's: it stays shown.
    m_startUpShown = true;
    parts().fades.startUp(1000, inTray && !m_showAskedEarly);

    installFont();
    if (m_unloaded) {
        return;
    }
    takePatronTable();
    m_loaded = true;
    if (!m_startupProblems.empty()) {
        QTimer::singleShot(0, this, &QS::showStartupProblems);
    }
}

void QS::loadPatronsEarly() {
    readPatronFile();
    takePatronTable();
}

void QS::readPatronFile() {
    if (m_fileRead) {
        return;
    }
    m_fileRead.emplace();
    try {
        *m_fileRead = LoadPatronFile(m_services.patronFile, m_tableRead);
    } catch (const std::exception& e) {
        m_tableRead = PatronTable{};
        m_fileRead->problems.push_back(std::string("Lecture impossible: ") + e.what());
    }
}

void QS::takePatronTable() {
    if (m_tableTaken) {
        return;
    }
    m_tableTaken = true;
    m_table = std::move(m_tableRead);
    m_tableRead = PatronTable{};
    for (const std::string& p : m_fileRead->problems) {
        m_startupProblems.push_back(p);
    }
    lblNmodel->setText(QString::number(m_table.PatronCount));
    lblRes->setText(QString());
    FillThumbnailList();
    m_largeIconView = true;
    // Nothing is selected at start: the user picks a patron first.
    LV->clearSelection();
}

void QS::showStartupProblems() {
    std::string text = "Problèmes rencontrés au démarrage (" + m_services.patronFile.string() + "):";
    for (const std::string& p : m_startupProblems) {
        text += "\r\n- " + p;
    }
    m_startupProblems.clear();
    m_services.dialogs.messageBox(text, "QS Erreur:", mb::kOkError);
}

void QS::Form_Unload() {
    if (m_unloaded) {
        return;
    }
    parts().fades.fadeOut();
    // Before the first load the table is empty: writing it would wipe the file. An end the user
    // did not ask for from the window (a signal, the session ending) never waits on a box.
    const bool saved = !m_loaded || (m_forcedUnload ? writePatronFileUnattended() : WritePatronFile());
    if (!saved && !m_forcedUnload) {
        // The message has been shown; staying up keeps every patron until the file can be written.
        parts().fades.fadeIn(0);
        showStatus(QStringLiteral("Fermeture annulée: fichier des patrons non enregistré."), StatusKind::Failure);
        return;
    }
    m_unloaded = true;
    parts().trayIcon.DeleteIcon();
    m_services.hook.EndHook();
    emit unloaded();
}

void QS::Form_UnloadForced() {
    m_forcedUnload = true;
    Form_Unload();
}

} // namespace qs::ui
