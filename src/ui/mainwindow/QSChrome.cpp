// The window's own frame: bar buttons, hover and press feedback, scroll thumbs, status reset.
#include "ui/mainwindow/QS.h"

#include "core/recognition/Rounding.h"
#include "ui/library/PatronListView.h"
#include "ui/shell/MainWindowDrag.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>

namespace qs::ui {

namespace {

constexpr int kScrollXTop = 2950;
constexpr int kScrollYLeft = 4800;
constexpr int kScrollXRest = 2405;
constexpr int kScrollYRest = 1860;

// The counts and clamps below are the window's inherited behaviour and deliberate: they decide at
// which list size a drag starts to scroll and where a thumb stops, and are kept exactly as they
// were, odd as some look. Do not tidy them.

// A drag over the list scrolls it only from these numbers of stored patrons on: the thumbnail
// display, the plain-icon display, the list display and the details display.
constexpr int kListDragThumbnailsFrom = 5;
constexpr int kListDragIconsFrom = 12;
constexpr int kListDragListFrom = 12;
constexpr int kListDragDetailsFrom = 13;
// A drag of a thumb scrolls the list only from these numbers on: ScrollX in the thumbnail
// display and in the others, ScrollY (never in the thumbnail display).
constexpr int kScrollXThumbnailsFrom = 7;
constexpr int kScrollXOthersFrom = 13;
constexpr int kScrollYFrom = 14;

// A thumb edge dragged below low is put at lowPlace, above high at highPlace. The places are not
// the bounds: ScrollX stops one twip inside them, ScrollY beyond them.
struct ThumbClamp {
    int low;
    int lowPlace;
    int high;
    int highPlace;
    int operator()(int edge) const { return edge < low ? lowPlace : edge > high ? highPlace : edge; }
};
constexpr ThumbClamp kScrollXLeft{50, 51, 4760, 4759};
constexpr ThumbClamp kScrollYTop{270, 260, 3200, 3209};

constexpr const char* kContactLine = "          quillstorm@example.org";

const std::array<const char*, 8> kHoverTexts = {
    "Affichage: Grandes Icônes.",
    "Affichage: Petites Icônes.",
    "Affichage: Listes.",
    "Affichage: Détails.",
    "Terminer l'application",
    "Cacher l'application",
    "Aides: ",
    "A propos ... ",
};

} // namespace

void QS::Bouton_MouseMove(int Index) {
    const auto i = static_cast<std::size_t>(Index);
    if (Index <= 5) {
        // In the accent of the moment: one chosen since the last press must not show the old.
        Shape3[i]->setFillColor(packedColour(m_themeColour));
        Shape3[i]->setFillOpaque(true);
    }
    showStatus(QString::fromUtf8(kHoverTexts[i]), StatusKind::Help);
    if (Index >= 6) {
        Bouton[i]->setForeColor(Qt::black);
    }
}

void QS::Bouton_Press(int Index) {
    const auto i = static_cast<std::size_t>(Index);
    if (Index <= 5) {
        Shape3[i]->setFillColor(packedColour(m_themeColour));
    } else {
        Bouton[i]->setForeColor(packedColour(m_themeColour));
    }
}

void QS::Bouton_Release(int Index) {
    Bouton_Press(Index);
    if (Index == 6) {
        parts().help.resetLineIndex();
    }
}

void QS::Bouton_Click(int Index) {
    switch (Index) {
    case 0:
    case 1:
    case 2:
    case 3: {
        if (Index == 0) {
            FillThumbnailList();
        } else {
            FillIconList();
        }
        static constexpr std::array<ListViewMode, 4> kModes = {ListViewMode::LargeIcons, ListViewMode::LargeIcons,
                                                               ListViewMode::List, ListViewMode::Details};
        LV->setView(kModes[static_cast<std::size_t>(Index)]);
        m_largeIconView = Index == 0;
        ScrollX->setVisible(Index != 3);
        ScrollY->setVisible(Index == 3);
        break;
    }
    case 4:
        unloadActions();
        close();
        return;
    case 5:
        parts().fades.blendOut(500);
        return;
    case 6:
        if (m_aboutShown) {
            return;
        }
        m_helpShown = !m_helpShown;
        if (m_helpShown) {
            PicSplash[0]->hide();
            PicSplash[1]->hide();
            Pictxt->clear();
            Pictxt->setForeColor(packedColour(m_themeColour));
            Pictxt->show();
            ScrollX->hide();
            ScrollY->show();
            // The remaining steps wait for the rolling's first pause or stop.
            parts().help.start([this] { commonTail(); });
            return;
        }
        Pictxt->hide();
        // Both panels clear it before they show it again.
        Pictxt->discardImage();
        ScrollX->show();
        ScrollY->hide();
        parts().help.stop();
        PicSplash[0]->show();
        PicSplash[1]->show();
        break;
    case 7:
        if (m_helpShown) {
            return;
        }
        m_aboutShown = !m_aboutShown;
        if (m_aboutShown) {
            Pictxt->show();
            Pictxt->clear();
            PicSplash[0]->clear();
            PicSplash[0]->printText(0, 0, QStringLiteral(" Quillstorm pour XP         Version    2.0.0"));
            PicSplash[1]->clear();
            PicSplash[1]->printText(0, 0, QStringLiteral(" Mail:") + QString::fromLatin1(kContactLine));
            parts().about.start();
        } else {
            Pictxt->hide();
            Pictxt->discardImage();
            parts().about.stop();
        }
        break;
    default:
        return;
    }
    commonTail();
}

void QS::showMainWindow() {
    // Shown before Form_Load has set it up, the window would come up without its font, colours
    // and place, and the start-up fade would then take it to the tray.
    if (!m_startUpShown) {
        m_showAskedEarly = true;
        return;
    }
    parts().fades.fadeIn(0);
}

void QS::unloadActions() {
    parts().actions.Unload();
}

void QS::commonTail() {
    placeScrollX(kScrollXRest);
    LV->setArrange(ListArrangement::Top);
    LV->setArrange(ListArrangement::Left);
    if (m_pickedItemIndex >= 1 && m_pickedItemIndex <= LV->itemCount()) {
        LV->selectItem(m_pickedItemIndex);
        LV->ensureVisible(m_pickedItemIndex);
    }
    LV->repaintList();
}

void QS::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove(event->buttons(), event->position());
}

