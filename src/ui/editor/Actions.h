#pragma once

#include "ui/mainwindow/QsSeams.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace qs {
class Dialogs;
class HookLibrary;
class WindowClassPicker;
struct Patron;
} // namespace qs

namespace qs::ui {

class ActionsHost;
class Label;
class Line;
class Outline;
class PictureBox;

// The editor of one patron's action: the patron named in its heading, the item selected in the
// main window's list when the window was opened. Another item selected in the list meanwhile
// does not move the edit to another patron.
class Actions : public QWidget, public ActionsWindow {
public:
    static constexpr int kCommandCount = 17;
    static constexpr std::int32_t kOtherColour = 16384; // kinds and commands not chosen
    static inline const QString kHeading = QStringLiteral("Choisir une des 3 possibilités suivantes pour le patron: ");
    static inline const QString kTextePrompt =
        QStringLiteral("Entrer ici le texte de votre choix: \r\nValider en tappant sur la touche Entré.");
    static inline const QString kProgPrompt = QStringLiteral("Entrer ici son chemin d'accès:");
    static inline const QString kNoSelection = QStringLiteral("Aucun patron n'est sélectionné dans la liste.");
    static inline const QString kPickWindow = QStringLiteral("Choisir une fenêtre…");
    static const std::array<QString, kCommandCount> kCommandCaptions;

    Actions(ActionsHost& host, HookLibrary& hook, Dialogs& dialogs, QWidget* parent = nullptr);
    ~Actions() override;

    // From the patron list (double-click or Enter): loads the window when it is not loaded,
    // otherwise shows it again as it was left, or for the item selected now when that is
    // another one.
    void open() override;
    // The unload steps: capture resumes and the normal icon returns. Nothing when not loaded.
    void Unload() override;
    bool isLoaded() const { return m_loaded; }
    bool isOpenAndVisible() const override { return m_loaded && isVisible(); }
    // How "Choisir une fenêtre…" names the application of a window the user clicks; without one
    // the name is typed.
    void setWindowPicker(WindowClassPicker* picker) { m_picker = picker; }
    // Runs at the end of each unload (the window is hidden then).
    void whenUnloaded(std::function<void()> unloaded) { m_unloaded = std::move(unloaded); }

    // Texte's content with CR LF line breaks, as it is assigned.
    QString texteText() const;

    // Handlers, named after the events they serve.
    void lblCom_MouseDown(int Index, Qt::MouseButton Button);
    void lblComC_MouseDown(int Index);
    void lblComC_MouseUp(int Index);
    void Raz_Click();
    // The application whose action the window edits; empty: the patron's own action.
    QString application() const;
    void setApplication(const QString& name);
    void lblChoisir_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Order { ListFirst, TableFirst };

    void buildControls();
    void resetDesign();
    void Form_Load();
    void applyFonts();
    // Takes the selected item as the edited one and shows its heading, action and applications.
    void showPatron();
    void showCurrentAction();
    // The action shown and edited: the application's when one is named, else the list's.
    QString currentAction() const;
    // The patron the edited item stands for; null when none.
    Patron* selectedPatron() const;
    // Shows the actions the patron has for applications, under the application field.
    void showApplications();
    // The other samples of the selected patron (list items of its name) whose action differs get
    // this one too when the user agrees.
    void offerToOtherSamples(int entry, const QString& action);
    void setTexteText(const QString& crlfText);
    void assign(const QString& action, Order order);
    void writeTable(const QString& action);
    int selectedEntry() const;
    // The list item of the heading's patron (its name and its slot); 0 when it is gone.
    int editedEntry() const;
    void sayNoSelection();
    void Pictitre_MouseDown(Qt::MouseButton button, QPointF pos);
    void Pictitre_MouseMove(Qt::MouseButtons buttons, QPointF pos);
    bool Texte_KeyPress(QKeyEvent* event);
    bool TextProg_KeyPress(QKeyEvent* event);

    ActionsHost& m_host;
    HookLibrary& m_hook;
    Dialogs& m_dialogs;
    bool m_loaded = false;
    std::int16_t m_showDuration = 1000;
    bool m_manualDrag = false;
    QPoint m_dragOffset;
    // The item of the heading: its name and the table slot it stands for (-1: unknown); an
    // empty name when the window was opened without a selection.
    QString m_patronName;
    int m_patronSlot = -1;

    Outline* m_contour = nullptr;
    PictureBox* m_pictitre = nullptr;
    Label* m_lblpatron = nullptr;
    Outline* m_shape3_4 = nullptr;
    Label* m_bouton4 = nullptr;
    std::array<Label*, 4> m_lblCom{};
    Line* m_line1 = nullptr;
    std::array<Label*, kCommandCount> m_lblComC{};
    QPlainTextEdit* m_texte = nullptr;
    PictureBox* m_prog = nullptr;
    Label* m_lblinfo = nullptr;
    QLineEdit* m_textProg = nullptr;
    Outline* m_shape1 = nullptr;
    std::array<Line*, 2> m_line2{};
    Label* m_raz = nullptr;
    Label* m_lblApp = nullptr;
    QLineEdit* m_textApp = nullptr;
    Label* m_lblChoisir = nullptr;
    Label* m_lblApps = nullptr;
    WindowClassPicker* m_picker = nullptr;
    std::function<void()> m_unloaded;
};

} // namespace qs::ui
