#pragma once

// Listbox: a multi-column list of text rows, single selection, with a heading row.
//
// Rows and cells
//   AddRow(text)        appends a row at the end whose cell 0 is `text` (other cells empty). It
//                       never sorts: the new row stays last until Sort() is called, so
//                       Cell(LastIndex(), c) always reaches it.
//   LastIndex()         index of the row added last (-1 when none since the last DeleteAllRows).
//   Cell(r, c)          read a cell; SetCell(r, c, text) writes one. Rows are 0 … ListCount()-1,
//                       columns 0 … ColumnCount()-1; anything outside raises OutOfBoundsError.
//   CellUtf8(r, c)      the cell as kept, UTF-8, valid until the list changes: for passing rows on
//                       to a store without converting each text twice.
//   AddRowUtf8(cells)   appends a row whose cells are `cells` (UTF-8, as a store gives them; cells
//                       past the end empty), like AddRow: the fill of a list from a store.
//   SwapRows(rows)      the list shows `rows` (ListRows, below) in place of its own rows, which
//                       `rows` then holds, with all the list knew of their order: swapping them
//                       back leaves the list as it was but for the selection. No row is selected
//                       afterwards. For a fill that may fail part-way: the rows are made apart
//                       and the list changes in one step, or not at all.
//   FindRow(c, text)    the first row whose cell in column c is `text`, or -1.
//   RemoveRow(r)        removes row r; the others keep their order.
//   DeleteAllRows()     removes every row.
//   ListCount(), ColumnCount(), SetColumnCount(n).
//
// Selection
//   ListIndex()         the selected row, or -1. SetListIndex(-1) clears the selection and
//                       leaves no current row, as DeleteAllRows does (the Down key then selects
//                       the first row); SetListIndex(r) selects row r and makes it current.
//   SelCount()          0 or 1.
//   RemoveRow and DeleteAllRows leave no row selected. Sorting keeps the selected row selected
//   (at its new index).
//
// Columns and sorting
//   SetColumnWidths("0%, 25%, 35%, 20%, 20%")  one width per column, in percent of the list's
//                       width (a plain number is pixels). A 0 column exists (its cells can be read
//                       and written) but is not shown.
//   Heading(c), SetHeading(c, text).
//   ColumnSortDirection(c), SetColumnSortDirection(c, d): 1 ascending (the default), -1 descending,
//                       0 treated as ascending. Held per column.
//   SortedColumn(), SetSortedColumn(c).
//   Sort()              orders the rows by the texts of the sorted column in that column's
//                       direction: case-insensitive, by the rules of the user's language, stable
//                       (rows with equal texts keep their order). One comparison object serves the
//                       whole sort.
//   SortByColumns({a, b}) what SetSortedColumn(a), Sort(), SetSortedColumn(b), Sort() give, done as
//                       one sort: ordered by b, rows with equal texts in b by a. SortedColumn()
//                       ends as the last column given.
//   SortLikeRefill()    orders the rows as Sort() does, but rows with equal texts in the order they
//                       were added: the order that DeleteAllRows, adding the same rows again in the
//                       order they were first added and Sort() would give. After one row's cells
//                       changed (SetCell), only that row moves.
//   Sorting keeps what it learns: each row's sort key is made once and kept until its text
//   changes, rows added since the last sort are merged in, and a row changed since is moved alone.
//   SetTextSize(points) the rows' text size (all rows).
//
// Events
//   Open                (control.h) once when the window is built, before the window's Open.
//   Change              whenever the selected row changes — by the user, or by the program's
//                       SetListIndex, RemoveRow or DeleteAllRows.
//   DoubleClick         double click on the list (the first click has already selected the row).
//   MouseDown(x, y)     the mouse button goes down, delivered BEFORE the press changes the
//                       selection: ListIndex() still gives the old selection. IsContextualClick()
//                       tells, during the call, whether the press asks for a context menu (right
//                       button, or Control-click). Returning true claims the press: the list then
//                       does not handle it; false lets selection go on as usual.

#include "framework/control.h"
#include "framework/errors.h"

#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>

namespace fw {

namespace detail {
class ListModel;
class ListView;
struct RowState;
} // namespace detail

// Rows made apart from any list, in the form a list keeps them (UTF-8 cells, one buffer for all),
// for a list to take whole with SwapRows: filling them costs what filling a list does, and a
// failed fill leaves no list changed.
class ListRows {
public:
    explicit ListRows(int columns);
    ListRows(ListRows&&) noexcept;
    ListRows& operator=(ListRows&&) noexcept;
    ListRows(const ListRows&) = delete;
    ListRows& operator=(const ListRows&) = delete;
    ~ListRows();

    // Room for `rows` rows whose cells take `textBytes` bytes in all (with a byte per cell for
    // its length), taken at once rather than by growing.
    void Reserve(qsizetype rows, qsizetype textBytes);
    // Appends a row whose cells are `cells` (cells past the end empty, extra cells dropped).
    void AddRowUtf8(std::span<const QUtf8StringView> cells);
    int ListCount() const;
    int ColumnCount() const { return m_columns; }
    // A cell as kept, valid until the rows next change; raises OutOfBoundsError outside them.
    QUtf8StringView CellUtf8(int row, int column) const;

private:
    friend class Listbox;
    int m_columns;
    std::unique_ptr<detail::RowState> m_state;
};

class Listbox : public Control {
public:
    Listbox(Window& window, const QString& name);
    ~Listbox() override;
    Listbox(const Listbox&) = delete;
    Listbox& operator=(const Listbox&) = delete;

    void AddRow(const QString& text);
    void AddRow(const QStringList& texts);
    void AddRowUtf8(std::span<const QUtf8StringView> texts);
    int FindRow(int column, const QString& text) const;
    int LastIndex() const { return m_lastIndex; }
    QString Cell(int row, int column) const;
    // The same cell as the list keeps it, UTF-8, valid until the list next changes.
    QUtf8StringView CellUtf8(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();
    void SwapRows(ListRows& rows);
    int ListCount() const;
    int ColumnCount() const;
    void SetColumnCount(int columns);

    int ListIndex() const;
    void SetListIndex(int row);
    int SelCount() const { return ListIndex() < 0 ? 0 : 1; }

    QString ColumnWidths() const { return m_columnWidths; }
    void SetColumnWidths(const QString& widths);
    QString Heading(int column) const;
    void SetHeading(int column, const QString& text);
    int ColumnSortDirection(int column) const;
    void SetColumnSortDirection(int column, int direction);
    int SortedColumn() const { return m_sortedColumn; }
    void SetSortedColumn(int column);
    void Sort();
    void SortByColumns(const std::vector<int>& columns);
    void SortLikeRefill();

    // Whether column `column` is shown (false for a 0-width column).
    bool ColumnVisible(int column) const;

    std::function<void()> Change;
    std::function<void()> DoubleClick;
    std::function<bool(int x, int y)> MouseDown;

    // --- framework internals
    void selectionMaybeChanged();
    void applyColumnWidths();
    bool deliverMouseDown(int x, int y, bool contextual);
    void deliverDoubleClick();

private:
    void checkCell(int row, int column) const;
    void checkColumn(int column) const;

    detail::ListModel* m_model;
    detail::ListView* m_view;
    int m_lastIndex = -1;
    int m_sortedColumn = 0;
    QString m_columnWidths;
    std::vector<int> m_directions;
    quint64 m_lastSelectedId = 0;
};

// True while a MouseDown handler runs for a contextual press.
bool IsContextualClick();

} // namespace fw
