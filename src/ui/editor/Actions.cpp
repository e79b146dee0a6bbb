#include "ui/editor/Actions.h"

#include "core/library/PatronFile.h"
#include "core/library/PatronTable.h"
#include "platform/Dialogs.h"
#include "platform/HookLibrary.h"
#include "platform/WindowClassPicker.h"
#include "ui/common/InstallFont.h"
#include "ui/editor/ActionsHost.h"
#include "ui/editor/ChoiceCursor.h"
#include "ui/effects/Fade.h"
#include "ui/library/PatronListAccess.h"
#include "ui/shell/WindowAnimation.h"
#include "ui/widgets/AccentCaret.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>

namespace qs::ui {

const std::array<QString, Actions::kCommandCount> Actions::kCommandCaptions = {
    QStringLiteral("Couper"),     QStringLiteral("Copier"),      QStringLiteral("Coller"),
    QStringLiteral("Tout"),       QStringLiteral("Agrandir"),    QStringLiteral("Diminuer"),
    QStringLiteral("Bureau"),     QStringLiteral("Fermer"),      QStringLiteral("Précédent"),
    QStringLiteral("Suivant"),    QStringLiteral("Quill-Storm"), QStringLiteral("Session"),
    QStringLiteral("Fin"),        QStringLiteral("Cascade"),     QStringLiteral("Vertical"),
    QStringLiteral("Horizontal"), QStringLiteral("Exécuter")};

namespace {

constexpr std::int32_t kGreen = 65280;
constexpr int kFontPixels = 11;
constexpr int kDesignFontFrom = 12;   // commands from here on keep the plain design font
constexpr int kApplicationRows = 600; // twips added under the design for the application row

struct CommandPlace {
    int left;
    int top;
    int width;
};

constexpr std::array<CommandPlace, Actions::kCommandCount> kCommandPlaces = {{
    {840, 2280, 735},
    {840, 2520, 735},
    {840, 2760, 735},
    {840, 3000, 735},
    {2040, 2280, 975},
    {2040, 2520, 975},
    {3120, 2280, 855},
    {3120, 2760, 975},
    {2040, 3480, 975},
    {2040, 3720, 975},
    {3120, 2520, 1335},
    {3120, 3120, 1335},
    {3120, 3360, 1335},
    {2040, 2760, 975},
    {2040, 3000, 975},
    {2040, 3240, 975},
    {3120, 3600, 1335},
}};

QPoint twipsPoint(int x, int y) {
    return {twips(x), twips(y)};
}

QString fromCrLf(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString toCrLf(QString text) {
    return text.replace(QChar(0x2029), QChar('\n')).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// A double-click's second press reaches these labels as a press like the first.
template <typename Handler> void onPress(Label* label, QObject* context, Handler handler) {
    QObject::connect(label, &Label::pressed, context, handler);
    QObject::connect(label, &Label::doubleClicked, context, handler);
}

// The fields keep the window's green; their selection is green too, under black text.
const char* kEditorStyle = "background: black; color: rgb(0,255,0); border: 1px solid rgb(0,255,0);"
                           " selection-background-color: rgb(0,255,0); selection-color: black;";

} // namespace

Actions::Actions(ActionsHost& host, HookLibrary& hook, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_host(host), m_hook(hook),
      m_dialogs(dialogs) {
    setObjectName(QStringLiteral("Actions"));
    setWindowTitle(QStringLiteral("Actions"));
    // Below the design's height: the row of the actions per application.
    setFixedSize(twips(4995), twips(4155 + kApplicationRows));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    resetDesign();
}

Actions::~Actions() = default;

void Actions::buildControls() {
    m_contour = new Outline(Outline::Corners::Square, this);
    m_contour->setObjectName(QStringLiteral("Contour"));
    m_contour->setGeometry(twipsRect(0, 0, 5000, 4148 + kApplicationRows));

    m_pictitre = new PictureBox(this);
    m_pictitre->setObjectName(QStringLiteral("Pictitre"));
    m_pictitre->setGeometry(twipsRect(8, 8, 4960, 230));
    connect(m_pictitre, &PictureBox::mousePressed, this,
            [this](Qt::MouseButton b, Qt::MouseButtons, QPointF pos) { Pictitre_MouseDown(b, pos); });
    connect(m_pictitre, &PictureBox::mouseMoved, this, &Actions::Pictitre_MouseMove);
    connect(m_pictitre, &PictureBox::mouseReleased, this, [this] { m_manualDrag = false; });

    m_lblpatron = new Label(m_pictitre);
    m_lblpatron->setObjectName(QStringLiteral("lblpatron"));
    m_lblpatron->setGeometry(twipsRect(1920, 0, 1095, 255));
    m_lblpatron->setText(QStringLiteral("ACTIONS:"));
    m_lblpatron->setAlignment(Qt::AlignCenter);
    m_lblpatron->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_shape3_4 = new Outline(Outline::Corners::Square, m_pictitre);
    m_shape3_4->setObjectName(QStringLiteral("Shape3_4"));
    m_shape3_4->setGeometry(twipsRect(4680, 15, 180, 195));

    m_bouton4 = new Label(m_pictitre);
    m_bouton4->setObjectName(QStringLiteral("Bouton_4"));
    m_bouton4->setGeometry(twipsRect(4680, 15, 165, 195));
    connect(m_bouton4, &Label::moved, this, [this] {
        m_shape3_4->setFillColor(packedColour(m_host.themeColour()));
        m_shape3_4->setFillOpaque(true);
        m_host.setStatusText(QStringLiteral("Fermer Actions."), StatusKind::Help);
    });
    onPress(m_bouton4, this, [this] { m_shape3_4->setFillColor(Qt::black); });
    connect(m_bouton4, &Label::clicked, this, &Actions::Unload);

    const std::array<QString, 4> comCaptions = {kHeading, QStringLiteral("Commandes"), QStringLiteral("Texte"),
                                                QStringLiteral("Programmes/logiciels")};
    const std::array<QRect, 4> comPlaces = {twipsRect(480, 360, 4095, 495), twipsRect(1440, 840, 1815, 375),
                                            twipsRect(1440, 1200, 1695, 375), twipsRect(1440, 1560, 2055, 375)};
    // One cursor shared by all the choice labels, not a picture of its own for each.
    const QCursor choice = choiceCursor();
    for (int i = 0; i < 4; ++i) {
        auto* label = new Label(this);
        label->setObjectName(QStringLiteral("lblCom_%1").arg(i));
        label->setGeometry(comPlaces[static_cast<std::size_t>(i)]);
        label->setText(comCaptions[static_cast<std::size_t>(i)]);
        label->setCursor(choice);
        onPress(label, this, [this, i](Qt::MouseButton b) { lblCom_MouseDown(i, b); });
        m_lblCom[static_cast<std::size_t>(i)] = label;
    }
    m_lblCom[0]->setAlignment(Qt::AlignCenter);
    // The heading ends with the patron's name, up to 20 characters: it shrinks rather than lose it.
    m_lblCom[0]->setFitting(kSmallestTextPixels);

    m_line1 = new Line(twipsPoint(240, 2040), twipsPoint(5040, 2040), Line::Style::Dotted, this);
    m_line1->setObjectName(QStringLiteral("Line1"));

    for (int i = 0; i < kCommandCount; ++i) {
        const CommandPlace& place = kCommandPlaces[static_cast<std::size_t>(i)];
        auto* label = new Label(this);
        label->setObjectName(QStringLiteral("lblComC_%1").arg(i));
        label->setGeometry(twipsRect(place.left, place.top, place.width, 255));
        label->setText(kCommandCaptions[static_cast<std::size_t>(i)]);
        label->setCursor(choice);
        onPress(label, this, [this, i] { lblComC_MouseDown(i); });
        connect(label, &Label::released, this, [this, i] { lblComC_MouseUp(i); });
        m_lblComC[static_cast<std::size_t>(i)] = label;
    }

    m_texte = new QPlainTextEdit(this);
    m_texte->setObjectName(QStringLiteral("Texte"));
    m_texte->setGeometry(twipsRect(360, 2280, 4095, 1695));
    m_texte->setStyleSheet(QString::fromLatin1(kEditorStyle));
    m_texte->installEventFilter(this);
    AccentCaret::attach(*m_texte, packedColour(kGreen));
    m_texte->viewport()->setMouseTracking(true);
    m_texte->viewport()->installEventFilter(this);

    m_prog = new PictureBox(this);
    m_prog->setObjectName(QStringLiteral("Prog"));
    m_prog->setGeometry(twipsRect(240, 2160, 4215, 1815));
    m_prog->setBackColor(Qt::black);

    m_lblinfo = new Label(m_prog);
    m_lblinfo->setObjectName(QStringLiteral("lblinfo"));
    m_lblinfo->setGeometry(twipsRect(120, 120, 3615, 255));
    m_lblinfo->setText(QStringLiteral("Chemin du programmes:"));
    m_lblinfo->setForeColor(packedColour(kGreen));

    m_textProg = new QLineEdit(m_prog);
    m_textProg->setObjectName(QStringLiteral("TextProg"));
    m_textProg->setGeometry(twipsRect(120, 480, 3375, 255));
    m_textProg->setStyleSheet(QString::fromLatin1(kEditorStyle));
    m_textProg->setMouseTracking(true);
    AccentCaret::attach(*m_textProg, packedColour(kGreen));
    m_textProg->installEventFilter(this);

    m_shape1 = new Outline(Outline::Corners::Square, this);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setGeometry(twipsRect(4560, 2760, 375, 495));
    m_line2[0] = new Line(twipsPoint(4560, 2760), twipsPoint(4920, 3240), Line::Style::Transparent, this);
    m_line2[0]->setObjectName(QStringLiteral("Line2_0"));
    m_line2[1] = new Line(twipsPoint(4560, 3240), twipsPoint(4920, 2760), Line::Style::Transparent, this);
    m_line2[1]->setObjectName(QStringLiteral("Line2_1"));

    m_raz = new Label(this);
    m_raz->setObjectName(QStringLiteral("Raz"));
    m_raz->setGeometry(twipsRect(4560, 2760, 375, 495));
    connect(m_raz, &Label::moved, this, [this] {
        for (Line* line : m_line2) {
            line->setStyle(Line::Style::Solid);
        }
    });
    onPress(m_raz, this, [this] {
        for (Line* line : m_line2) {
            line->setStyle(Line::Style::Transparent);
        }
    });
    connect(m_raz, &Label::clicked, this, &Actions::Raz_Click);

    m_lblApp = new Label(this);
    m_lblApp->setObjectName(QStringLiteral("lblApp"));
    // Two rows: the name and its field, then the picker and the applications the patron has.
    m_lblApp->setGeometry(twipsRect(240, 4200, 2250, 255));
    m_lblApp->setText(QStringLiteral("Pour l'application :"));
    m_lblApp->setForeColor(packedColour(kGreen));
    m_textApp = new QLineEdit(this);
    m_textApp->setObjectName(QStringLiteral("TextApp"));
    m_textApp->setGeometry(twipsRect(2520, 4200, 2355, 255));
    m_textApp->setStyleSheet(QString::fromLatin1(kEditorStyle));
    m_textApp->setPlaceholderText(QStringLiteral("toutes"));
    m_textApp->setToolTip(QStringLiteral("Vide : l'action du patron partout. Un nom : son action dans cette "
                                         "application seulement (classe de fenêtre ou nom du programme)."));
    connect(m_textApp, &QLineEdit::textChanged, this, [this] {
        for (int i = 1; i < 4; ++i) {
            m_lblCom[static_cast<std::size_t>(i)]->setForeColor(packedColour(kOtherColour));
        }
        for (Label* label : m_lblComC) {
            label->setForeColor(packedColour(kOtherColour));
            label->hide();
        }
        m_texte->hide();
        m_prog->hide();
        showCurrentAction();
    });
    m_lblChoisir = new Label(this);
    m_lblChoisir->setObjectName(QStringLiteral("lblChoisir"));
    m_lblChoisir->setGeometry(twipsRect(240, 4470, 2250, 255));
    m_lblChoisir->setText(kPickWindow);
    m_lblChoisir->setCursor(choiceCursor());
    m_lblChoisir->setForeColor(packedColour(kGreen));
    connect(m_lblChoisir, &Label::clicked, this, &Actions::lblChoisir_Click);
    m_lblApps = new Label(this);
    m_lblApps->setObjectName(QStringLiteral("lblApps"));
    m_lblApps->setGeometry(twipsRect(2520, 4470, 2355, 255));
    m_lblApps->setForeColor(packedColour(kOtherColour));
    // A long list shrinks, and shows whole in its tooltip.
    m_lblApps->setFitting(kSmallestTextPixels);
}

// The state every load starts from, whatever an earlier load left behind.
void Actions::resetDesign() {
    m_lblCom[0]->setText(kHeading);
    m_lblCom[0]->setForeColor(packedColour(kGreen));
    for (int i = 1; i < 4; ++i) {
        m_lblCom[static_cast<std::size_t>(i)]->setForeColor(packedColour(kOtherColour));
    }
    for (Label* label : m_lblComC) {
        label->setForeColor(packedColour(kOtherColour));
        label->hide();
    }
    m_texte->clear();
    m_texte->hide();
    m_textProg->clear();
    m_prog->hide();
    m_shape3_4->setFillColor(packedColour(kGreen));
    m_shape3_4->setFillOpaque(false);
    {
        // Each opening starts on the patron's own action.
        const QSignalBlocker quiet(m_textApp);
        m_textApp->clear();
    }
    m_lblApps->clear();
    for (Line* line : m_line2) {
        line->setStyle(Line::Style::Transparent);
    }
}

void Actions::open() {
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        return;
    }
    const int entry = selectedEntry();
    PatronListAccess& list = m_host.patronList();
    if (entry != 0 && (list.itemText(entry) != m_patronName || list.slotOf(entry) != m_patronSlot)) {
        resetDesign();
        showPatron();
    }
    show();
    raise();
    activateWindow();
}

void Actions::showPatron() {
    const int entry = selectedEntry();
    PatronListAccess& list = m_host.patronList();
    m_patronName = entry == 0 ? QString() : list.itemText(entry);
    m_patronSlot = entry == 0 ? -1 : list.slotOf(entry);
    if (entry == 0) {
        m_lblCom[0]->setText(kNoSelection);
        return;
    }
    m_lblCom[0]->setText(kHeading + m_patronName);
    showCurrentAction();
    showApplications();
}

void Actions::Form_Load() {
    resetDesign();
    move(m_host.mainWindowGeometry().topLeft());
    applyFonts();
    FadeComponents(*m_pictitre, false, true, false, true, false, false);
    showPatron();
    m_showDuration = 1000;
    Actions_AnimateWindow_Voir(*this, m_showDuration);
}

void Actions::applyFonts() {
    const QString family = m_host.displayFontFamily();
    QFont display(family.isEmpty() ? QStringLiteral("OCR A Extended") : family);
    display.setPixelSize(kFontPixels);
    NarrowToDesignAdvance(display);
    setFont(display);
    QFont bold = display;
    bold.setBold(true);
    NarrowToDesignAdvance(bold);
    m_lblpatron->setFont(bold);
    for (Label* label : m_lblCom) {
        label->setFont(display);
    }
    m_texte->setFont(display);
    m_textProg->setFont(display);
    for (Label* label : {m_lblApp, m_lblChoisir, m_lblApps}) {
        label->setFont(display);
    }
    m_textApp->setFont(display);
    m_lblinfo->setFont(display);
    QFont design(QStringLiteral("Sans Serif"));
    design.setStyleHint(QFont::SansSerif);
    design.setPixelSize(kFontPixels);
    for (int i = 0; i < kCommandCount; ++i) {
        m_lblComC[static_cast<std::size_t>(i)]->setFont(i < kDesignFontFrom ? display : design);
    }
}

QString Actions::application() const {
    return m_textApp->text().trimmed();
}

void Actions::setApplication(const QString& name) {
    m_textApp->setText(name);
}

void Actions::lblChoisir_Click() {
    if (m_picker == nullptr) {
        m_host.setStatusText(QStringLiteral("Tapez le nom de l'application."), StatusKind::Failure);
        return;
    }
    m_host.setStatusText(QStringLiteral("Cliquez dans la fenêtre de l'application (Échap pour annuler)."),
                         StatusKind::Help);
    // The window may be closed and deleted before the user has pointed at one.
    m_picker->pickWindowClass([this, alive = QPointer<Actions>(this)](const WindowPick& picked) {
        if (alive.isNull()) {
            return;
        }
        const std::string& name = picked.windowClass;
        if (name.empty()) {
            if (picked.nameless) {
                m_host.setStatusText(QStringLiteral("Cette fenêtre n'a pas de nom d'application : tapez-le."),
                                     StatusKind::Failure);
            } else {
                m_host.setStatusText(QStringLiteral("Aucune fenêtre choisie."), StatusKind::Help);
            }
            return;
        }
        setApplication(QString::fromStdString(name));
        m_host.setStatusText(QStringLiteral("Application choisie : ") + QString::fromStdString(name), StatusKind::Help);
    });
}

Patron* Actions::selectedPatron() const {
    const int entry = editedEntry();
    if (entry == 0) {
        return nullptr;
    }
    PatronListAccess& list = m_host.patronList();
    PatronTable& table = m_host.patronTable();
    const std::string name = list.itemText(entry).toStdString();
    int s = list.slotOf(entry);
    if (s < 0 || s >= kSlotCount || table.patrons[static_cast<std::size_t>(s)].name != name) {
        s = FindSlotByName(table, name, kSlotCount - 1);
    }
    return s >= 0 && table.patrons[static_cast<std::size_t>(s)].isStored() ? &table.patrons[static_cast<std::size_t>(s)]
                                                                           : nullptr;
}

void Actions::showApplications() {
    const Patron* p = selectedPatron();
    QStringList names;
    if (p != nullptr) {
        for (const AppAction& a : p->appActions) {
            names << QString::fromStdString(a.application);
        }
    }
    m_lblApps->setText(names.isEmpty() ? QString() : QStringLiteral("Déjà : ") + names.join(QStringLiteral(", ")));
}

QString Actions::currentAction() const {
    const int entry = editedEntry();
    if (application().isEmpty()) {
        return m_host.patronList().subItem(entry, 2);
    }
    const Patron* p = selectedPatron();
    const AppAction* a = p != nullptr ? FindAppAction(*p, application().toStdString()) : nullptr;
    return a != nullptr ? QString::fromStdString(a->action) : QString();
}

void Actions::offerToOtherSamples(int entry, const QString& action) {
    PatronListAccess& list = m_host.patronList();
    const QString name = list.itemText(entry);
    const std::string app = application().toStdString();
    PatronTable& table = m_host.patronTable();
    std::vector<int> others;
    for (int i = 1; i <= list.itemCount(); ++i) {
        if (i == entry || list.itemText(i) != name) {
            continue;
        }
        bool differs = list.subItem(i, 2) != action;
        if (!app.empty()) {
            const int s = list.slotOf(i);
            const Patron* p = s >= 0 && s < kSlotCount ? &table.patrons[static_cast<std::size_t>(s)] : nullptr;
            const AppAction* a = p != nullptr ? FindAppAction(*p, app) : nullptr;
            differs = p != nullptr && (a == nullptr ? !action.isEmpty() : QString::fromStdString(a->action) != action);
        }
        if (differs) {
            others.push_back(i);
        }
    }
    if (others.empty()) {
        return;
    }
    const QString question =
        others.size() == 1
            ? QStringLiteral("Le patron %1 a un autre exemple. Lui donner aussi cette action ?").arg(name)
            : QStringLiteral("Le patron %1 a %2 autres exemples. Leur donner aussi cette action ?")
                  .arg(name)
                  .arg(others.size());
    if (m_dialogs.messageBox(question.toStdString(), "Quillstorm", mb::kYesNoInformation) != mb::kYes) {
        return;
    }
    for (const int i : others) {
        if (app.empty()) {
            list.setSubItem(i, 2, action);
        } else if (const int s = list.slotOf(i); s >= 0 && s < kSlotCount) {
            SetAppAction(table.patrons[static_cast<std::size_t>(s)], app, action.toStdString());
        }
    }
}

void Actions::showCurrentAction() {
    const QString action = currentAction();
    if (action.isEmpty()) {
        return;
    }
    const QString prefix = action.left(2);
    const QString payload = action.mid(2);
    const QColor chosen = packedColour(m_host.themeColour());
    const QColor other = packedColour(kOtherColour);
    if (prefix == QLatin1String("T:")) {
        m_lblCom[1]->setForeColor(other);
        m_lblCom[3]->setForeColor(other);
        m_lblCom[2]->setForeColor(chosen);
        m_prog->hide();
        m_texte->show();
        setTexteText(payload);
    } else if (prefix == QLatin1String("C:")) {
        m_lblCom[1]->setForeColor(chosen);
        m_lblCom[2]->setForeColor(other);
        m_lblCom[3]->setForeColor(other);
        m_prog->hide();
        m_texte->hide();
        for (Label* label : m_lblComC) {
            if (label->text() == payload) {
                label->setForeColor(chosen);
            }
        }
    } else if (prefix == QLatin1String("P:")) {
        m_lblCom[1]->setForeColor(other);
        m_lblCom[2]->setForeColor(other);
        m_lblCom[3]->setForeColor(chosen);
        m_prog->show();
        m_texte->hide();
        m_textProg->setText(payload);
    }
}

void Actions::setTexteText(const QString& crlfText) {
    m_texte->setPlainText(fromCrLf(crlfText));
}

QString Actions::texteText() const {
    return toCrLf(m_texte->toPlainText());
}

void Actions::lblCom_MouseDown(int Index, Qt::MouseButton Button) {
    if (Index < 0 || Index > 3) {
        return;
    }
    if (Button == Qt::LeftButton) {
        switch (Index) {
        case 1:
            m_texte->hide();
            m_prog->hide();
            for (Label* label : m_lblComC) {
                label->show();
            }
            break;
        case 2: {
            m_texte->show();
            m_prog->hide();
            setTexteText(kTextePrompt);
            m_texte->selectAll();
            m_texte->setFocus();
            break;
        }
        case 3:
            m_texte->hide();
            m_prog->show();
            m_textProg->setText(kProgPrompt);
            m_textProg->selectAll();
            m_textProg->setFocus();
            break;
        default:
            break;
        }
    }
    for (int i = 1; i < 4; ++i) {
        m_lblCom[static_cast<std::size_t>(i)]->setForeColor(packedColour(kOtherColour));
    }
    m_lblCom[static_cast<std::size_t>(Index)]->setForeColor(packedColour(m_host.themeColour()));
}

void Actions::lblComC_MouseDown(int Index) {
    for (int i = 0; i < kCommandCount; ++i) {
        m_lblComC[static_cast<std::size_t>(i)]->setForeColor(
            packedColour(i == Index ? m_host.themeColour() : kOtherColour));
    }
}

void Actions::lblComC_MouseUp(int Index) {
    if (Index < 0 || Index >= kCommandCount) {
        return;
    }
    assign(QStringLiteral("C:") + m_lblComC[static_cast<std::size_t>(Index)]->text(), Order::TableFirst);
}

int Actions::selectedEntry() const {
    PatronListAccess& list = m_host.patronList();
    const int entry = list.selectedIndex();
    return entry >= 1 && entry <= list.itemCount() ? entry : 0;
}

int Actions::editedEntry() const {
    if (m_patronName.isEmpty()) {
        return 0;
    }
    PatronListAccess& list = m_host.patronList();
    for (int entry = 1; entry <= list.itemCount(); ++entry) {
        if (list.itemText(entry) == m_patronName && list.slotOf(entry) == m_patronSlot) {
            return entry;
        }
    }
    return 0;
}

void Actions::sayNoSelection() {
    m_lblCom[0]->setText(kNoSelection);
    m_host.setStatusText(kNoSelection, StatusKind::Failure);
}

void Actions::writeTable(const QString& action) {
    // Only the stored patron of the edited item receives the action (its own sample, not the
    // first of its name): never an emptied slot or a neighbour. The list column alone then
    // holds it, as for any other edit.
    if (Patron* p = selectedPatron()) {
        p->action = action.toStdString();
    }
}

void Actions::assign(const QString& action, Order order) {
    const int entry = editedEntry();
    if (entry == 0) {
        sayNoSelection();
        return;
    }
    PatronListAccess& list = m_host.patronList();
    const QString name = list.itemText(entry);
    if (const QString app = application(); !app.isEmpty()) {
        // The application's action lives in the patron's record only: the list shows the
        // patron's own action.
        Patron* p = selectedPatron();
        if (!IsStorableApplicationName(app.toStdString())) {
            m_host.setStatusText(QStringLiteral("Nom d'application inutilisable : « %1 » (ni « = », ni espace au "
                                                "bord, ni caractère hors de Windows-1252).")
                                     .arg(app),
                                 StatusKind::Failure);
            return;
        }
        if (p != nullptr) {
            SetAppAction(*p, app.toStdString(), action.toStdString());
        }
        offerToOtherSamples(entry, action);
        m_host.setStatusText(QStringLiteral("Action du patron %1 pour %2 : %3").arg(name, app, action),
                             StatusKind::Result);
        Unload();
        return;
    }
    offerToOtherSamples(entry, action);
    if (order == Order::ListFirst) {
        list.setSubItem(entry, 2, action);
        writeTable(action);
        Unload();
        list.repaintList();
    } else {
        writeTable(action);
        list.setSubItem(entry, 2, action);
        Unload();
    }
}

void Actions::Raz_Click() {
    const int entry = editedEntry();
    if (entry == 0) {
        sayNoSelection();
        return;
    }
    PatronListAccess& list = m_host.patronList();
    if (const QString app = application(); !app.isEmpty()) {
        Patron* p = selectedPatron();
        if (p == nullptr || FindAppAction(*p, app.toStdString()) == nullptr) {
            return;
        }
        const QString question = QStringLiteral("Etes-vous sûr de vouloir supprimer l'Action du patron: %1 pour %2")
                                     .arg(list.itemText(entry), app);
        if (m_dialogs.messageBox(question.toStdString(), "Quillstorm", mb::kYesNoInformation) == mb::kYes) {
            SetAppAction(*p, app.toStdString(), "");
            showApplications();
        }
        return;
    }
    if (list.subItem(entry, 2).isEmpty()) {
        return;
    }
    const QString question =
        QStringLiteral("Etes-vous sûr de vouloir supprimer l'Action du patron: ") + list.itemText(entry);
    if (m_dialogs.messageBox(question.toStdString(), "Quillstorm", mb::kYesNoInformation) == mb::kYes) {
        // The table too: a refill of the list (another view mode) reads its actions from there.
        writeTable(QString());
        list.setSubItem(entry, 2, QString());
    }
}

void Actions::Unload() {
    if (!m_loaded) {
        return;
    }
    m_loaded = false;
    finishFade(*this);
    hide();
    // Only its back colour is ever in it: the closed window need not keep its picture.
    m_prog->discardImage();
    m_hook.DLL_STOP(0);
    m_host.showCaptureIcon(true);
    if (m_unloaded) {
        m_unloaded();
    }
}

void Actions::Pictitre_MouseDown(Qt::MouseButton button, QPointF pos) {
    if (button != Qt::LeftButton) {
        return;
    }
    // Where the window manager cannot take over the move, the window follows the pointer itself.
    m_manualDrag = !DragActionsWindow(*this);
    m_dragOffset = m_pictitre->mapTo(this, pos.toPoint());
}

void Actions::Pictitre_MouseMove(Qt::MouseButtons buttons, QPointF pos) {
    m_shape3_4->setFillOpaque(false);
    if (m_manualDrag && buttons == Qt::LeftButton) {
        move(m_pictitre->mapToGlobal(pos.toPoint()) - m_dragOffset);
    }
}

bool Actions::Texte_KeyPress(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0) {
        // A line break inside the text; plain Enter assigns.
        m_texte->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    if (enter) {
        assign(QStringLiteral("T:") + texteText(), Order::ListFirst);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return false;
}

bool Actions::TextProg_KeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        assign(QStringLiteral("P:") + m_textProg->text(), Order::ListFirst);
        return true;
    }
    return false;
}

bool Actions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_texte) {
            return Texte_KeyPress(key);
        }
        if (watched == m_textProg) {
            return TextProg_KeyPress(key);
        }
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == m_texte->viewport()) {
            QTextCursor cursor = m_texte->textCursor();
            if (toCrLf(cursor.selectedText()) == kTextePrompt) {
                cursor.removeSelectedText();
                m_texte->setTextCursor(cursor);
            }
        } else if (watched == m_textProg && m_textProg->selectedText() == kProgPrompt) {
            m_textProg->del();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Actions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Actions::mouseMoveEvent(QMouseEvent* event) {
    m_shape3_4->setFillOpaque(false);
    for (Line* line : m_line2) {
        line->setStyle(Line::Style::Transparent);
    }
    QWidget::mouseMoveEvent(event);
}

void Actions::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}

} // namespace qs::ui
