#pragma once

// The main window keeps the names its controls and handlers have always had, so that a handler
// reads beside the behaviour it carries; the rest of the program names things in its own way.
// What the inherited names stand for:
//   Form_Load, Form_Unload  the start-up (font, capture, tray icon, colour, position, patron file,
//                           list) and the shutdown, each in its fixed order
//   lire_info_dll           "read the library's info": fetches the last stroke from the capture
//                           library into the Drawing, plots it raw in PicIco, counts it in lblRes
//   coloriser               "colour in": repaints every control in the accent colour, then the
//                           two bars' gradients
//   Contour                 the outer border
//   Pictitre, lblcaption    the title bar and its caption
//   PicRes                  the bottom bar: lblRes, lblNmodel, lblpatron and the view buttons
//   lblRes                  the point count of the last stroke or of the picked patron
//   lblNmodel               the number of stored patrons
//   lblpatron               the "Patron(s)" caption beside it; a double-click writes the patron
//                           file
//   LV                      the patron list
//   PicIco                  the thumbnail under the list: the last stroke, and the surface the
//                           list's thumbnails are drawn on
//   Pictxt, PicSplash       the help and About panel over the list, and its two thin strips
//   ScrollX, ScrollY        the drag thumbs that scroll the list sideways and up or down
//   Line1                   the rules, element 4 above the bottom bar, element 0 above lblinfo
//   lblinfo, TimerInfo      the status line and the one-second timer that puts "Prêt..." back
//   lblCom, Shape           the command labels under the list (0 delete, 2 save) and their
//                           outlines
//   Bouton, Shape3          the eight bar buttons (0-3 list displays, 4 end, 5 hide, 6 help,
//                           7 About); for 0 to 5 the rounded Shape3 under each is what shows
//   ImageList132, ImageList the "On" and "Off" state icons at 32 pixels, the "On" at 16

#include "ui/library/PatronSlots.h"
#include "core/recognition/Drawing.h"
#include "platform/HookLibrary.h"
#include "ui/common/StatusKind.h"
#include "ui/editor/ActionsHost.h"
#include "ui/library/StateIcons.h"
#include "ui/mainwindow/QsSeams.h"
#include "ui/shell/TrayHost.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qs {
struct MatchResult;
struct PatronFileWrite;
} // namespace qs

namespace qs::ui {

class Label;
class Line;
class Outline;
class PatronListAccess;
class PatronListView;
class PictureBox;

// The main window: patron list, thumbnail, bars with their buttons, status line. It receives
// the capture library's notifications and owns the patron table for the whole run.
class QS final : public QWidget, public HookSink, public TrayHost, public ActionsHost {
    Q_OBJECT
public:
    explicit QS(QsServices services, QWidget* parent = nullptr);
    ~QS() override;

    // The collaborators built after the window (most of them take it); before Form_Load.
    void attach(const QsParts& parts);

    // Start-up and shutdown in their fixed order. Form_Unload runs once; closing the window,
    // the exit button, a signal and the end of the session all come here.
    void Form_Load();
    // Reads the patron file, takes its table and fills the list now, before Form_Load, which
    // then only takes the window's position from what was read: a stroke drawn as soon as the
    // grab holds is then recognised without waiting for the font, the tray icon and the fade.
    // Needs attach.
    void loadPatronsEarly();
    void Form_Unload();
    // The same path for a signal or the end of the session: the program ends even when the
    // file cannot be written (the previous file then stays as it was).
    void Form_UnloadForced();
    bool isUnloaded() const { return m_unloaded; }
    // What the program ends with: 1 when a forced unload could not write the patron file.
    int exitCode() const { return m_exitCode; }
    // True once the start-up has run to its end.
    bool isLoaded() const { return m_loaded; }

    // Fetches the last stroke into the Drawing, plots it raw into PicIco and counts it in lblRes.
    void lire_info_dll();
    // Repaints every control in the colour, then the two bars' gradients in ThemeColour.
    void coloriser(std::int32_t Color) override;
    void ListViewScroll(PatronListView& lvw, int dx, int dy);

    // Patron operations of the window.
    void SavePatron();
    // "Ajouter un exemple": the last drawing becomes another sample of the selected patron, with
    // its name and its actions.
    void AddSample();
    void DeletePatron(const std::string& name);
    // "Exporter…": the selected patron's samples or all patrons, into a file the user picks.
    void exportPatrons();
    // "Importer…": a file the user picks.
    void importPatrons();
    // Merges the patrons of file (UTF-8 path) into the table and the list, up to 100, and tells
    // what was added and left out; the patron file is written the usual way later. False when
    // nothing could be read.
    bool importPatronsFrom(const std::string& file);
    // Every patron into file, without questions (the command line's --export).
    bool exportPatronsTo(const std::string& file);
    void FillThumbnailList() override;
    void FillIconList();
    void ShowPatronThumbnail();
    // Copies the list's actions into the table and rewrites the patron file with the window's
    // position. A failure is told in a message box; the table keeps everything. Returns success.
    bool WritePatronFile();