void QS::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // Accepting would hide the window at once and cut the closing fade short: the fade hides it
    // at its end, and the program ends after that.
    event->ignore();
}

// The tray icon answers only while the window is hidden: a right click on the window opens the
// same menu, so "Réglages..." and the rest stay within reach while it is shown.
void QS::contextMenuEvent(QContextMenuEvent* event) {
    parts().trayMenu.popup(event->globalPos());
    event->accept();
}

void QS::Form_MouseMove(Qt::MouseButtons buttons, QPointF) {
    for (std::size_t i = 0; i <= 5; ++i) {
        Shape3[i]->setFillOpaque(false);
    }
    for (Outline* s : Shape) {
        s->hide();
    }
    showStatus(QString(), StatusKind::Help);
    if (buttons == Qt::LeftButton && !isVisible()) {
        parts().trayMenu.popup(QCursor::pos());
    }
}

void QS::clearBarFeedback(bool bottomBar) {
    if (bottomBar) {
        for (std::size_t i = 0; i <= 3; ++i) {
            Shape3[i]->setFillOpaque(false);
        }
        Bouton[6]->setForeColor(packedColour(m_themeColour));
        Bouton[7]->setForeColor(packedColour(m_themeColour));
    } else {
        Shape3[4]->setFillOpaque(false);
        Shape3[5]->setFillOpaque(false);
    }
}

void QS::dragBy(Qt::MouseButtons buttons, QPointF pos) {
    if (buttons == Qt::LeftButton) {
        DragMainWindowOnScreen(*this, m_pressPosition, pos);
    }
}

