#include "ui/mainwindow/QS.h"

#include "ui/common/InstallFont.h"
#include "ui/effects/Fade.h"
#include "ui/effects/HelpScroller.h"

#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

namespace qs::ui {

namespace {

// The window's labels start in the design green, before any theme colour reaches them.
Label* greenLabel(QWidget* parent) {
    auto* label = new Label(parent);
    label->setForeColor(QColor(0, 255, 0));
    return label;
}

constexpr std::int32_t kResultGreen = 65280;
constexpr std::int32_t kFailureRed = 255;

template <typename W> W* place(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twipsRect(left, top, width, height));
    return w;
}
} // namespace

QS::QS(QsServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("QS"));
    setWindowTitle(QStringLiteral("Quillstorm"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    if (m_services.captureFirst) {
        startCapture();
    }

    m_on32 = paintStateIcon(StateIcon::On, 32);
    m_off32 = paintStateIcon(StateIcon::Off, 32);
    m_smallOn = paintStateIcon(StateIcon::On, 16);
    m_onIcons = stateIconSet(StateIcon::On);
    m_offIcons = stateIconSet(StateIcon::Off);
    setWindowIcon(m_onIcons);

    // Its size never changes; fixed, a tiling compositor (sway) floats it instead of stretching it
    // over a tile of the screen.
    setFixedSize(twips(5000), twips(4500));
    buildControls();
    connectControls();
}

QS::~QS() = default;

void QS::attach(const QsParts& parts) {
    m_parts.emplace(parts);
}

void QS::buildControls() {
    Contour = place(new Outline(Outline::Corners::Square, this), "Contour", 0, 0, 5000, 4500);

    Pictitre = place(new PictureBox(this), "Pictitre", 8, 8, 4970, 230);
    for (int i : {4, 5}) {
        const int left = i == 4 ? 100 : 4680;
        Shape3[static_cast<std::size_t>(i)] =
            place(new Outline(Outline::Corners::Rounded, Pictitre), "", left, 15, 180, 195);
        Bouton[static_cast<std::size_t>(i)] = place(greenLabel(Pictitre), "", left, 15, 165, 195);
    }
    lblcaption = place(greenLabel(Pictitre), "lblcaption", 1680, 0, 2055, 255);
    lblcaption->setText(QStringLiteral("QUILL-STORM"));
    lblcaption->setAlignment(Qt::AlignCenter);

    LV = place(new PatronListView(this), "LV", 45, 240, 4890, 2865);

    Pictxt = place(new PictureBox(this), "Pictxt", 0, 240, 4950, 2880);
    PicSplash[0] = place(new PictureBox(Pictxt), "PicSplash_0", 8, 0, 5000, 150);
    PicSplash[1] = place(new PictureBox(Pictxt), "PicSplash_1", 8, 2730, 4930, 150);
    for (PictureBox* s : PicSplash) {
        s->setForeColor(Qt::black);
    }
    Pictxt->hide();

    const QColor thumb(12, 34, 6);
    ScrollX = place(new PictureBox(this), "ScrollX", 2405, 2950, 495, 165);
    ScrollX->setBackColor(thumb);
    Shape3[6] = place(new Outline(Outline::Corners::Rounded, ScrollX), "", 0, 0, 495, 165);
    ScrollY = place(new PictureBox(this), "ScrollY", 4800, 1560, 160, 495);
    ScrollY->setBackColor(thumb);
    Shape3[7] = place(new Outline(Outline::Corners::Rounded, ScrollY), "", 0, 0, 165, 495);
    ScrollY->hide();

    Line1[4] = place(new Line(this), "Line1_4", 0, 3120, 5000, 15);

    PicRes = place(new PictureBox(this), "PicRes", 8, 3128, 4970, 230);
    struct ButtonPlace {
        int index;
        int left;
        int top;
        int shapeTop;
    };
    for (const ButtonPlace& b : {ButtonPlace{0, 4080, 15, 15}, ButtonPlace{1, 4280, 15, 15},
                                 ButtonPlace{2, 4470, 0, 15}, ButtonPlace{3, 4660, 0, 15}}) {
        Shape3[static_cast<std::size_t>(b.index)] =
            place(new Outline(Outline::Corners::Rounded, PicRes), "", b.left, b.shapeTop, 180, 195);
        Bouton[static_cast<std::size_t>(b.index)] = place(greenLabel(PicRes), "", b.left, b.top, 165, 195);
    }
    Bouton[6] = place(greenLabel(PicRes), "", 3840, 15, 165, 195);
    Bouton[6]->setText(QStringLiteral("A"));
    Bouton[7] = place(greenLabel(PicRes), "", 3600, 15, 165, 195);
    Bouton[7]->setText(QStringLiteral("?"));
    lblRes = place(greenLabel(PicRes), "lblRes", 120, 15, 1935, 255);
    lblRes->setText(QStringLiteral("lblRes"));
    lblNmodel = place(greenLabel(PicRes), "lblNmodel", 1920, 15, 495, 255);
    lblNmodel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblpatron = place(greenLabel(PicRes), "lblpatron", 2520, 15, 975, 255);
    lblpatron->setText(QStringLiteral("Patron(s)"));
    lblpatron->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // The thumbnail of the last stroke sits left of the command labels, under the bottom bar.
    PicIco = place(new PictureBox(this), "PicIco", 180, 3366, 1024, 768);

    // Three commands side by side: delete, add a sample of the selected patron, save a new one.
    for (int i : {0, 1, 2}) {
        const int left = 1260 + 1210 * i;
        Shape[static_cast<std::size_t>(i)] =
            place(new Outline(Outline::Corners::Rounded, this), "", left, 3480, 1200, 555);
        Shape[static_cast<std::size_t>(i)]->hide();
        Label* l = place(greenLabel(this), "", left + 60, 3555, 1080, 420);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        lblCom[static_cast<std::size_t>(i)] = l;
    }
    lblCom[0]->setText(QStringLiteral("Supprimer le patron"));
    lblCom[1]->setText(QStringLiteral("Ajouter un exemple"));
    lblCom[2]->setText(QStringLiteral("Enregistrer le dessin "));
    lblCom[1]->setEnabled(false);

    // The patrons' exchange with other machines, in the title bar where a menu is looked for.
    lblFichier = place(greenLabel(Pictitre), "lblFichier", 360, 0, 1215, 255);
    lblFichier->setText(QStringLiteral("Fichier \u25BE"));
    lblFichier->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Line1[0] = place(new Line(this), "Line1_0", 0, 4140, 5000, 15);
    lblinfo = place(greenLabel(this), "lblinfo", 120, 4145, 5000, 360);
    lblinfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Long messages (a failed action with its path) wrap and shrink rather than lose their end.
    lblinfo->setFitting(kSmallestTextPixels);

    for (std::size_t i = 0; i < Bouton.size(); ++i) {
        Bouton[i]->setObjectName(QStringLiteral("Bouton_%1").arg(i));
        Bouton[i]->setAlignment(Qt::AlignCenter);
        Shape3[i]->setObjectName(QStringLiteral("Shape3_%1").arg(i));
    }
    for (int i : {0, 1, 2}) {
        lblCom[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("lblCom_%1").arg(i));
        Shape[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Shape_%1").arg(i));
    }
    // Stacking: outlines under their labels, highlights under their buttons.
    for (int i : {0, 1, 2}) {
        lblCom[static_cast<std::size_t>(i)]->raise();
    }

    TimerInfo = new QTimer(this);
    TimerInfo->setObjectName(QStringLiteral("TimerInfo"));
    TimerInfo->setInterval(1000);

    // The order in which the colour walks the controls.
    m_colourOrder = {Contour,   Pictitre,  lblcaption, LV,       Pictxt,    PicSplash[0], PicSplash[1], ScrollX,
                     ScrollY,   Line1[4],  PicRes,     lblRes,   lblNmodel, lblpatron,    PicIco,       lblCom[0],
                     lblCom[1], lblCom[2], Shape[0],   Shape[1], Shape[2],  Line1[0],     lblinfo,      lblFichier};
    for (std::size_t i = 0; i < Bouton.size(); ++i) {
        m_colourOrder.push_back(Shape3[i]);
        m_colourOrder.push_back(Bouton[i]);
    }
}

void QS::connectControls() {
    for (std::size_t i = 0; i < Bouton.size(); ++i) {
        const int index = static_cast<int>(i);
        Label* b = Bouton[i];
        connect(b, &Label::moved, this, [this, index](Qt::MouseButtons, QPointF) { Bouton_MouseMove(index); });
        connect(b, &Label::pressed, this, [this, index](Qt::MouseButton, QPointF) { Bouton_Press(index); });
        connect(b, &Label::released, this, [this, index](Qt::MouseButton, QPointF) { Bouton_Release(index); });
        connect(b, &Label::clicked, this, [this, index] { Bouton_Click(index); });
    }
    for (int i : {0, 1, 2}) {
        Label* l = lblCom[static_cast<std::size_t>(i)];
        connect(l, &Label::moved, this, [this, i](Qt::MouseButtons, QPointF) { lblCom_MouseMove(i); });
        connect(l, &Label::pressed, this, [this, i](Qt::MouseButton, QPointF pos) {
            pressOn(pos);
            Shape[static_cast<std::size_t>(i)]->setDotted(true);
        });
        connect(l, &Label::released, this,
                [this, i](Qt::MouseButton, QPointF) { Shape[static_cast<std::size_t>(i)]->setDotted(false); });
        connect(l, &Label::clicked, this, [this, i] { lblCom_Click(i); });
    }
    for (Label* l : {lblcaption, lblinfo, lblNmodel, lblpatron, lblRes}) {
        connect(l, &Label::pressed, this, [this](Qt::MouseButton, QPointF pos) { pressOn(pos); });
        connect(l, &Label::moved, this, [this, l](Qt::MouseButtons buttons, QPointF pos) {
            if (l == lblpatron) {
                showStatus(QStringLiteral("Nombre total de patrons enregistrés.\r\n(Double Clic pour "
                                          "enregistrement sur fichier)"),
                           StatusKind::Help);
            }
            dragBy(buttons, pos);
        });
    }
    connect(lblpatron, &Label::doubleClicked, this, [this] { WritePatronFile(); });
    connect(lblFichier, &Label::moved, this, [this](Qt::MouseButtons, QPointF) {
        showStatus(QStringLiteral("Exporter ou importer des patrons (fichier .AI)."), StatusKind::Help);
    });
    connect(lblFichier, &Label::clicked, this, &QS::lblFichier_Click);
    connect(LV, &PatronListView::selectionChanged, this, &QS::enableAddSample);
    for (PictureBox* bar : {PicRes, Pictitre}) {
        const bool bottom = bar == PicRes;
        connect(bar, &PictureBox::mousePressed, this,
                [this](Qt::MouseButton, Qt::MouseButtons, QPointF pos) { pressOn(pos); });
        connect(bar, &PictureBox::mouseMoved, this, [this, bottom](Qt::MouseButtons buttons, QPointF pos) {
            clearBarFeedback(bottom);
            dragBy(buttons, pos);
        });
    }
    connect(ScrollX, &PictureBox::mouseMoved, this, &QS::ScrollX_MouseMove);
    connect(ScrollY, &PictureBox::mouseMoved, this, &QS::ScrollY_MouseMove);
    connect(ScrollX, &PictureBox::mouseReleased, this, &QS::ScrollX_MouseUp);
    connect(ScrollY, &PictureBox::mouseReleased, this, &QS::ScrollY_MouseUp);
    connect(LV, &PatronListView::listMouseMoved, this, &QS::LV_MouseMove);
    connect(LV, &PatronListView::itemClicked, this, [this](int) { LV_ItemClick(); });
    connect(LV, &PatronListView::openRequested, this, [this] { parts().actions.open(); });
    connect(TimerInfo, &QTimer::timeout, this, &QS::TimerInfo_Timer);
    connect(Pictxt, &PictureBox::clicked, this, [this] { parts().help.click(); });
    connect(Pictxt, &PictureBox::mouseMoved, this, [this](Qt::MouseButtons, QPointF) {
        showStatus(PictxtHoverText(m_helpShown, m_aboutShown), StatusKind::Help);
    });
}

void QS::applyFontNames(const QString& family) {
    m_fontFamily = family;
    // Small enough for two status lines in lblinfo and one line in the bars.
    QFont small(family);
    small.setPointSizeF(7.0);
    NarrowToDesignAdvance(small);
    QFont panel(family);
    panel.setPointSizeF(8.25);
    NarrowToDesignAdvance(panel);
    setFont(small);
    for (Label* l : {lblcaption, lblRes, lblpatron, Bouton[6], Bouton[7], lblCom[0], lblCom[1], lblCom[2], lblinfo,
                     lblNmodel, lblFichier}) {
        l->setFont(small);
    }
    for (PictureBox* p : {PicSplash[0], PicSplash[1]}) {
        p->setTextFont(small);
    }
    Pictxt->setTextFont(panel);
    Pictxt->setFont(panel);
    LV->setListFont(small);
}

void QS::coloriser(std::int32_t Color) {
    const QColor c = packedColour(Color);
    for (QWidget* w : m_colourOrder) {
        if (w->objectName().startsWith(QStringLiteral("PicSplash"))) {
            static_cast<PictureBox*>(w)->setBackColor(c);
        } else if (auto* l = qobject_cast<Label*>(w)) {
            l->setForeColor(c);
        } else if (auto* p = qobject_cast<PictureBox*>(w)) {
            p->setForeColor(c);
        } else if (auto* lv = qobject_cast<PatronListView*>(w)) {
            lv->setForeColor(c);
        } else if (auto* s = dynamic_cast<Outline*>(w)) {
            s->setBorderColor(c);
        } else if (auto* line = dynamic_cast<Line*>(w)) {
            line->setBorderColor(c);
        }
    }
    FadeColour(*Pictitre, m_themeColour, true, false, false);
    FadeColour(*PicRes, m_themeColour, true, false, false);
    enableAddSample();
}

void QS::ListViewScroll(PatronListView& lvw, int dx, int dy) {
    lvw.ListViewScroll(dx, dy);
}

PatronListAccess& QS::patronList() {
    return *LV;
}

QPixmap QS::ImageList132(StateIcon which) const {
    return which == StateIcon::On ? m_on32 : m_off32;
}

void QS::setStateIcon(StateIcon which) {
    m_stateIcon = which;
    setWindowIcon(which == StateIcon::On ? m_onIcons : m_offIcons);
    parts().trayIcon.Icon(*this);
}

QString QS::statusText() const {
    return lblinfo->text();
}

void QS::showStatus(const QString& text, StatusKind kind) {
    std::int32_t colour = m_themeColour;
    if (kind == StatusKind::Result) {
        colour = kResultGreen;
    } else if (kind == StatusKind::Failure) {
        colour = kFailureRed;
    }
    m_recognitionLine.clear();
    lblinfo->setLineColours({});
    lblinfo->setForeColor(packedColour(colour));
    setInfo(text);
}

void QS::report(const std::string& message, StatusKind kind) {
    const QString text = QString::fromStdString(message);
    if (kind != StatusKind::Failure || m_recognitionLine.isEmpty()) {
        showStatus(text, kind);
        return;
    }
    m_actionFailed = true;
    lblinfo->setForeColor(packedColour(kResultGreen));
    lblinfo->setLineColours({packedColour(kResultGreen), packedColour(kFailureRed)});
    setInfo(m_recognitionLine + QStringLiteral("\n") + text);
}

// The text as it is; the colours are the caller's.
void QS::setInfo(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lblinfo->setText(shown);
    emit statusChanged(shown);
}

} // namespace qs::ui
