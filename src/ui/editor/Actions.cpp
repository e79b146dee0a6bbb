#include "ui/editor/Actions.h"

#include "core/library/PatronTable.h"
#include "platform/Dialogs.h"
#include "platform/HookLibrary.h"
#include "ui/common/InstallFont.h"
#include "ui/editor/ActionsHost.h"
#include "ui/editor/ChoiceCursor.h"
#include "ui/effects/Fade.h"
#include "ui/library/PatronListAccess.h"
#include "ui/shell/WindowAnimation.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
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
constexpr int kDesignFontFrom = 12; // commands from here on keep the plain design font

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

const char* kEditorStyle = "background: black; color: rgb(0,255,0); border: 1px solid rgb(0,255,0);";

} // namespace

Actions::Actions(ActionsHost& host, HookLibrary& hook, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_host(host), m_hook(hook),
      m_dialogs(dialogs) {
    setObjectName(QStringLiteral("Actions"));
    setWindowTitle(QStringLiteral("Actions"));
    setFixedSize(twips(4995), twips(4155));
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
    m_contour->setGeometry(twipsRect(0, 0, 5000, 4148));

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
    for (int i = 0; i < 4; ++i) {
        auto* label = new Label(this);
        label->setObjectName(QStringLiteral("lblCom_%1").arg(i));
        label->setGeometry(comPlaces[static_cast<std::size_t>(i)]);
        label->setText(comCaptions[static_cast<std::size_t>(i)]);
        label->setCursor(choiceCursor());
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
        label->setCursor(choiceCursor());
        onPress(label, this, [this, i] { lblComC_MouseDown(i); });
        connect(label, &Label::released, this, [this, i] { lblComC_MouseUp(i); });
        m_lblComC[static_cast<std::size_t>(i)] = label;
    }

    m_texte = new QPlainTextEdit(this);
    m_texte->setObjectName(QStringLiteral("Texte"));
    m_texte->setGeometry(twipsRect(360, 2280, 4095, 1695));
    m_texte->setStyleSheet(QString::fromLatin1(kEditorStyle));
    m_texte->installEventFilter(this);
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
    show();
    raise();
    activateWindow();
}

void Actions::Form_Load() {
    resetDesign();
    move(m_host.mainWindowGeometry().topLeft());
    applyFonts();
    FadeComponents(*m_pictitre, false, true, false, true, false, false);
    const int entry = selectedEntry();
    if (entry == 0) {
        m_lblCom[0]->setText(kNoSelection);
    } else {
        m_lblCom[0]->setText(kHeading + m_host.patronList().itemText(entry));
        showCurrentAction();
    }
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
    m_lblinfo->setFont(display);
    QFont design(QStringLiteral("Sans Serif"));
    design.setStyleHint(QFont::SansSerif);
    design.setPixelSize(kFontPixels);
    for (int i = 0; i < kCommandCount; ++i) {
        m_lblComC[static_cast<std::size_t>(i)]->setFont(i < kDesignFontFrom ? display : design);
    }
}

void Actions::showCurrentAction() {
    const int entry = selectedEntry();
    const QString action = m_host.patronList().subItem(entry, 2);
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

void Actions::sayNoSelection() {
    m_lblCom[0]->setText(kNoSelection);
    m_host.setStatusText(kNoSelection, StatusKind::Failure);
}

void Actions::writeTable(const QString& name, const QString& action) {
    // Only a stored patron carrying the very name receives the action: never an emptied slot or
    // a neighbour. The list column alone then holds it, as for any other edit.
    PatronTable& table = m_host.patronTable();
    const int s = FindSlotByName(table, name.toStdString(), kSlotCount - 1);
    if (s >= 0 && table.patrons[static_cast<std::size_t>(s)].isStored()) {
        table.patrons[static_cast<std::size_t>(s)].action = action.toStdString();
    }
}

void Actions::assign(const QString& action, Order order) {
    const int entry = selectedEntry();
    if (entry == 0) {
        sayNoSelection();
        return;
    }
    PatronListAccess& list = m_host.patronList();
    const QString name = list.itemText(entry);
    if (order == Order::ListFirst) {
        list.setSubItem(entry, 2, action);
        writeTable(name, action);
        Unload();
        list.repaintList();
    } else {
        writeTable(name, action);
        list.setSubItem(entry, 2, action);
        Unload();
    }
}

void Actions::Raz_Click() {
    const int entry = selectedEntry();
    if (entry == 0) {
        sayNoSelection();
        return;
    }
    PatronListAccess& list = m_host.patronList();
    if (list.subItem(entry, 2).isEmpty()) {
        return;
    }
    const QString question =
        QStringLiteral("Etes-vous sûr de vouloir supprimer l'Action du patron: ") + list.itemText(entry);
    if (m_dialogs.messageBox(question.toStdString(), "Quillstorm", mb::kYesNoInformation) == mb::kYes) {
        // The table follows when the patron file is next written, which copies the list's column.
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
    m_hook.DLL_STOP(0);
    m_host.showCaptureIcon(true);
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
