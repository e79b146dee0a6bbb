#pragma once

#include "ui/library/PatronListAccess.h"

#include <QColor>
#include <QPixmap>
#include <QStandardItemModel>
#include <QWidget>

#include <vector>

class QAbstractItemView;
class QListView;
class QStackedLayout;
class QTreeView;

namespace qs::ui {

// The display modes of the patron list, numbered as the buttons of the window know them.
enum class ListViewMode { LargeIcons = 0, List = 2, Details = 3 };
// Automatic arrangement of the icon displays: Left fills columns top to bottom (the list then
// scrolls sideways), Top fills rows left to right.
enum class ListArrangement { Left = 1, Top = 2 };

// LV: the patron list. One model shown by an icon/list view or by a three-column details view;
// both share the selection, so switching the display keeps the selected patron.
class PatronListView final : public QWidget, public PatronListAccess {
    Q_OBJECT
public:
    explicit PatronListView(QWidget* parent = nullptr);

    int itemCount() const override;
    int selectedIndex() const override;
    QString itemText(int index) const override;
    QString subItem(int index, int column) const override;
    void setSubItem(int index, int column, const QString& text) override;
    void selectItem(int index) override;
    void repaintList() override;

    // Removes every item (the image lists stay as they are).
    void clearItems();
    // Inserts an item at list position (from 1; past the end appends) and returns its position.
    // slot is the table slot the item stands for; the large icon shows in the icon display,
    // the small one in the list and details displays (either may be null).
    int addItem(int position, const QString& name, int pointCount, const QString& action, int slot,
                const QPixmap& largeIcon, const QPixmap& smallIcon);
    // The item shows shown instead of its name (itemText still answers the name).
    void setShownName(int index, const QString& shown);
    // The table slot an item stands for; -1 when unknown.
    int slotOf(int index) const override;
    void clearSelection();
    void ensureVisible(int index);

    ListViewMode view() const { return m_mode; }
    void setView(ListViewMode mode);
    ListArrangement arrange() const { return m_arrange; }
    void setArrange(ListArrangement arrangement);
    void setLargeIconSize(QSize size);

    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& colour);
    void setListFont(const QFont& font);

    // ImLst_Vig: the thumbnails of the icon display, image k (from 1) belonging to item k.
    std::vector<QPixmap>& ImLst_Vig() { return m_thumbnails; }
    const std::vector<QPixmap>& ImLst_Vig() const { return m_thumbnails; }

    // Asks the list to scroll by dx, dy (pixels; columns in the list display). The request is
    // queued: the list scrolls once the current event is over.
    void ListViewScroll(int dx, int dy);
    // Current scroll position of the shown view, pixels.
    QPoint scrollOffset() const;
    QAbstractItemView* activeView() const;

signals:
    // An item was clicked (position from 1).
    void itemClicked(int index);
    // The selected item changed, by the user or by the program (none may be selected now).
    void selectionChanged();
    // Double-click or Enter: open the Actions window for the selected patron.
    void openRequested();
    // Pointer motion over the items, in the view's pixel coordinates.
    void listMouseMoved(Qt::MouseButtons buttons, QPointF pos);
    // A scroll request was queued.
    void scrollPosted(int dx, int dy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollNow(int dx, int dy);
    void applyDecorations();
    void applyLook();
    QStandardItem* itemAt(int index) const;

    QStandardItemModel m_model;
    QListView* m_icons = nullptr;
    QTreeView* m_details = nullptr;
    QStackedLayout* m_stack = nullptr;
    std::vector<QPixmap> m_thumbnails;
    ListViewMode m_mode = ListViewMode::LargeIcons;
    ListArrangement m_arrange = ListArrangement::Left;
    QSize m_largeIconSize{32, 32};
    QColor m_fore{0, 255, 0};
};

} // namespace qs::ui
