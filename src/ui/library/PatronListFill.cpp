#include "ui/library/PatronListFill.h"

#include "ui/library/PatronSlots.h"
#include "core/recognition/Rounding.h"
#include "ui/library/PatronListView.h"
#include "ui/widgets/PictureBox.h"

#include <algorithm>

namespace qs::ui {

namespace {

struct Bounds {
    std::int32_t minX = 2000;
    std::int32_t minY = 2000;
    std::int32_t maxX = 0;
    std::int32_t maxY = 0;
};

Bounds boundsOf(const Patron& p) {
    Bounds b;
    const int n = UsablePointCount(p);
    for (int j = 0; j < n; ++j) {
        const auto xj = static_cast<std::size_t>(j);
        if (p.x[xj] < static_cast<float>(b.minX)) {
            b.minX = Nearest(p.x[xj]);
        }
        if (p.x[xj] > static_cast<float>(b.maxX)) {
            b.maxX = Nearest(p.x[xj]);
        }
        if (p.y[xj] < static_cast<float>(b.minY)) {
            b.minY = Nearest(p.y[xj]);
        }
        if (p.y[xj] > static_cast<float>(b.maxY)) {
            b.maxY = Nearest(p.y[xj]);
        }
    }
    return b;
}

// A span of zero would divide by zero; every point then lies on the origin of that axis.
double divisor(std::int32_t hi, std::int32_t lo) {
    const double d = static_cast<double>(hi) - static_cast<double>(lo);
    return d == 0.0 ? 1.0 : d;
}

QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// The stored patrons in the order the list shows them: by the first slot of each name, the
// samples of one name together in slot order.
std::vector<int> listedSlots(const PatronTable& table) {
    std::vector<int> order;
    std::vector<bool> listed(kSlotCount, false);
    for (int s = 0; s < kSlotCount; ++s) {
        if (listed[static_cast<std::size_t>(s)] || !slotAt(table, s).isStored()) {
            continue;
        }
        for (const int sample : SampleSlots(table, slotAt(table, s).name)) {
            listed[static_cast<std::size_t>(sample)] = true;
            order.push_back(sample);
        }
    }
    return order;
}

// At most this many samples share one thumbnail.
constexpr std::size_t kSideBySide = 4;

// The fill's drawing of one patron, point by point (pen 3 for the last point), scaled by scale
// into the box and moved by (left, top).
void drawThumbnail(const Patron& p, PictureBox& PicIco, double left, double top, double scale, const QColor& colour) {
    Bounds b = boundsOf(p);
    if (b.maxX - b.minX < 10) {
        b.maxX = 1;
    }
    if (b.maxY - b.minY < 10) {
        b.maxY = 1;
    }
    const double dx = divisor(b.maxX, b.minX);
    const double dy = divisor(b.maxY, b.minY);
    const int n = UsablePointCount(p);
    for (int j = 0; j < n; ++j) {
        const auto xj = static_cast<std::size_t>(j);
        PicIco.setDrawWidth(j == n - 1 ? 3 : 1);
        const auto px = static_cast<float>((static_cast<double>(p.x[xj]) - b.minX) * kBoxWidth / dx);
        const auto py = static_cast<float>((static_cast<double>(p.y[xj]) - b.minY) * kBoxHeight / dy);
        if (scale == 1.0) {
            PicIco.pset(px, py); // a lone patron exactly as it always was drawn
        } else {
            PicIco.pset(left + px * scale, top + py * scale, colour);
        }
    }
}

// "ROND (2/3)" for the samples of a name that has several.
void showSampleNumbers(const PatronTable& table, PatronListView& LV) {
    for (int i = 1; i <= LV.itemCount();) {
        const std::string name = LV.itemText(i).toStdString();
        const auto n = static_cast<int>(SampleSlots(table, name).size());
        int k = 0;
        for (; k < n && i + k <= LV.itemCount() && LV.itemText(i + k).toStdString() == name; ++k) {
            if (n > 1) {
                LV.setShownName(i + k, QStringLiteral("%1 (%2/%3)").arg(utf8(name)).arg(k + 1).arg(n));
            }
        }
        i += std::max(k, 1);
    }
}

} // namespace

void FillThumbnailList(const PatronTable& table, PatronListView& LV, PictureBox& PicIco) {
    LV.clearItems();
    LV.repaintList();
    LV.ImLst_Vig().clear();
    LV.setLargeIconSize(PicIco.size());
    int k = 0;
    for (const int s : listedSlots(table)) {
        PicIco.clear();
        const Patron& p = slotAt(table, s);
        ++k;
        // A patron of several samples shows them side by side, each in a cell of the box, its
        // own sample in the list's colour and the others dimmer.
        std::vector<int> cells = SampleSlots(table, p.name);
        if (cells.size() > kSideBySide) {
            cells.resize(kSideBySide);
            if (std::find(cells.begin(), cells.end(), s) == cells.end()) {
                cells.back() = s;
            }
        }
        const auto shown = static_cast<double>(cells.size());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const bool own = cells[c] == s;
            drawThumbnail(slotAt(table, cells[c]), PicIco, static_cast<double>(c) * kBoxWidth / shown,
                          kBoxHeight * (shown - 1) / (2 * shown), 1 / shown,
                          own ? PicIco.foreColor() : PicIco.foreColor().darker(250));
        }
        const QPixmap thumb = QPixmap::fromImage(PicIco.snapshot());
        LV.ImLst_Vig().push_back(thumb);
        LV.addItem(k, utf8(p.name), p.pointCount, utf8(p.action), s, thumb, QPixmap());
        PicIco.clear();
    }
    showSampleNumbers(table, LV);
    LV.setArrange(ListArrangement::Left);
    LV.setView(ListViewMode::LargeIcons);
    LV.repaintList();
}