    // What the other windows read and change.
    PatronListAccess& patronList() override;
    Drawing& drawing() { return m_drawing; }
    // ImageList132: image 1 "On", image 2 "Off" (32 x 32); ImageList: the 16 x 16 "On".
    QPixmap ImageList132(StateIcon which) const;
    QPixmap ImageList() const { return m_smallOn; }
    // Sets the window's own icon to "On" or "Off" (the tray icon then follows).
    void setStateIcon(StateIcon which);
    StateIcon stateIcon() const { return m_stateIcon; }
    bool LargeIconView() const { return m_largeIconView; }
    int PickedItemIndex() const { return m_pickedItemIndex; }
    bool HelpShown() const { return m_helpShown; }
    bool AboutShown() const { return m_aboutShown; }
    // The panel the help scroller and the About mosaic draw into (Pictxt).
    PictureBox& effectsPanel() { return *Pictxt; }
    // Text of the status line as shown (line breaks as "\n").
    QString statusText() const;

    // A message for the user in the status line, in the colour of its kind. A failure told while
    // the status line names a recognised patron (the patron's action failed) comes after that
    // line, which stays.
    void report(const std::string& message, StatusKind kind = StatusKind::Failure);

    // What the tray menu and the Actions window ask of the main window.
    bool isMainWindowVisible() const override { return isVisible(); }
    void showMainWindow() override;
    void showCaptureIcon(bool running) override;
    std::int32_t themeColour() const override { return m_themeColour; }
    void setThemeColour(std::int32_t colour) override { m_themeColour = colour; }
    void unloadActions() override;
    void unloadMainWindow() override { close(); }
    PatronTable& patronTable() override { return m_table; }
    QRect mainWindowGeometry() const override { return frameGeometry(); }
    QString displayFontFamily() const override { return m_fontLoaded ? m_fontFamily : QString(); }
    void setStatusText(const QString& text, StatusKind kind) override { showStatus(text, kind); }

    // Capture notifications (UI thread).
    void hookKeyDown(int keyCode) override;
    void hookKeyUp(int keyCode) override;
    void hookFailed(const std::string& message) override;
    // The capture took new options after a refusal (a free gesture button was chosen): it runs
    // again, and the icon says so unless a pause or the Actions window holds it off.
    void captureTakenBack();

    // Event handlers, public so the tray can forward its mouse activity like the window's own.
    void Form_MouseMove(Qt::MouseButtons buttons, QPointF pos);
    void Bouton_Click(int Index);
    void lblCom_Click(int Index);
    // The title bar's "Fichier" menu: "Exporter…", "Importer…".
    void lblFichier_Click();

signals:
    // The status line changed (line breaks as "\n").
    void statusChanged(const QString& text);
    // A recognised patron's action is to be run now; patron is its slot (null when out of range);
    // application names the application whose own action of the patron's this is (empty: the
    // patron's action).
    void actionRecognised(const std::string& action, const qs::Patron* patron, const std::string& application);
    // A stroke's result as the status line first shows it ("Patron X retrouvé!", "Patron
    // inconnu"), before a recognised patron's action runs.
    void resultShown(const QString& text, bool recognised);
    // A stroke has ended (capture not paused), before it is looked up: a text still being typed
    // stops here.
    void strokeNoticed();
    // The window has unloaded: the program may end once the closing fade is over.
    void unloaded();
    // A problem of an end nobody waits on (no box is shown): for the program's error output.
    void unattendedFailure(const std::string& message);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The controls, named as they are known throughout the program; each carries its name as
    // its object name too (arrays as Bouton_0 ...). Arrays are indexed like the control arrays
    // they stand for; elements the window does not carry are null.
    Outline* Contour = nullptr;
    PictureBox* Pictitre = nullptr;
    Label* lblcaption = nullptr;
    PatronListView* LV = nullptr;
    PictureBox* Pictxt = nullptr;
    std::array<PictureBox*, 2> PicSplash{};
    PictureBox* ScrollX = nullptr;
    PictureBox* ScrollY = nullptr;
    std::array<Line*, 5> Line1{};
    PictureBox* PicRes = nullptr;
    Label* lblRes = nullptr;
    Label* lblNmodel = nullptr;
    Label* lblpatron = nullptr;
    PictureBox* PicIco = nullptr;
    Label* lblinfo = nullptr;
    std::array<Label*, 3> lblCom{};
    std::array<Outline*, 3> Shape{};
    Label* lblFichier = nullptr;
    std::array<Label*, 8> Bouton{};
    std::array<Outline*, 8> Shape3{};
    QTimer* TimerInfo = nullptr;