void QS::LV_MouseMove(Qt::MouseButtons buttons, QPointF pos) {
    showStatus(QString(), StatusKind::Help);
    if (buttons == Qt::LeftButton) {
        const double x = pos.x();
        const double y = pos.y();
        if (x != m_listPointerX || y != m_listPointerY) {
            const int n = m_table.PatronCount;
            switch (LV->view()) {
            case ListViewMode::LargeIcons:
                if (n < (m_largeIconView ? kListDragThumbnailsFrom : kListDragIconsFrom)) {
                    return;
                }
                if (x != m_listPointerX) {
                    ListViewScroll(*LV, x < m_listPointerX ? -10 : 10, 0);
                }
                break;
            case ListViewMode::List:
                if (n < kListDragListFrom) {
                    return;
                }
                if (x != m_listPointerX) {
                    ListViewScroll(*LV, x < m_listPointerX ? -1 : 1, 0);
                }
                break;
            case ListViewMode::Details:
                if (n < kListDragDetailsFrom) {
                    return;
                }
                if (y != m_listPointerY) {
                    ListViewScroll(*LV, 0, y < m_listPointerY ? 10 : -10);
                }
                break;
            }
        }
        m_listPointerX = Nearest(x);
        m_listPointerY = Nearest(y);
    }
    for (std::size_t i = 0; i <= 5; ++i) {
        Shape3[i]->setFillOpaque(false);
    }
}

void QS::placeScrollX(int leftTwips) {
    m_scrollXLeft = leftTwips;
    ScrollX->move(twips(leftTwips), twips(kScrollXTop));
}

void QS::placeScrollY(int topTwips) {
    m_scrollYTop = topTwips;
    ScrollY->move(twips(kScrollYLeft), twips(topTwips));
}

void QS::ScrollX_MouseMove(Qt::MouseButtons buttons, QPointF pos) {
    const double X = pos.x() * kTwipsPerPixel;
    int left = m_scrollXLeft;
    if (buttons == Qt::LeftButton) {
        if (X != m_thumbGrabX) {
            left += Nearest(X - m_thumbGrabX);
        }
    } else if (buttons != Qt::RightButton) {
        m_thumbGrabX = static_cast<std::int16_t>(Nearest(X));
        m_thumbGrabY = 0;
    }
    placeScrollX(kScrollXLeft(left));
    const int n = m_table.PatronCount;
    const bool enough = n >= (m_largeIconView ? kScrollXThumbnailsFrom : kScrollXOthersFrom);
    if (enough && m_thumbGrabX != X) {
        ListViewScroll(*LV, m_thumbGrabX < X ? n : -n, 0);
    }
}

void QS::ScrollY_MouseMove(Qt::MouseButtons buttons, QPointF pos) {
    const double Y = pos.y() * kTwipsPerPixel;
    int top = m_scrollYTop;
    if (buttons == Qt::LeftButton) {
        if (Y != m_thumbGrabY) {
            top += Nearest(Y - m_thumbGrabY);
        }
    } else if (buttons != Qt::RightButton) {
        m_thumbGrabX = 0;
        m_thumbGrabY = static_cast<std::int16_t>(Nearest(Y));
    }
    placeScrollY(kScrollYTop(top));
    const int n = m_table.PatronCount;
    if (n >= kScrollYFrom && !m_largeIconView && m_thumbGrabY != Y) {
        ListViewScroll(*LV, 0, m_thumbGrabY < Y ? n : -n);
    }
}

void QS::ScrollX_MouseUp() {
    placeScrollX(kScrollXRest);
}

void QS::ScrollY_MouseUp() {
    placeScrollY(kScrollYRest);
}

void QS::TimerInfo_Timer() {
    TimerInfo->stop();
    showStatus(QStringLiteral("Prêt..."), StatusKind::Help);
}

} // namespace qs::ui
