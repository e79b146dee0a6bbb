#include "ui/library/PatronListView.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTreeView>

#include <algorithm>

namespace qs::ui {

namespace {
constexpr int kLargeRole = Qt::UserRole + 1;
constexpr int kSmallRole = Qt::UserRole + 2;
constexpr int kSlotRole = Qt::UserRole + 3;
// The patron's name, when the item shows another text (a sample's number beside it).
constexpr int kNameRole = Qt::UserRole + 4;
constexpr int kSmallIcon = 16;

// The details display's column titles: black cells framed in the list's colour, the title
// against the cell's left side. Painted here rather than by a style sheet, whose style engine the
// hidden program would keep in memory for this one header.
class FramedHeader final : public QHeaderView {
public:
    explicit FramedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) { setSectionsMovable(true); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid() || model() == nullptr) {
            return;
        }
        const QColor fore = palette().color(QPalette::ButtonText);
        painter->fillRect(rect, Qt::black);
        painter->setPen(fore);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        const QString title = model()->headerData(logicalIndex, orientation()).toString();
        painter->drawText(rect.adjusted(kBorder + kPadX, kBorder + kPadY, -kBorder - kPadX, -kBorder - kPadY),
                          Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    QSize sectionSizeFromContents(int logicalIndex) const override {
        if (model() == nullptr) {
            return {};
        }
        const QString title = model()->headerData(logicalIndex, orientation()).toString();
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(title) + 2 * (kBorder + kPadX), metrics.height() + 2 * (kBorder + kPadY)};
    }

private:
    static constexpr int kBorder = 1;
    static constexpr int kPadX = 3;
    static constexpr int kPadY = 3;
};
} // namespace

PatronListView::PatronListView(QWidget* parent) : QWidget(parent), m_model(0, 3) {
    setObjectName(QStringLiteral("LV"));
    m_model.setHorizontalHeaderLabels(
        {QStringLiteral("Nom"), QStringLiteral("Nombre de Points"), QStringLiteral("Actions ou Commandes")});

    m_icons = new QListView(this);
    m_icons->setModel(&m_model);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setWrapping(true);
    m_icons->setUniformItemSizes(false);

    m_details = new QTreeView(this);
    m_details->setHeader(new FramedHeader(m_details));
    m_details->setModel(&m_model);
    m_details->setSelectionModel(m_icons->selectionModel());
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setIconSize(QSize(kSmallIcon, kSmallIcon));
    m_details->header()->setStretchLastSection(true);
    m_details->setColumnWidth(0, 100);
    m_details->setColumnWidth(1, 110);

    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(m_icons), static_cast<QAbstractItemView*>(m_details)}) {
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The window has its own scroll thumbs; native bars would cover the list's last row.
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setFrameShape(QFrame::NoFrame);
        v->viewport()->setMouseTracking(true);
        v->viewport()->installEventFilter(this);
        v->installEventFilter(this);
        connect(v, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { emit itemClicked(i.row() + 1); });
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { emit openRequested(); });
    }

    // The focus box is drawn on the current item: without a selection there is none, or a dim
    // box would stand on an item (the first one once the list takes the focus) that "Supprimer"
    // does not see as selected.
    QItemSelectionModel* selection = m_icons->selectionModel();
    const auto dropUnselectedCurrent = [selection] {
        const QModelIndex current = selection->currentIndex();
        if (current.isValid() && !selection->isRowSelected(current.row(), current.parent())) {
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    };
    connect(selection, &QItemSelectionModel::currentChanged, this, dropUnselectedCurrent);
    connect(selection, &QItemSelectionModel::selectionChanged, this, dropUnselectedCurrent);
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { emit selectionChanged(); });

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_icons);
    m_stack->addWidget(m_details);
    setView(ListViewMode::LargeIcons);
    applyLook();
}

QStandardItem* PatronListView::itemAt(int index) const {
    if (index < 1 || index > m_model.rowCount()) {
        return nullptr;
    }
    return m_model.item(index - 1, 0);
}

int PatronListView::itemCount() const {
    return m_model.rowCount();
}

int PatronListView::selectedIndex() const {
    // The icon display selects the name cell only, the details display the whole row.
    const QModelIndexList cells = m_icons->selectionModel()->selectedIndexes();
    return cells.isEmpty() ? 0 : cells.first().row() + 1;
}

QString PatronListView::itemText(int index) const {
    const QStandardItem* it = itemAt(index);
    if (it == nullptr) {
        return {};
    }
    const QVariant name = it->data(kNameRole);
    return name.isValid() ? name.toString() : it->text();
}

void PatronListView::setShownName(int index, const QString& shown) {
    QStandardItem* it = itemAt(index);
    if (it == nullptr) {
        return;
    }
    if (!it->data(kNameRole).isValid()) {
        it->setData(it->text(), kNameRole);
    }
    it->setText(shown);
    it->setToolTip(shown);
}

QString PatronListView::subItem(int index, int column) const {
    if (index < 1 || index > m_model.rowCount() || column < 0 || column > 2) {
        return {};
    }
    const QStandardItem* it = m_model.item(index - 1, column);
    return it != nullptr ? it->text() : QString();
}

void PatronListView::setSubItem(int index, int column, const QString& text) {
    if (index < 1 || index > m_model.rowCount() || column < 0 || column > 2) {
        return;
    }
    m_model.setItem(index - 1, column, new QStandardItem(text));
}

