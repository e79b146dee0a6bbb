#include "ui/options/OptionsWindow.h"

#include "ui/effects/Fade.h"
#include "platform/WindowClassPicker.h"
#include "ui/shell/WindowAnimation.h"
#include "ui/widgets/AccentCaret.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QWindow>

#include <algorithm>
#include <array>

namespace qs::ui {

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 434;
// Where a problem is told in full, red on black, between the last control and the bottom bar
// (red on the accent gradient of the bar reads poorly, and a long reason did not fit it).
constexpr int kProblemTop = 366;
constexpr int kFontPixels = 11;
constexpr int kSmallestProblemPixels = 8;
constexpr std::int32_t kRed = 255;

struct ButtonChoice {
    int button;
    const char* caption;
    int left;
};
constexpr std::array<ButtonChoice, 4> kButtonChoices = {{
    {3, "Droit", 24},
    {2, "Milieu", 120},
    {8, "Latéral 8", 230},
    {9, "Latéral 9", 350},
}};

QString rgb(const QColor& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The hold time as typed: a number outside the range is taken in full and, when the typing ends,
// set to the nearest end of the range and shown so, never cut to fewer digits or dropped for the
// value before.
class ClampingSpinBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& input, int&) const override {
        const QString digits = typed(input);
        if (digits.isEmpty()) {
            return QValidator::Intermediate;
        }
        bool number = false;
        const int v = digits.toInt(&number);
        if (!number || digits.size() > 6 || !digits.front().isDigit()) {
            return QValidator::Invalid;
        }
        return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
    void fixup(QString& input) const override {
        bool number = false;
        const int v = typed(input).toInt(&number);
        if (number) {
            input = prefix() + QString::number(std::clamp(v, minimum(), maximum())) + suffix();
        }
    }

private:
    QString typed(const QString& input) const {
        QString digits = input;
        if (digits.endsWith(suffix())) {
            digits.chop(suffix().size());
        }
        return digits.trimmed();
    }
};

} // namespace

