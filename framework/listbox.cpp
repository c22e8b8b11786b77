#include "framework/listbox.h"

#include "framework/detail.h"
#include "framework/window.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace fw {

namespace {
bool g_contextualClick = false;
}

bool IsContextualClick() {
    return g_contextualClick;
}

namespace detail {

struct ListRow {
    quint64 id;
    std::vector<QString> cells;
};

// The rows live here. Rows appended by AddRow are announced to the view in one batch (on return
// to the event loop, or before anything else changes the model), so a fill of many rows costs
// one insertion for the view, not one per row.
class ListModel : public QAbstractTableModel {
public:
    std::vector<ListRow> rows;
    std::vector<QString> headings;
    int columns = 1;
    int announced = 0;
    quint64 nextId = 1;
    bool flushScheduled = false;

    // Keys of rows [0, keys.size()) for the last sort, which left those rows in order; rows added
    // since then are merged in by the next Sort of the same column and direction.
    struct SortCache {
        bool valid = false;
        int column = -1;
        bool descending = false;
        QString locale;
        std::optional<QCollator> collator; // none: the C locale, case-folded texts
        std::vector<QString> folded;
        std::vector<QCollatorSortKey> collated;
        size_t size() const { return collator ? collated.size() : folded.size(); }
        void invalidate() {
            valid = false;
            folded.clear();
            collated.clear();
        }
        void erase(size_t row) {
            if (row < folded.size())
                folded.erase(folded.begin() + std::ptrdiff_t(row));
            if (row < collated.size())
                collated.erase(collated.begin() + std::ptrdiff_t(row));
        }
    } sortCache;

    // Rearranges the rows (`change`) while the view keeps its selection and current row.
    void rearrange(const std::function<void()>& change) {
        flush();
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::vector<quint64> ids;
        ids.reserve(size_t(before.size()));
        for (const QModelIndex& index : before)
            ids.push_back(index.isValid() && index.row() < int(rows.size())
                              ? rows[size_t(index.row())].id
                              : 0);
        change();
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QModelIndex moved;
            if (ids[size_t(i)] != 0)
                for (size_t r = 0; r < rows.size(); ++r)
                    if (rows[r].id == ids[size_t(i)]) {
                        moved = index(int(r), before[i].column());
                        break;
                    }
            after << moved;
        }
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : announced;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : columns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= announced)
            return {};
        return shownText(rows[size_t(index.row())].cells[size_t(index.column())]);
    }
    // What a cell shows. Laying out a text of megabytes for every repaint froze the window, and
    // no column is wide enough to show more than a few hundred characters, so a longer text is
    // shown cut, ending in an ellipsis. Only the view sees the cut: Cell() gives the whole text.
    static QString shownText(const QString& text) {
        constexpr qsizetype kShownCharacters = 1000;
        if (text.size() <= kShownCharacters)
            return text;
        qsizetype cut = kShownCharacters;
        if (text[cut - 1].isHighSurrogate())
            --cut; // never half a character
        return text.left(cut) + QChar(0x2026);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= int(headings.size()))
            return {};
        return headings[size_t(section)];
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void flush() {
        flushScheduled = false;
        const int total = int(rows.size());
        if (announced >= total)
            return;
        beginInsertRows({}, announced, total - 1);
        announced = total;
        endInsertRows();
    }
    void scheduleFlush() {
        if (flushScheduled)
            return;
        flushScheduled = true;
        QTimer::singleShot(0, this, [this] { flush(); });
    }
    void removeOne(int row) {
        beginRemoveRows({}, row, row);
        rows.erase(rows.begin() + row);
        announced = int(rows.size());
        endRemoveRows();
    }
    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        announced = int(rows.size());
        endResetModel();
    }
};

// Draws the light grid between cells.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xd8, 0xd8, 0xd8));
        const QRect r = option.rect;
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
};

class ListView : public QTreeView {
public:
    explicit ListView(Listbox& owner) : m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const bool contextual =
            event->button() == Qt::RightButton ||
            (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
        const QPoint p = event->position().toPoint();
        if (m_owner.deliverMouseDown(p.x(), p.y(), contextual))
            return;
        QTreeView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeView::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton)
            m_owner.deliverDoubleClick();
    }
    void resizeEvent(QResizeEvent* event) override {
        QTreeView::resizeEvent(event);
        m_owner.applyColumnWidths();
    }

private:
    Listbox& m_owner;
};

} // namespace detail

Listbox::Listbox(Window& window, const QString& name)
    : Control(window, name, nullptr), m_model(new detail::ListModel),
      m_view(new detail::ListView(*this)) {
    m_model->setParent(m_view);
    m_model->headings.resize(1);
    m_directions.resize(1, 1);
    m_view->setModel(m_model);
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setSortingEnabled(false);
    m_view->setItemDelegate(new detail::GridDelegate(m_view));
    m_view->header()->setSectionsMovable(false);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(QHeaderView::Interactive);
    QObject::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, m_view,
                     [this] { selectionMaybeChanged(); });
    setWidget(m_view);
}