void FillIconList(const PatronTable& table, PatronListView& LV, const QPixmap& largeOn, const QPixmap& smallOn) {
    LV.clearItems();
    LV.repaintList();
    LV.setLargeIconSize(largeOn.size());
    for (const int s : listedSlots(table)) {
        const Patron& p = slotAt(table, s);
        LV.addItem(LV.itemCount() + 1, utf8(p.name), p.pointCount, utf8(p.action), s, largeOn, smallOn);
    }
    showSampleNumbers(table, LV);
    LV.setArrange(ListArrangement::Top);
}

int ShowPatronThumbnail(const PatronTable& table, const PatronListView& LV, PictureBox& PicIco) {
    PicIco.update();
    const int selected = LV.selectedIndex();
    const std::string name = selected == 0 ? std::string() : LV.itemText(selected).toStdString();
    // The very sample picked; an item that lost its slot shows the first patron of its name.
    int s = selected == 0 ? -1 : LV.slotOf(selected);
    if (s < 0 || s >= kSlotCount || slotAt(table, s).name != name) {
        s = selected == 0 ? -1 : FindSlotByName(table, name, kSlotCount - 1);
    }
    PicIco.clear();
    if (s < 0) {
        return 0;
    }
    const Patron& p = slotAt(table, s);
    Bounds b = boundsOf(p);
    if (b.minX == b.maxX) {
        b.maxX = b.maxY - b.minY;
    }
    if (b.minY == b.maxY) {
        b.maxY = b.maxX - b.minX;
    }
    const double w = 1024.0 / 15.0;
    const double h = 768.0 / 15.0;
    const double dx = divisor(b.maxX, b.minX);
    const double dy = divisor(b.maxY, b.minY);
    const int n = UsablePointCount(p);
    for (int j = 0; j < n; ++j) {
        const auto xj = static_cast<std::size_t>(j);
        const std::int32_t px = Nearest(Nearest(static_cast<double>(p.x[xj]) - b.minX) * w / dx);
        const std::int32_t py = Nearest(Nearest(static_cast<double>(p.y[xj]) - b.minY) * h / dy);
        PicIco.pset(px, py);
    }
    return p.pointCount;
}

std::string LookUpAction(PatronListView& LV, const std::string& name) {
    std::string result;
    const QString wanted = utf8(name);
    for (int i = 1; i <= LV.itemCount(); ++i) {
        if (LV.itemText(i) == wanted) {
            LV.selectItem(i);
            LV.ensureVisible(i);
            LV.repaintList();
            result = LV.subItem(LV.selectedIndex(), 2).toStdString();
        }
    }
    return result;
}

void CopyListActions(const PatronListView& LV, PatronTable& table) {
    for (int k = 1; k <= LV.itemCount(); ++k) {
        const int s = LV.slotOf(k);
        if (s < 0 || s >= kSlotCount) {
            continue;
        }
        Patron& p = slotAt(table, s);
        if (p.isStored() && utf8(p.name) == LV.itemText(k)) {
            p.action = LV.subItem(k, 2).toStdString();
        }
    }
}

} // namespace qs::ui