OptionsWindow::OptionsWindow(WindowClassPicker& picker, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_picker(picker) {
    setObjectName(QStringLiteral("Reglages"));
    setWindowTitle(QStringLiteral("Réglages"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    buildControls();
    recolour();
    showOptions();
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::buildControls() {
    m_contour = new Outline(Outline::Corners::Square, this);
    m_contour->setObjectName(QStringLiteral("Contour"));
    m_contour->setGeometry(0, 0, kWidth, kHeight);

    m_pictitre = new PictureBox(this);
    m_pictitre->setObjectName(QStringLiteral("Pictitre"));
    m_pictitre->setGeometry(1, 1, kWidth - 2, 16);
    m_lblcaption = new Label(m_pictitre);
    m_lblcaption->setObjectName(QStringLiteral("lblcaption"));
    m_lblcaption->setGeometry(0, 0, kWidth - 2, 16);
    m_lblcaption->setAlignment(Qt::AlignCenter);
    m_lblcaption->setText(QStringLiteral("RÉGLAGES:"));
    m_lblcaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_closeShape = new Outline(Outline::Corners::Square, m_pictitre);
    m_closeShape->setObjectName(QStringLiteral("Shape3_close"));
    m_closeShape->setGeometry(kWidth - 22, 2, 12, 12);
    m_close = new Label(m_pictitre);
    m_close->setObjectName(QStringLiteral("Bouton_close"));
    m_close->setGeometry(kWidth - 22, 2, 12, 12);
    m_close->setToolTip(QStringLiteral("Fermer les réglages."));
    connect(m_close, &Label::moved, this, [this] {
        m_closeShape->setFillOpaque(true);
        tell(QStringLiteral("Fermer les réglages."));
    });
    connect(m_close, &Label::clicked, this, &QWidget::close);

    m_picRes = new PictureBox(this);
    m_picRes->setObjectName(QStringLiteral("PicRes"));
    m_picRes->setGeometry(1, kHeight - 19, kWidth - 2, 18);
    m_lblinfo = new Label(m_picRes);
    m_lblinfo->setObjectName(QStringLiteral("lblinfo"));
    m_lblinfo->setGeometry(8, 0, kWidth - 18, 18);
    m_lblinfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblproblem = new Label(this);
    m_lblproblem->setObjectName(QStringLiteral("lblProbleme"));
    m_lblproblem->setGeometry(14, kProblemTop, kWidth - 28, kHeight - 22 - kProblemTop);
    m_lblproblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblproblem->setFitting(kSmallestProblemPixels);
    m_lblproblem->setForeColor(packedColour(kRed));
    m_lblproblem->hide();

    for (PictureBox* bar : {m_pictitre, m_picRes}) {
        connect(bar, &PictureBox::mousePressed, this,
                [this, bar](Qt::MouseButton b, Qt::MouseButtons, QPointF pos) { barPressed(bar, b, pos); });
        connect(bar, &PictureBox::mouseMoved, this,
                [this, bar](Qt::MouseButtons b, QPointF pos) { barMoved(bar, b, pos); });
        connect(bar, &PictureBox::mouseReleased, this, [this] { m_manualDrag = false; });
    }

    const auto heading = [this](const char* text, int top) {
        auto* label = new Label(this);
        label->setGeometry(14, top, kWidth - 28, 16);
        label->setText(QString::fromUtf8(text));
        m_headings << label;
        return label;
    };
    const auto check = [this](const char* name, const char* text, int top, int width = kWidth - 48) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(24, top, width, 18);
        connect(box, &QCheckBox::toggled, this, &OptionsWindow::change);
        return box;
    };

    heading("Bouton du geste:", 26)->setObjectName(QStringLiteral("lblBouton"));
    m_buttons = new QButtonGroup(this);
    for (const ButtonChoice& choice : kButtonChoices) {
        auto* radio = new QRadioButton(QString::fromUtf8(choice.caption), this);
        radio->setObjectName(QStringLiteral("optBouton_%1").arg(choice.button));
        radio->setGeometry(choice.left, 44, 100, 18);
        m_buttons->addButton(radio, choice.button);
    }
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) {
            change();
        }
    });

    heading("Applications exclues:", 72)->setObjectName(QStringLiteral("lblExclues"));
    m_excluded = new QListWidget(this);
    m_excluded->setObjectName(QStringLiteral("lstExclues"));
    m_excluded->setGeometry(24, 90, 280, 70);
    m_excluded->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pick = new Label(this);
    m_pick->setObjectName(QStringLiteral("lblChoisir"));
    m_pick->setGeometry(316, 92, 170, 16);
    m_pick->setText(kPickCaption);
    m_pick->setCursor(Qt::PointingHandCursor);
    connect(m_pick, &Label::clicked, this, &OptionsWindow::pickWindow);
    m_remove = new Label(this);
    m_remove->setObjectName(QStringLiteral("lblRetirer"));
    m_remove->setGeometry(316, 114, 170, 16);
    m_remove->setText(kRemoveCaption);
    m_remove->setCursor(Qt::PointingHandCursor);
    connect(m_remove, &Label::clicked, this, &OptionsWindow::removeSelected);

    heading("Plein écran:", 170)->setObjectName(QStringLiteral("lblPleinEcran"));
    m_fullscreen = check("chkPleinEcran", "Laisser le bouton aux fenêtres en plein écran", 188);

    heading("Maintenir pour glisser:", 214)->setObjectName(QStringLiteral("lblMaintenir"));
    m_hold = check("chkMaintenir", "Un appui immobile devient un glisser après", 232, 360);
    m_holdMs = new ClampingSpinBox(this);
    // What is typed applies when it is complete (Enter, leaving the field), not at each digit.
    m_holdMs->setKeyboardTracking(false);
    m_holdMs->setObjectName(QStringLiteral("txtMaintenirMs"));
    m_holdMs->setGeometry(392, 231, 90, 20);
    m_holdMs->setRange(Options::kHoldMsMin, Options::kHoldMsMax);
    m_holdMs->setSingleStep(50);
    m_holdMs->setSuffix(QStringLiteral(" ms"));
    connect(m_holdMs, &QSpinBox::valueChanged, this, &OptionsWindow::change);

    heading("Affichage:", 258)->setObjectName(QStringLiteral("lblAffichage"));
    m_trail = check("chkTrace", "Tracer le geste à l'écran", 276);
    m_feedback = check("chkMessage", "Dire le résultat près du pointeur, fenêtre cachée", 296);

    m_lblCapture = heading("Capture:", 322);
    m_lblCapture->setObjectName(QStringLiteral("lblCapture"));
    m_kernel = check("chkNoyau", "Capture par le noyau", 340);
}

void OptionsWindow::offerKernelCapture(bool offered) {
    m_lblCapture->setVisible(offered);
    m_kernel->setVisible(offered);
}

