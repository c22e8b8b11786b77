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
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace fw {

namespace {
bool g_contextualClick = false;
}

bool IsContextualClick() {
    return g_contextualClick;
}

namespace detail {

// Where one row's sort key for one column lies; `length` kStale: not made yet. With kInRow set,
// `at` is where the cell itself lies in its row's block: a plain ASCII text is its own key,
// lowered as it is compared, so it takes no room of its own.
struct KeyRef {
    static constexpr quint32 kStale = 0xffffffffu;
    static constexpr quint32 kInRow = 0x80000000u;
    quint32 at = 0;
    quint32 length = kStale;
    bool stale() const { return length == kStale; }
};

// Sort keys of one column for every row, made once per row and kept until the row's text in that
// column changes. In the C locale a key is the case-folded text, compared by UTF-16 code units:
// the cell itself when it is plain ASCII, else the folded text in one buffer for all rows. With
// a language it is the collator's key.
class KeyStore {
public:
    int column = -1;

    void reset(int forColumn, const QString& locale) {
        column = forColumn;
        m_locale = locale;
        m_folded.clear();
        m_folded.shrink_to_fit();
        m_collated.clear();
        m_collated.shrink_to_fit();
        m_collator.reset();
        QCollator collator;
        if (collator.locale().language() != QLocale::C) {
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            collator.setNumericMode(false);
            m_collator = collator;
        }
    }
    const QString& locale() const { return m_locale; }
    bool collated() const { return m_collator.has_value(); }

    // The key of `cell`, which lies `inRow` bytes into its row's block.
    KeyRef add(QUtf8StringView cell, quint64 inRow) {
        if (m_collator) {
            m_collated.push_back(m_collator->sortKey(cell.toString()));
            return {quint32(m_collated.size() - 1), 0};
        }
        const char* bytes = cell.data();
        const qsizetype size = cell.size();
        if (inRow < KeyRef::kInRow && quint64(size) < KeyRef::kStale &&
            std::all_of(bytes, bytes + size, [](char c) { return (c & 0x80) == 0; }))
            return {quint32(inRow) | KeyRef::kInRow, quint32(size)};
        const QString folded = cell.toString().toCaseFolded();
        const KeyRef ref{quint32(m_folded.size()), quint32(folded.size())};
        m_folded.append(reinterpret_cast<const char16_t*>(folded.utf16()), size_t(folded.size()));
        return ref;
    }

    // Compares the keys of two rows whose blocks start at `rowA` and `rowB`.
    int compare(const char* rowA, KeyRef a, const char* rowB, KeyRef b) const {
        if (m_collator)
            return m_collated[a.at].compare(m_collated[b.at]);
        const bool asciiA = a.at & KeyRef::kInRow;
        const bool asciiB = b.at & KeyRef::kInRow;
        const char* bytesA = rowA + (a.at & ~KeyRef::kInRow);
        const char* bytesB = rowB + (b.at & ~KeyRef::kInRow);
        const char16_t* unitsA = m_folded.data() + a.at;
        const char16_t* unitsB = m_folded.data() + b.at;
        const quint32 common = std::min(a.length, b.length);
        for (quint32 i = 0; i < common; ++i) {
            const char16_t x = asciiA ? lowered(bytesA[i]) : unitsA[i];
            const char16_t y = asciiB ? lowered(bytesB[i]) : unitsB[i];
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
    }

private:
    static char16_t lowered(char c) { return char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

    QString m_locale;
    std::optional<QCollator> m_collator;
    std::u16string m_folded;
    std::vector<QCollatorSortKey> m_collated;
};

// One row: where its cells lie in ListModel::text, the order it was added in, and its sort keys
// for the (at most two) columns the order is kept by.
struct ListRow {
    quint64 at;
    quint64 id;
    KeyRef keys[2];
};

// The rows of a list with all that is known of their order: what a list swaps whole for rows made
// apart from it (ListRows).
//
// The rows live here, compactly: the cells of all rows are UTF-8 in one buffer, each row a block
// of `columns` lengths followed by its cells; a row itself is a fixed-size record, so
// sorting and removing move records, never texts. A changed row is written anew at the end and
// its old block counted as waste, which a compaction gives back once it outweighs the rest.
// The compiler calls the index of its implicit move of keys[] `__i0`, a name clang-tidy 14 reports.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name is the compiler's, not ours
struct RowState {
    std::string text;
    quint64 waste = 0;
    std::vector<ListRow> rows;
    quint64 nextId = 1;

    // What rows [0, ordered) are known to be ordered by: `spec` (columns, first the one that
    // decides first, each with its direction), then — when `byAge` — the order the rows were
    // added in, else their order before the sort. Rows from `ordered` on were added since.
    struct Order {
        bool valid = false;
        std::vector<int> spec;
        std::vector<bool> descending;
        bool byAge = false;
        size_t ordered = 0;
    } order;
    KeyStore keys[2];

    // A row's block: each cell's length in bytes as a varint (7 bits a byte, low bits first),
    // then the cells.
    static quint64 readLength(const char*& p) {
        quint64 length = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*p++);
            length |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return length;
        }
    }
    // Appends a row's block of `columns` cells to `out`; cells past `cells`' end are empty.
    template <class Cells>
    static void encodeBlock(std::string& out, int columns, const Cells& cells, qsizetype count) {
        for (int c = 0; c < columns; ++c) {
            quint64 length = c < count ? quint64(cells[c].size()) : 0;
            do {
                const char byte = char((length & 0x7f) | (length > 0x7f ? 0x80 : 0));
                out.push_back(byte);
                length >>= 7;
            } while (length);
        }
        for (int c = 0; c < columns && c < count; ++c)
            out.append(cells[c].data(), size_t(cells[c].size()));
    }
    QUtf8StringView cellOf(const ListRow& row, int columns, int column) const {
        const char* p = text.data() + row.at;
        quint64 before = 0;
        quint64 length = 0;
        for (int c = 0; c < columns; ++c) {
            const quint64 l = readLength(p);
            if (c < column)
                before += l;
            else if (c == column)
                length = l;
        }
        return QUtf8StringView(p + before, qsizetype(length));
    }
    template <class Cells> void appendRow(int columns, const Cells& cells, qsizetype count) {
        const quint64 at = text.size();
        encodeBlock(text, columns, cells, count);
        rows.push_back({at, nextId++, {}});
    }
};

// Rows appended by AddRow are announced to the view in one batch (on return to the event loop, or
// before anything else changes the model), so a fill of many rows costs one insertion for the
// view, not one per row.
class ListModel : public QAbstractTableModel, public RowState {
public:
    std::vector<QString> headings;
    int columns = 1;
    int announced = 0;
    bool flushScheduled = false;

    // --- cells

    quint64 blockSize(quint64 at) const {
        const char* p = text.data() + at;
        quint64 cells = 0;
        for (int c = 0; c < columns; ++c)
            cells += readLength(p);
        return quint64(p - (text.data() + at)) + cells;
    }
    QUtf8StringView cell(const ListRow& row, int column) const {
        return cellOf(row, columns, column);
    }
    QString cellText(const ListRow& row, int column) const {
        return detail::textOfUtf8(cell(row, column));
    }
    void setCell(ListRow& row, int column, const QByteArray& utf8) {
        // Made apart first: the new block goes into `text`, which may move while it grows. The
        // row added last is rewritten where it is, so filling it cell by cell leaves no waste.
        QVarLengthArray<QUtf8StringView, 16> cells;
        for (int c = 0; c < columns; ++c)
            cells.push_back(c == column ? QUtf8StringView(utf8) : cell(row, c));
        std::string block;
        encodeBlock(block, columns, cells, cells.size());
        const quint64 oldSize = blockSize(row.at);
        if (row.at + oldSize == text.size())
            text.resize(row.at);
        else
            waste += oldSize;
        row.at = text.size();
        text += block;
        for (int slot = 0; slot < 2; ++slot) {
            KeyRef& key = row.keys[slot];
            if (keys[slot].column == column) {
                key = {};
            } else if (!key.stale() && (key.at & KeyRef::kInRow)) {
                // A key that is the cell itself now lies where the new block has that cell.
                const QUtf8StringView value = cell(row, keys[slot].column);
                const quint64 inRow = quint64(value.data() - (text.data() + row.at));
                if (inRow < KeyRef::kInRow)
                    key.at = quint32(inRow) | KeyRef::kInRow;
                else
                    key = {};
            }
        }
        compactIfWasteful();
    }
    void compactIfWasteful() {
        if (waste < (1u << 20) || waste * 2 < text.size())
            return;
        std::string packed;
        packed.reserve(text.size() - waste);
        for (ListRow& row : rows) {
            const quint64 size = blockSize(row.at);
            const quint64 at = packed.size();
            packed.append(text, row.at, size);
            row.at = at;
        }
        text = std::move(packed);
        waste = 0;
    }

    // --- sort keys

    // The key slot holding `column`'s keys in the current language, or -1.
    int slotOf(int column) const {
        const QString locale = QLocale().name();
        for (int slot = 0; slot < 2; ++slot)
            if (keys[slot].column == column && keys[slot].locale() == locale)
                return slot;
        return -1;
    }
    // The key slot for `column`, taking the slot that is not `keep` (all its keys stale) when
    // no slot holds it yet.
    int slotFor(int column, int keep = -1) {
        if (const int slot = slotOf(column); slot >= 0)
            return slot;
        const int slot = keep == 0 ? 1 : 0;
        keys[slot].reset(column, QLocale().name());
        for (ListRow& row : rows)
            row.keys[slot] = {};
        return slot;
    }
    void forgetKeys() {
        for (KeyStore& store : keys)
            store.reset(-1, QString());
        for (ListRow& row : rows)
            row.keys[0] = row.keys[1] = {};
        order = {};
    }

    // --- ordering

    // Compares rows by the keys in `slots` (each in its direction), then — when `byId` — by the
    // order they were added in.
    struct Compare {
        const char* text;
        const KeyStore* stores[2];
        int keySlot[2];
        bool descending[2];
        int count;
        bool byId;
        int operator()(const ListRow& a, const ListRow& b) const {
            for (int i = 0; i < count; ++i) {
                const int c = stores[i]->compare(text + a.at, a.keys[keySlot[i]], text + b.at,
                                                 b.keys[keySlot[i]]);
                if (c != 0)
                    return descending[i] ? -c : c;
            }
            if (byId)
                return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
            return 0;
        }
        bool less(const ListRow& a, const ListRow& b) const { return (*this)(a, b) < 0; }
    };
    Compare comparer(std::initializer_list<int> slotList, const std::vector<bool>& descending,
                     bool byId) const {
        Compare compare{};
        compare.text = text.data();
        for (int slot : slotList) {
            compare.stores[compare.count] = &keys[slot];
            compare.keySlot[compare.count] = slot;
            compare.descending[compare.count] = descending[size_t(compare.count)];
            ++compare.count;
        }
        compare.byId = byId;
        return compare;
    }
    void makeKeys(int slot, size_t first, size_t last) {
        KeyStore& store = keys[slot];
        for (size_t r = first; r < last; ++r)
            if (rows[r].keys[slot].stale()) {
                const QUtf8StringView value = cell(rows[r], store.column);
                rows[r].keys[slot] =
                    store.add(value, quint64(value.data() - (text.data() + rows[r].at)));
            }
    }
    // Whether the ordered rows still have the keys of the order's first `count` columns.
    bool orderedKeysFresh(size_t count) const {
        if (!order.valid || order.spec.size() < count)
            return false;
        for (size_t i = 0; i < count; ++i) {
            const int slot = slotOf(order.spec[i]);
            if (slot < 0)
                return false;
            for (size_t r = 0; r < order.ordered; ++r)
                if (rows[r].keys[slot].stale())
                    return false;
        }
        return true;
    }
    bool startsWith(const std::vector<int>& spec, const std::vector<bool>& descending,
                    size_t count) const {
        if (!order.valid || order.spec.size() < count || spec.size() < count)
            return false;
        for (size_t i = 0; i < count; ++i)
            if (order.spec[i] != spec[i] || order.descending[i] != descending[i])
                return false;
        return true;
    }
    bool covers(const std::vector<int>& spec) const {
        return std::all_of(order.spec.begin(), order.spec.end(), [&](int c) {
            return std::find(spec.begin(), spec.end(), c) != spec.end();
        });
    }

    // Stable-sorts rows [first, last): runs of equal texts are mostly short, and sorting a short
    // one by insertion needs no buffer.
    void stableSortRun(size_t first, size_t last, const Compare& compare) {
        const auto begin = rows.begin() + std::ptrdiff_t(first);
        const auto end = rows.begin() + std::ptrdiff_t(last);
        const auto less = [&](const ListRow& x, const ListRow& y) { return compare.less(x, y); };
        if (last - first > 16) {
            std::stable_sort(begin, end, less);
            return;
        }
        for (auto it = begin + 1; it < end; ++it) {
            const ListRow row = *it;
            auto hole = it;
            for (; hole > begin && less(row, *(hole - 1)); --hole)
                *hole = *(hole - 1);
            *hole = row;
        }
    }

    // Sorts all rows by `compare`, stably. When the first key of every row is a plain ASCII cell,
    // the rows are first ordered by the first 16 lowered bytes of that key held in two integers,
    // and only rows whose first 16 bytes tie are compared in full.
    void sortAll(const Compare& compare) {
        const size_t n = rows.size();
        const int slot = compare.keySlot[0];
        const bool prefixed = std::all_of(rows.begin(), rows.end(), [&](const ListRow& row) {
            return (row.keys[slot].at & KeyRef::kInRow) && !keys[slot].collated();
        });
        if (!prefixed) {
            std::stable_sort(rows.begin(), rows.end(), [&](const ListRow& x, const ListRow& y) {
                return compare.less(x, y);
            });
            return;
        }
        struct Entry {
            quint64 high;
            quint64 low;
            size_t index;
        };
        std::vector<Entry> entries(n);
        for (size_t r = 0; r < n; ++r) {
            const KeyRef key = rows[r].keys[slot];
            const char* bytes = text.data() + rows[r].at + (key.at & ~KeyRef::kInRow);
            quint64 half[2] = {0, 0};
            for (quint32 i = 0; i < 16 && i < key.length; ++i) {
                const char c = bytes[i];
                const quint64 lowered = quint64(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
                half[i / 8] |= lowered << (8 * (7 - i % 8));
            }
            entries[r] = {half[0], half[1], r};
        }
        const bool descending = compare.descending[0];
        std::sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
            if (x.high != y.high)
                return descending ? x.high > y.high : x.high < y.high;
            if (x.low != y.low)
                return descending ? x.low > y.low : x.low < y.low;
            const int c = compare(rows[x.index], rows[y.index]);
            return c != 0 ? c < 0 : x.index < y.index;
        });
        std::vector<ListRow> sorted;
        sorted.reserve(n);
        for (const Entry& entry : entries)
            sorted.push_back(rows[entry.index]);
        rows.swap(sorted);
    }

    // Merges rows [from, end) into rows [0, from), which are in order, keeping the order of equal
    // rows (those before `from` first). A few rows are each put in place by a binary search.
    void mergeTail(size_t from, const Compare& compare) {
        const auto less = [&](const ListRow& x, const ListRow& y) { return compare.less(x, y); };
        const auto begin = rows.begin();
        if (rows.size() - from > 16) {
            std::stable_sort(begin + std::ptrdiff_t(from), rows.end(), less);
            std::inplace_merge(begin, begin + std::ptrdiff_t(from), rows.end(), less);
            return;
        }
        for (size_t r = from; r < rows.size(); ++r) {
            const auto at = begin + std::ptrdiff_t(r);
            std::rotate(std::upper_bound(begin, at, *at, less), at, at + 1);
        }
    }

    // A stable sort by `spec` (one or two columns, the first deciding first): what stable sorts
    // by the last column, then by the first, would give. Work already done is reused: rows added
    // since the last sort of the same columns are merged in, and a sort whose first column is the
    // one the rows are already ordered by only orders each run of equal texts by the second.
    void sortBy(const std::vector<int>& spec, const std::vector<bool>& descending) {
        const size_t n = rows.size();
        const size_t ordered = order.ordered;
        const bool two = spec.size() > 1;
        if (startsWith(spec, descending, spec.size()) && orderedKeysFresh(spec.size())) {
            if (ordered == n)
                return;
            const int a = slotOf(spec[0]);
            const int b = two ? slotOf(spec[1]) : a;
            makeKeys(a, ordered, n);
            makeKeys(b, ordered, n);
            mergeTail(ordered,
                      two ? comparer({a, b}, descending, false) : comparer({a}, descending, false));
            order.byAge = order.byAge && order.spec.size() == spec.size();
        } else if (two && startsWith(spec, descending, 1) && orderedKeysFresh(1)) {
            const int a = slotOf(spec[0]);
            const int b = slotFor(spec[1], a);
            makeKeys(a, ordered, n);
            const Compare first = comparer({a}, descending, false);
            mergeTail(ordered, first);
            const std::vector<bool> second{descending[1]};
            const Compare then = comparer({b}, second, false);
            // The rows' texts lie in the order they were added, not in this one: asking for them a
            // few rows ahead keeps the walk from waiting on memory at every row.
            constexpr size_t kAhead = 16;
            for (size_t r = 0; r < std::min(n, kAhead); ++r)
                __builtin_prefetch(text.data() + rows[r].at);
            for (size_t i = 0; i < n;) {
                size_t j = i + 1;
                while (j < n && first(rows[i], rows[j]) == 0) {
                    if (j + kAhead < n)
                        __builtin_prefetch(text.data() + rows[j + kAhead].at);
                    ++j;
                }
                if (j + kAhead < n)
                    __builtin_prefetch(text.data() + rows[j + kAhead].at);
                if (j - i > 1) {
                    makeKeys(b, i, j);
                    stableSortRun(i, j, then);
                }
                i = j;
            }
            order.byAge = order.byAge && covers(spec);
        } else {
            const bool inAddedOrder =
                std::is_sorted(rows.begin(), rows.end(),
                               [](const ListRow& x, const ListRow& y) { return x.id < y.id; });
            const bool byAge =
                inAddedOrder || (order.byAge && ordered == n &&
                                 orderedKeysFresh(order.spec.size()) && covers(spec));
            const int a = slotFor(spec[0], two ? slotOf(spec[1]) : -1);
            const int b = two ? slotFor(spec[1], a) : a;
            makeKeys(a, 0, n);
            makeKeys(b, 0, n);
            sortAll(two ? comparer({a, b}, descending, false) : comparer({a}, descending, false));
            order.byAge = byAge;
        }
        order.valid = true;
        order.spec = spec;
        order.descending = descending;
        order.ordered = n;
    }

    // Orders the rows by `column`, rows with equal texts in the order they were added: the order
    // emptying the list, adding the rows again in that order and sorting would give. When the
    // rows are already in that order but for a few whose text changed or that were added since,
    // only those few are moved.
    void sortByAge(int column, bool descending) {
        const size_t n = rows.size();
        const std::vector<int> spec{column};
        const std::vector<bool> directions{descending};
        if (order.byAge && startsWith(spec, directions, 1) && slotOf(column) >= 0) {
            const int a = slotOf(column);
            const Compare byText = comparer({a}, directions, false);
            const Compare aged = comparer({a}, directions, true);
            // The rows changed since are taken out; those added since are already at the end.
            std::vector<ListRow> moved;
            size_t kept = 0;
            for (size_t r = 0; r < order.ordered; ++r) {
                if (rows[r].keys[a].stale())
                    moved.push_back(rows[r]);
                else if (!moved.empty())
                    rows[kept++] = rows[r];
                else
                    ++kept;
            }
            rows.erase(rows.begin() + std::ptrdiff_t(kept),
                       rows.begin() + std::ptrdiff_t(order.ordered));
            if (order.spec.size() > 1)
                for (size_t i = 0; i < kept;) {
                    size_t j = i + 1;
                    while (j < kept && byText(rows[i], rows[j]) == 0)
                        ++j;
                    std::sort(rows.begin() + std::ptrdiff_t(i), rows.begin() + std::ptrdiff_t(j),
                              [](const ListRow& x, const ListRow& y) { return x.id < y.id; });
                    i = j;
                }
            rows.insert(rows.end(), moved.begin(), moved.end());
            makeKeys(a, kept, n);
            mergeTail(kept, aged);
        } else {
            const int a = slotFor(column);
            makeKeys(a, 0, n);
            sortAll(comparer({a}, directions, true));
        }
        order = {true, spec, directions, true, n};
    }

    // --- announcing rows to the view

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
        return shownText(cell(rows[size_t(index.row())], index.column()));
    }
    // What a cell shows. Laying out a text of megabytes for every repaint froze the window, and
    // no column is wide enough to show more than a few hundred characters, so a longer text is
    // shown cut, ending in an ellipsis. Only the view sees the cut: Cell() gives the whole text.
    static QString shownText(QUtf8StringView utf8) {
        constexpr qsizetype kShownCharacters = 1000;
        // A character of UTF-16 takes at most 3 bytes of UTF-8, so only this much of a long
        // cell is decoded; what is decoded is longer than what is shown.
        constexpr qsizetype kDecodedBytes = 3 * kShownCharacters + 4;
        QString decoded = detail::textOfUtf8(utf8.left(kDecodedBytes));
        if (decoded.size() <= kShownCharacters)
            return decoded;
        qsizetype cut = kShownCharacters;
        if (decoded.at(cut - 1).isHighSurrogate())
            --cut; // never half a character
        return decoded.left(cut) + QChar(0x2026);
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
        waste += blockSize(rows[size_t(row)].at);
        rows.erase(rows.begin() + row);
        if (size_t(row) < order.ordered)
            --order.ordered;
        announced = int(rows.size());
        endRemoveRows();
        compactIfWasteful();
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

void Listbox::checkColumn(int column) const {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsError(
            QStringLiteral("list \"%1\" has no column %2").arg(Name()).arg(column));
}

void Listbox::AddRow(const QString& text) {
    AddRow(QStringList{text});
}

void Listbox::AddRow(const QStringList& texts) {
    std::vector<QByteArray> cells;
    cells.reserve(size_t(texts.size()));
    for (const QString& text : texts)
        cells.push_back(text.toUtf8());
    m_model->appendRow(m_model->columns, cells, qsizetype(cells.size()));
    m_lastIndex = int(m_model->rows.size()) - 1;
    m_model->scheduleFlush();
}

void Listbox::AddRowUtf8(std::span<const QUtf8StringView> texts) {
    m_model->appendRow(m_model->columns, texts, qsizetype(texts.size()));
    m_lastIndex = int(m_model->rows.size()) - 1;
    m_model->scheduleFlush();
}

QString Listbox::Cell(int row, int column) const {
    checkCell(row, column);
    return m_model->cellText(m_model->rows[size_t(row)], column);
}

QUtf8StringView Listbox::CellUtf8(int row, int column) const {
    checkCell(row, column);
    return m_model->cell(m_model->rows[size_t(row)], column);
}

void Listbox::SetCell(int row, int column, const QString& text) {
    checkCell(row, column);
    m_model->setCell(m_model->rows[size_t(row)], column, text.toUtf8());
    if (row < m_model->announced) {
        const QModelIndex index = m_model->index(row, column);
        emit m_model->dataChanged(index, index);
    }
}

int Listbox::FindRow(int column, const QString& text) const {
    checkColumn(column);
    const QByteArray wanted = text.toUtf8();
    for (size_t r = 0; r < m_model->rows.size(); ++r)
        if (m_model->cell(m_model->rows[r], column) == QUtf8StringView(wanted))
            return int(r);
    return -1;
}

void Listbox::RemoveRow(int row) {
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsError(QStringLiteral("list \"%1\" has no row %2").arg(Name()).arg(row));
    m_model->flush();
    // The current row goes too: a view whose current row is removed selects a neighbour.
    m_view->selectionModel()->clear();
    m_model->removeOne(row);
    if (m_lastIndex >= ListCount())
        m_lastIndex = ListCount() - 1;
    selectionMaybeChanged();
}

void Listbox::DeleteAllRows() {
    m_model->reset([this] {
        // Given back, not kept: an emptied sheet should not hold on to the memory of a full one.
        std::vector<detail::ListRow>().swap(m_model->rows);
        std::string().swap(m_model->text);
        m_model->waste = 0;
        m_model->forgetKeys();
    });
    m_lastIndex = -1;
    selectionMaybeChanged();
}

void Listbox::SwapRows(ListRows& rows) {
    if (rows.m_columns != ColumnCount())
        throw OutOfBoundsError(QStringLiteral("list \"%1\" has %2 columns, the rows to swap in %3")
                                   .arg(Name())
                                   .arg(ColumnCount())
                                   .arg(rows.m_columns));
    m_model->reset([&] { std::swap(static_cast<detail::RowState&>(*m_model), *rows.m_state); });
    m_lastIndex = ListCount() - 1;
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
    m_model->reset([&] {
        detail::ListModel& model = *m_model;
        std::vector<std::vector<QByteArray>> kept;
        kept.reserve(model.rows.size());
        for (const detail::ListRow& row : model.rows) {
            std::vector<QByteArray> cells;
            for (int c = 0; c < model.columns && c < columns; ++c) {
                const QUtf8StringView cell = model.cell(row, c);
                cells.emplace_back(cell.data(), cell.size());
            }
            kept.push_back(std::move(cells));
        }
        model.text.clear();
        model.waste = 0;
        model.columns = columns;
        for (size_t r = 0; r < kept.size(); ++r) {
            model.rows[r].at = model.text.size();
            detail::RowState::encodeBlock(model.text, columns, kept[r], qsizetype(kept[r].size()));
        }
        model.forgetKeys();
        model.headings.resize(size_t(columns));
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
        // No current row either, as after DeleteAllRows: the arrow keys start from the top.
        m_view->selectionModel()->clearCurrentIndex();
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
    checkColumn(column);
    return m_model->headings[size_t(column)];
}

void Listbox::SetHeading(int column, const QString& text) {
    checkColumn(column);
    m_model->headings[size_t(column)] = text;
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
}

int Listbox::ColumnSortDirection(int column) const {
    checkColumn(column);
    return m_directions[size_t(column)];
}

void Listbox::SetColumnSortDirection(int column, int direction) {
    checkColumn(column);
    m_directions[size_t(column)] = direction < 0 ? -1 : 1;
}

void Listbox::SetSortedColumn(int column) {
    checkColumn(column);
    m_sortedColumn = column;
}

void Listbox::Sort() {
    const int column = m_sortedColumn;
    const bool descending = m_directions[size_t(column)] < 0;
    m_model->rearrange([&] { m_model->sortBy({column}, {descending}); });
    selectionMaybeChanged();
}

void Listbox::SortByColumns(const std::vector<int>& columns) {
    for (int column : columns)
        checkColumn(column);
    if (columns.empty())
        return;
    // The column sorted by last decides first; an earlier sort by the same column adds nothing.
    std::vector<int> spec;
    for (auto it = columns.rbegin(); it != columns.rend(); ++it)
        if (std::find(spec.begin(), spec.end(), *it) == spec.end())
            spec.push_back(*it);
    if (spec.size() > 2) {
        for (int column : columns) {
            m_sortedColumn = column;
            Sort();
        }
        return;
    }
    std::vector<bool> descending;
    descending.reserve(spec.size());
    for (int column : spec)
        descending.push_back(m_directions[size_t(column)] < 0);
    m_sortedColumn = columns.back();
    m_model->rearrange([&] { m_model->sortBy(spec, descending); });
    selectionMaybeChanged();
}

void Listbox::SortLikeRefill() {
    const int column = m_sortedColumn;
    const bool descending = m_directions[size_t(column)] < 0;
    m_model->rearrange([&] { m_model->sortByAge(column, descending); });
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
    detail::guarded([this] { DoubleClick(); });
}

// --- rows made apart from a list

ListRows::ListRows(int columns)
    : m_columns(std::max(1, columns)), m_state(std::make_unique<detail::RowState>()) {}

ListRows::ListRows(ListRows&&) noexcept = default;
ListRows& ListRows::operator=(ListRows&&) noexcept = default;
ListRows::~ListRows() = default;

void ListRows::Reserve(qsizetype rows, qsizetype textBytes) {
    m_state->rows.reserve(size_t(std::max<qsizetype>(rows, 0)));
    m_state->text.reserve(size_t(std::max<qsizetype>(textBytes, 0)));
}

void ListRows::AddRowUtf8(std::span<const QUtf8StringView> cells) {
    m_state->appendRow(m_columns, cells, qsizetype(cells.size()));
}

int ListRows::ListCount() const {
    return int(m_state->rows.size());
}

QUtf8StringView ListRows::CellUtf8(int row, int column) const {
    if (row < 0 || row >= ListCount() || column < 0 || column >= m_columns)
        throw OutOfBoundsError(
            QStringLiteral("rows have no cell at row %1, column %2").arg(row).arg(column));
    return m_state->cellOf(m_state->rows[size_t(row)], m_columns, column);
}

} // namespace fw