Listbox::~Listbox() = default;

void Listbox::checkCell(int row, int column) const {
    if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount())
        throw OutOfBoundsError(QStringLiteral("list \"%1\" has no cell at row %2, column %3")
                                   .arg(Name())
                                   .arg(row)
                                   .arg(column));
}

void Listbox::AddRow(const QString& text) {
    AddRow(QStringList{text});
}

void Listbox::AddRow(const QStringList& texts) {
    detail::ListRow row{m_model->nextId++, std::vector<QString>(size_t(m_model->columns))};
    for (int c = 0; c < texts.size() && c < m_model->columns; ++c)
        row.cells[size_t(c)] = texts[c];
    m_model->rows.push_back(std::move(row));
    m_lastIndex = int(m_model->rows.size()) - 1;
    m_model->scheduleFlush();
}

QString Listbox::Cell(int row, int column) const {
    checkCell(row, column);
    return m_model->rows[size_t(row)].cells[size_t(column)];
}

void Listbox::SetCell(int row, int column, const QString& text) {
    checkCell(row, column);
    m_model->rows[size_t(row)].cells[size_t(column)] = text;
    if (column == m_model->sortCache.column && size_t(row) < m_model->sortCache.size())
        m_model->sortCache.invalidate();
    if (row < m_model->announced) {
        const QModelIndex index = m_model->index(row, column);
        emit m_model->dataChanged(index, index);
    }
}

void Listbox::RemoveRow(int row) {
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsError(QStringLiteral("list \"%1\" has no row %2").arg(Name()).arg(row));
    m_model->flush();
    // The current row goes too: a view whose current row is removed selects a neighbour.
    m_view->selectionModel()->clear();
    m_model->sortCache.erase(size_t(row));
    m_model->removeOne(row);
    if (m_lastIndex >= ListCount())
        m_lastIndex = ListCount() - 1;
    selectionMaybeChanged();
}

void Listbox::DeleteAllRows() {
    m_model->reset([this] { m_model->rows.clear(); });
    m_model->sortCache.invalidate();
    m_lastIndex = -1;
    selectionMaybeChanged();
}

int Listbox::ListCount() const {
    return int(m_model->rows.size());
}

int Listbox::ColumnCount() const {
    return m_model->columns;
}

void Listbox::SetColumnCount(int columns) {
    columns = std::max(1, columns);
    m_model->sortCache.invalidate();
    m_model->reset([&] {
        m_model->columns = columns;
        for (auto& row : m_model->rows)
            row.cells.resize(size_t(columns));
        m_model->headings.resize(size_t(columns));
    });
    m_directions.resize(size_t(columns), 1);
    // A sort column that went with the removed columns would make the next Sort read cells the
    // rows no longer have.
    if (m_sortedColumn >= columns)
        m_sortedColumn = 0;
    applyColumnWidths();
    selectionMaybeChanged();
}