QRect PlaceBeside(const QRect& main, const QSize& size, const QRect& workArea) {
    constexpr int kGap = 8;
    const auto inside = [&workArea](QRect r) {
        r.moveLeft(std::max(workArea.left(), std::min(r.left(), workArea.right() + 1 - r.width())));
        r.moveTop(std::max(workArea.top(), std::min(r.top(), workArea.bottom() + 1 - r.height())));
        return r;
    };
    const int middleTop = main.center().y() - size.height() / 2;
    const int middleLeft = main.center().x() - size.width() / 2;
    struct Side {
        QRect place;
        int room;
    };
    const Side sides[] = {
        {QRect(QPoint(main.right() + 1 + kGap, middleTop), size), workArea.right() - main.right()},
        {QRect(QPoint(main.left() - kGap - size.width(), middleTop), size), main.left() - workArea.left()},
        {QRect(QPoint(middleLeft, main.bottom() + 1 + kGap), size), workArea.bottom() - main.bottom()},
        {QRect(QPoint(middleLeft, main.top() - kGap - size.height()), size), main.top() - workArea.top()},
    };
    for (const Side& side : sides) {
        // Slid along its side into the work area, it must still leave the main window clear.
        const QRect placed = inside(side.place);
        if (workArea.contains(placed) && !placed.intersects(main)) {
            return placed;
        }
    }
    const Side* roomiest = &sides[0];
    for (const Side& side : sides) {
        if (side.room > roomiest->room) {
            roomiest = &side;
        }
    }
    return inside(roomiest->place);
}

void OptionsWindow::open(const Options& current, std::int32_t themeColour, const QString& fontFamily, QWidget* beside) {
    m_options = current;
    m_theme = themeColour;
    applyFont(fontFamily);
    recolour();
    showOptions();
    tell(QStringLiteral("Chaque changement s'applique aussitôt."));
    if (!isVisible()) {
        const bool mainShown = beside != nullptr && beside->isVisible();
        if (mainShown) {
            // Kept above the main window (which stays on top) by the window manager itself.
            winId();
            if (QWindow* own = windowHandle()) {
                own->setTransientParent(beside->window()->windowHandle());
            }
            const QRect main = beside->window()->frameGeometry();
            if (const QScreen* screen = QGuiApplication::screenAt(main.center())) {
                move(PlaceBeside(main, frameGeometry().size(), screen->availableGeometry()).topLeft());
            }
        } else {
            if (QWindow* own = windowHandle()) {
                own->setTransientParent(nullptr);
            }
            if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
                move(screen->availableGeometry().center() - rect().center());
            }
        }
        std::int16_t duration = kDefaultShowMs;
        Actions_AnimateWindow_Voir(*this, duration);
    }
    raise();
    activateWindow();
}

void OptionsWindow::applyFont(const QString& family) {
    QFont display(family.isEmpty() ? QStringLiteral("OCR A Extended") : family);
    display.setPixelSize(kFontPixels);
    QFont bold = display;
    bold.setBold(true);
    m_lblcaption->setFont(bold);
    for (Label* label : m_headings) {
        label->setFont(bold);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_excluded, m_pick, m_remove, m_fullscreen, m_hold, m_holdMs,
                                                      m_trail, m_feedback, m_kernel, m_lblinfo, m_lblproblem}) {
        w->setFont(display);
    }
    for (QAbstractButton* b : m_buttons->buttons()) {
        b->setFont(display);
    }
}

void OptionsWindow::recolour() {
    const QColor accent = packedColour(m_theme);
    const QString a = rgb(accent);
    const QString dim = rgb(accent.darker(300));
    // The sheet first: setting it polishes the labels again, which would put back the colours
    // they had before a new accent.
    setStyleSheet(
        QStringLiteral("QCheckBox, QRadioButton { color: %1; }"
                       "QCheckBox::indicator, QRadioButton::indicator { width: 9px; height: 9px; border: 1px solid %1;"
                       " background: black; }"
                       "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: %1; }"
                       "QCheckBox:disabled, QSpinBox:disabled { color: %2; }"
                       "QListWidget, QSpinBox { background: black; color: %1; border: 1px solid %1;"
                       " selection-background-color: %1; selection-color: black; }"
                       "QListWidget::item:selected { background: %1; color: black; }")
            .arg(a, dim));
    m_contour->setBorderColor(accent);
    m_closeShape->setBorderColor(accent);
    m_closeShape->setFillColor(accent);
    m_lblcaption->setForeColor(Qt::black);
    for (Label* label : m_headings) {
        label->setForeColor(accent);
    }
    m_pick->setForeColor(accent);
    m_remove->setForeColor(accent);
    // Black on the bar, as the title: the accent on its own gradient does not read.
    m_lblinfo->setForeColor(Qt::black);
    FadeColour(*m_pictitre, m_theme, true, false, false);
    FadeColour(*m_picRes, m_theme, true, false, false);
    if (auto* field = m_holdMs->findChild<QLineEdit*>()) {
        AccentCaret::attach(*field, accent);
    }
}