    void buildControls();
    void connectControls();
    void applyFontNames(const QString& family);
    void installFont();
    // The two halves of the start-up's patron file step, each done once: the file read (the
    // window's position is taken from it) and its table taken into the window with the list
    // filled.
    void readPatronFile();
    void takePatronTable();
    void showStatus(const QString& text, StatusKind kind);
    // Takes the button grab once; notices wait for the event loop, which runs after Form_Load.
    void startCapture();
    void setInfo(const QString& text);
    void showResult(const MatchResult& result);
    void normaliseIntoPicIco();
    void suspendCapture();
    void resumeCapture();
    bool paused() const;
    void commonTail();
    // The forced unload's save: no box; on failure a copy kept aside, the failure told and the
    // exit code set.
    bool writePatronFileUnattended();
    PatronFileWrite writePatronFileTo(const std::filesystem::path& file);
    void clearBarFeedback(bool bottomBar);
    void pressOn(QPointF pos) { m_pressPosition = pos; }
    void dragBy(Qt::MouseButtons buttons, QPointF pos);

    void Bouton_MouseMove(int Index);
    void Bouton_Press(int Index);
    void Bouton_Release(int Index);
    void lblCom_MouseMove(int Index);
    void LV_MouseMove(Qt::MouseButtons buttons, QPointF pos);
    void LV_ItemClick();
    void ScrollX_MouseMove(Qt::MouseButtons buttons, QPointF pos);
    void ScrollY_MouseMove(Qt::MouseButtons buttons, QPointF pos);
    // The thumb springs back to its rest place.
    void ScrollX_MouseUp();
    void ScrollY_MouseUp();
    void placeScrollX(int leftTwips);
    void placeScrollY(int topTwips);
    void TimerInfo_Timer();
    // "Ajouter un exemple" answers while a patron is selected and a stroke has been drawn.
    void enableAddSample();
    // The list again in its current display, its actions first taken into the table.
    void refillList();
    // The item of the patron in slot s, selected and shown.
    void selectSlot(int s);
    void showStartupProblems();

    // Throws std::bad_optional_access when attach was never called.
    const QsParts& parts() const { return m_parts.value(); }

    QsServices m_services;
    std::optional<QsParts> m_parts;
    PatronTable m_table;
    Drawing m_drawing;
    std::int32_t m_themeColour = 65280;
    QPixmap m_on32;
    QPixmap m_off32;
    QPixmap m_smallOn;
    // The window's icon at every size, for "On" and "Off".
    QIcon m_onIcons;
    QIcon m_offIcons;
    StateIcon m_stateIcon = StateIcon::On;
    QPointF m_pressPosition;
    bool m_largeIconView = false;
    int m_pickedItemIndex = 0;
    bool m_helpShown = false;
    bool m_aboutShown = false;
    bool m_unloaded = false;
    bool m_loaded = false;
    // The start-up fade has begun: the window has its font, colours and place.
    bool m_startUpShown = false;
    // A show asked before that (a stroke's action, the tray menu): the start-up keeps the window.
    bool m_showAskedEarly = false;
    bool m_captureStarted = false;
    bool m_forcedUnload = false;
    int m_exitCode = 0;
    // The status line's first line while it names a recognised patron; empty otherwise.
    QString m_recognitionLine;
    // A failure was told after the recognition line.
    bool m_actionFailed = false;
    std::uint32_t m_previousNotice = 0;
    bool m_hadNotice = false;
    // A stroke has come from the capture since the start: there is a drawing to save.
    bool m_strokeThere = false;
    // Where the last stroke began, in screen pixels: its application picks the patron's action.
    ScreenPoint m_pressPoint;
    // The capture failure last told in a box (empty once a stroke came through).
    std::string m_toldFailure;
    // The capture stopped by a failure and not yet seen running again.
    bool m_captureFailed = false;
    std::int32_t m_listPointerX = 0;
    std::int32_t m_listPointerY = 0;
    std::int32_t m_thumbGrabX = 0;
    std::int32_t m_thumbGrabY = 0;
    int m_scrollXLeft = 2405;
    int m_scrollYTop = 1560;
    QString m_fontFamily;
    bool m_fontLoaded = false;
    std::vector<std::string> m_startupProblems;
    // The patron file as read at start-up; the table is moved out when it is taken.
    std::optional<PatronFileLoad> m_fileRead;
    PatronTable m_tableRead;
    bool m_tableTaken = false;
    std::vector<QWidget*> m_colourOrder;
};

} // namespace qs::ui