int Listbox::ListIndex() const {
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void Listbox::SetListIndex(int row) {
    if (row < 0 || row >= ListCount()) {
        m_view->selectionModel()->clearSelection();
    } else {
        m_model->flush();
        const QModelIndex index = m_model->index(row, 0);
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    }
    selectionMaybeChanged();
}

void Listbox::selectionMaybeChanged() {
    const int index = ListIndex();
    const quint64 id = index < 0 ? 0 : m_model->rows[size_t(index)].id;
    if (id == m_lastSelectedId)
        return;
    m_lastSelectedId = id;
    if (Change && OwnerWindow().IsOpen())
        detail::guarded([this] { Change(); });
}

void Listbox::SetColumnWidths(const QString& widths) {
    m_columnWidths = widths;
    applyColumnWidths();
}

void Listbox::applyColumnWidths() {
    const QStringList parts = m_columnWidths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int total = m_view->viewport()->width() > 0 ? m_view->viewport()->width() : Width();
    for (int c = 0; c < ColumnCount(); ++c) {
        int pixels = -1;
        if (c < parts.size()) {
            QString part = parts[c].trimmed();
            bool ok = false;
            if (part.endsWith(QLatin1Char('%'))) {
                part.chop(1);
                const double percent = part.trimmed().toDouble(&ok);
                if (ok)
                    pixels = int(total * percent / 100.0);
            } else {
                const double px = part.toDouble(&ok);
                if (ok)
                    pixels = int(px);
            }
        }
        if (pixels == 0) {
            m_view->setColumnHidden(c, true);
        } else {
            m_view->setColumnHidden(c, false);
            if (pixels > 0)
                m_view->setColumnWidth(c, pixels);
        }
    }
}

bool Listbox::ColumnVisible(int column) const {
    return column >= 0 && column < ColumnCount() && !m_view->isColumnHidden(column);
}

QString Listbox::Heading(int column) const {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsError(
            QStringLiteral("list \"%1\" has no column %2").arg(Name()).arg(column));
    return m_model->headings[size_t(column)];
}

void Listbox::SetHeading(int column, const QString& text) {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsError(
            QStringLiteral("list \"%1\" has no column %2").arg(Name()).arg(column));
    m_model->headings[size_t(column)] = text;
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
}

int Listbox::ColumnSortDirection(int column) const {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsError(
            QStringLiteral("list \"%1\" has no column %2").arg(Name()).arg(column));
    return m_directions[size_t(column)];
}

void Listbox::SetColumnSortDirection(int column, int direction) {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsError(
            QStringLiteral("list \"%1\" has no column %2").arg(Name()).arg(column));
    m_directions[size_t(column)] = direction < 0 ? -1 : 1;
}

void Listbox::SetSortedColumn(int column) {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsError(
            QStringLiteral("list \"%1\" has no column %2").arg(Name()).arg(column));
    m_sortedColumn = column;
}

namespace {

// Sorts rows by `keyOf` in one of two ways: all rows anew, or — when rows [0, keys.size()) are
// already in order with their keys — only the rows added since, each merged in by binary search.
// Both are stable: rows with equal texts keep their order, and an added row goes after the rows
// already there with the same text.
template <class Key, class MakeKey, class Compare>
void sortRows(std::vector<detail::ListRow>& rows, std::vector<Key>& keys, bool merge,
              MakeKey makeKey, Compare compare, bool descending) {
    auto less = [&](const Key& a, const Key& b) {
        const int c = compare(a, b);
        return descending ? c > 0 : c < 0;
    };
    const size_t first = merge ? keys.size() : 0;
    if (!merge)
        keys.clear();
    std::vector<Key> tailKeys;
    tailKeys.reserve(rows.size() - first);
    for (size_t r = first; r < rows.size(); ++r)
        tailKeys.push_back(makeKey(rows[r]));
    std::vector<size_t> order(tailKeys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return less(tailKeys[a], tailKeys[b]); });

    std::vector<detail::ListRow> tail;
    tail.reserve(order.size());
    for (size_t r = first; r < rows.size(); ++r)
        tail.push_back(std::move(rows[r]));
    rows.resize(first);
    if (!merge) {
        keys.reserve(order.size());
        for (size_t i : order) {
            rows.push_back(std::move(tail[i]));
            keys.push_back(std::move(tailKeys[i]));
        }
        return;
    }
    for (size_t i : order) {
        const auto at = std::upper_bound(keys.begin(), keys.end(), tailKeys[i], less);
        const auto offset = at - keys.begin();
        keys.insert(at, std::move(tailKeys[i]));
        rows.insert(rows.begin() + offset, std::move(tail[i]));
    }
}

} // namespace

void Listbox::Sort() {
    const int column = m_sortedColumn;
    const bool descending = m_directions[size_t(column)] < 0;
    auto& rows = m_model->rows;
    auto& cache = m_model->sortCache;
    const QString locale = QLocale().name();

    // Rows added since the last sort of this column and direction are merged in; a larger batch,
    // or anything else, sorts everything anew.
    const size_t added = rows.size() - std::min(rows.size(), cache.size());
    const bool merge = cache.valid && cache.column == column && cache.descending == descending &&
                       cache.locale == locale && cache.size() <= rows.size() &&
                       added <= std::max<size_t>(64, rows.size() / 16);
    if (!merge) {
        cache.invalidate();
        cache.column = column;
        cache.descending = descending;
        cache.locale = locale;
        // One comparison object for the whole sort (and the merges that follow it). The user's
        // language decides the order; without one (the C locale) texts compare case-folded.
        cache.collator.reset();
        QCollator collator;
        if (collator.locale().language() != QLocale::C) {
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            collator.setNumericMode(false);
            cache.collator = collator;
        }
    }
    const size_t c = size_t(column);
    m_model->rearrange([&] {
        if (cache.collator) {
            const QCollator& collator = *cache.collator;
            sortRows(
                rows, cache.collated, merge,
                [&](const detail::ListRow& row) { return collator.sortKey(row.cells[c]); },
                [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); },
                descending);
        } else {
            sortRows(
                rows, cache.folded, merge,
                [&](const detail::ListRow& row) { return row.cells[c].toCaseFolded(); },
                [](const QString& a, const QString& b) {
                    return QString::compare(a, b, Qt::CaseSensitive);
                },
                descending);
        }
    });
    cache.valid = true;
    selectionMaybeChanged();
}

bool Listbox::deliverMouseDown(int x, int y, bool contextual) {
    if (!MouseDown || !OwnerWindow().IsOpen())
        return false;
    const bool outer = g_contextualClick;
    g_contextualClick = contextual;
    const bool claimed = detail::guardedCall<bool>([&] { return MouseDown(x, y); }, false);
    g_contextualClick = outer;
    return claimed;
}

void Listbox::deliverDoubleClick() {
    if (!DoubleClick || !OwnerWindow().IsOpen())
        return;
    detail::HandlingWindow handling(OwnerWindow());
    detail::guarded([this] { DoubleClick(); });
}

} // namespace fw