void OptionsWindow::showOptions() {
    m_showing = true;
    if (QAbstractButton* b = m_buttons->button(m_options.gestureButton)) {
        b->setChecked(true);
    }
    m_excluded->clear();
    m_excluded->addItems(m_options.excludedClasses);
    m_fullscreen->setChecked(m_options.fullscreenPassThrough);
    m_hold->setChecked(m_options.holdToDrag);
    m_holdMs->setValue(m_options.holdMs);
    m_holdMs->setEnabled(m_options.holdToDrag);
    m_trail->setChecked(m_options.trail);
    m_feedback->setChecked(m_options.feedback);
    m_kernel->setChecked(m_options.kernelCapture);
    m_showing = false;
}

void OptionsWindow::change() {
    if (m_showing) {
        return;
    }
    // What the window has no control for (an answer given elsewhere) is kept.
    Options o = m_options;
    o.gestureButton = m_buttons->checkedId() > 0 ? m_buttons->checkedId() : Options::kRightButton;
    o.excludedClasses.clear();
    for (int i = 0; i < m_excluded->count(); ++i) {
        o.excludedClasses << m_excluded->item(i)->text();
    }
    o.fullscreenPassThrough = m_fullscreen->isChecked();
    o.holdToDrag = m_hold->isChecked();
    o.holdMs = m_holdMs->value();
    o.trail = m_trail->isChecked();
    o.feedback = m_feedback->isChecked();
    o.kernelCapture = m_kernel->isChecked();
    m_holdMs->setEnabled(o.holdToDrag);
    if (o == m_options) {
        return;
    }
    m_options = o;
    emit optionsChanged(m_options);
}

void OptionsWindow::pickWindow() {
    tell(kPickPrompt);
    QPointer<OptionsWindow> self(this);
    m_picker.pickWindowClass([self](const WindowPick& picked) {
        const QString windowClass = QString::fromStdString(picked.windowClass);
        if (self.isNull()) {
            return;
        }
        if (windowClass.isEmpty()) {
            self->tell(picked.nameless ? QStringLiteral("Cette fenêtre n'a pas de nom à exclure.")
                                       : QStringLiteral("Aucune fenêtre choisie."),
                       picked.nameless);
            return;
        }
        if (self->m_options.excludedClasses.contains(windowClass)) {
            self->tell(QStringLiteral("« ") + windowClass + QStringLiteral(" » est déjà exclue."));
            return;
        }
        self->m_excluded->addItem(windowClass);
        self->change();
        self->tell(QStringLiteral("« ") + windowClass + QStringLiteral(" » exclue."));
    });
}

void OptionsWindow::removeSelected() {
    const QList<QListWidgetItem*> chosen = m_excluded->selectedItems();
    if (chosen.isEmpty()) {
        tell(QStringLiteral("Choisir d'abord une application dans la liste."));
        return;
    }
    for (QListWidgetItem* item : chosen) {
        delete m_excluded->takeItem(m_excluded->row(item));
    }
    change();
}

void OptionsWindow::tell(const QString& text, bool problem) {
    m_lblproblem->setText(problem ? text : QString());
    m_lblproblem->setVisible(problem);
    m_lblinfo->setText(problem ? QString() : text);
    // A hint longer than the bar shows whole when the pointer rests on it.
    m_picRes->setToolTip(problem ? QString() : text);
}

QString OptionsWindow::statusText() const {
    return m_lblproblem->isVisibleTo(this) ? m_lblproblem->text() : m_lblinfo->text();
}

void OptionsWindow::barPressed(PictureBox* bar, Qt::MouseButton button, QPointF pos) {
    if (button != Qt::LeftButton) {
        return;
    }
    // Where the window manager cannot take over the move, the window follows the pointer itself.
    m_manualDrag = !DragActionsWindow(*this);
    m_dragOffset = bar->mapTo(this, pos.toPoint());
}

void OptionsWindow::barMoved(PictureBox* bar, Qt::MouseButtons buttons, QPointF pos) {
    m_closeShape->setFillOpaque(false);
    if (m_manualDrag && buttons == Qt::LeftButton) {
        move(bar->mapToGlobal(pos.toPoint()) - m_dragOffset);
    }
}

void OptionsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qs::ui