void PatronListView::selectItem(int index) {
    QItemSelectionModel* sel = m_icons->selectionModel();
    if (index < 1 || index > m_model.rowCount()) {
        return;
    }
    const QModelIndex mi = m_model.index(index - 1, 0);
    sel->setCurrentIndex(mi, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PatronListView::repaintList() {
    activeView()->viewport()->update();
    update();
}

void PatronListView::clearItems() {
    m_model.removeRows(0, m_model.rowCount());
}

int PatronListView::addItem(int position, const QString& name, int pointCount, const QString& action, int slot,
                            const QPixmap& largeIcon, const QPixmap& smallIcon) {
    const int row = std::clamp(position - 1, 0, m_model.rowCount());
    auto* nameItem = new QStandardItem(name);
    nameItem->setData(largeIcon, kLargeRole);
    nameItem->setData(smallIcon, kSmallRole);
    nameItem->setData(slot, kSlotRole);
    nameItem->setToolTip(name);
    m_model.insertRow(row, {nameItem, new QStandardItem(QString::number(pointCount)), new QStandardItem(action)});
    applyDecorations();
    return row + 1;
}

int PatronListView::slotOf(int index) const {
    const QStandardItem* it = itemAt(index);
    return it != nullptr ? it->data(kSlotRole).toInt() : -1;
}

void PatronListView::clearSelection() {
    m_icons->selectionModel()->clear();
}

void PatronListView::ensureVisible(int index) {
    if (index >= 1 && index <= m_model.rowCount()) {
        activeView()->scrollTo(m_model.index(index - 1, 0));
    }
}

QAbstractItemView* PatronListView::activeView() const {
    return m_mode == ListViewMode::Details ? static_cast<QAbstractItemView*>(m_details)
                                           : static_cast<QAbstractItemView*>(m_icons);
}

void PatronListView::setView(ListViewMode mode) {
    m_mode = mode;
    if (mode == ListViewMode::Details) {
        m_stack->setCurrentWidget(m_details);
    } else {
        m_icons->setViewMode(mode == ListViewMode::LargeIcons ? QListView::IconMode : QListView::ListMode);
        m_icons->setMovement(QListView::Static);
        m_icons->setWrapping(true);
        m_icons->setResizeMode(QListView::Adjust);
        m_icons->setIconSize(mode == ListViewMode::LargeIcons ? m_largeIconSize : QSize(kSmallIcon, kSmallIcon));
        m_icons->setGridSize(mode == ListViewMode::LargeIcons
                                 ? QSize(std::max(m_largeIconSize.width() + 14, 80), m_largeIconSize.height() + 26)
                                 : QSize());
        m_icons->setSpacing(mode == ListViewMode::LargeIcons ? 0 : 2);
        setArrange(mode == ListViewMode::List ? ListArrangement::Left : m_arrange);
        m_stack->setCurrentWidget(m_icons);
    }
    applyDecorations();
}

void PatronListView::setArrange(ListArrangement arrangement) {
    m_arrange = arrangement;
    // The list display always runs in columns, like the list it stands for.
    const bool columns = arrangement == ListArrangement::Left || m_mode == ListViewMode::List;
    m_icons->setFlow(columns ? QListView::TopToBottom : QListView::LeftToRight);
    m_icons->setWrapping(true);
}

void PatronListView::setLargeIconSize(QSize size) {
    m_largeIconSize = size;
    if (m_mode == ListViewMode::LargeIcons) {
        setView(m_mode);
    }
}

void PatronListView::applyDecorations() {
    const int role = m_mode == ListViewMode::LargeIcons ? kLargeRole : kSmallRole;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        QStandardItem* it = m_model.item(r, 0);
        const QPixmap pm = it->data(role).value<QPixmap>();
        if (pm.isNull()) {
            it->setData(QVariant(), Qt::DecorationRole);
            continue;
        }
        // A selected patron keeps its own drawing, untinted; the name shows the selection.
        QIcon icon(pm);
        icon.addPixmap(pm, QIcon::Selected);
        it->setData(icon, Qt::DecorationRole);
    }
}

void PatronListView::setForeColor(const QColor& colour) {
    m_fore = colour;
    applyLook();
}

void PatronListView::setListFont(const QFont& font) {
    setFont(font);
    m_icons->setFont(font);
    m_details->setFont(font);
    m_details->header()->setFont(font);
}

void PatronListView::applyLook() {
    // Black, the items in the list's colour, a selected one the other way round: the same whether
    // the list has the focus or not.
    QPalette look = palette();
    for (const QPalette::ColorRole black :
         {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::HighlightedText}) {
        look.setColor(black, Qt::black);
    }
    for (const QPalette::ColorRole fore :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Highlight}) {
        look.setColor(fore, m_fore);
    }
    m_icons->setPalette(look);
    m_details->setPalette(look);
}

void PatronListView::ListViewScroll(int dx, int dy) {
    emit scrollPosted(dx, dy);
    QMetaObject::invokeMethod(
        this, [this, dx, dy] { scrollNow(dx, dy); }, Qt::QueuedConnection);
}

void PatronListView::scrollNow(int dx, int dy) {
    QAbstractItemView* v = activeView();
    int stepX = 1;
    if (m_mode == ListViewMode::List && m_model.rowCount() > 0) {
        // Sideways steps of the list display are whole columns.
        stepX = std::max(1, v->visualRect(m_model.index(0, 0)).width() + 2 * m_icons->spacing());
    }
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + dx * stepX);
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + dy);
}

QPoint PatronListView::scrollOffset() const {
    const QAbstractItemView* v = activeView();
    return {v->horizontalScrollBar()->value(), v->verticalScrollBar()->value()};
}

bool PatronListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && (watched == m_icons->viewport() || watched == m_details->viewport())) {
        const auto* me = static_cast<QMouseEvent*>(event);
        emit listMouseMoved(me->buttons(), me->position());
    } else if (event->type() == QEvent::KeyPress && (watched == m_icons || watched == m_details)) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            emit openRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qs::ui
