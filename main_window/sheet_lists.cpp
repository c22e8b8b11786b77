// The five sheet lists of the main window: their fill when the window opens, how they follow a
// change to a sheet, the selection rule for the toolbar's entry commands, the change of tab and
// the contextual click that opens a web login's address.
#include "app/globals.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "app/web_address.h"
#include "entry_dialogs/entry_dialog_layouts.h"
#include "framework/listbox.h"
#include "framework/textfunctions.h"
#include "main_window/main_window.h"

void DazadizuDed::FollowSheetChanges() {
    using namespace SheetChanges;
    m_sheetChanges.push_back(Subscribe<EntryAdded>(
        [this](const EntryAdded& added) { ShowAddedRow(added.sheet, added.key, added.values); }));
    m_sheetChanges.push_back(Subscribe<EntryUpdated>([this](const EntryUpdated& updated) {
        ShowUpdatedRow(updated.sheet, updated.key, updated.values, updated.oneRowChanged);
    }));
    m_sheetChanges.push_back(Subscribe<EntryDeleted>(
        [this](const EntryDeleted& deleted) { ShowDeletedRow(deleted.sheet, deleted.key); }));
    m_sheetChanges.push_back(Subscribe<SheetEmptied>(
        [this](const SheetEmptied& emptied) { ShowEmptiedSheet(emptied.sheet); }));
    m_sheetChanges.push_back(Subscribe<SheetReplaced>([this](const SheetReplaced& replaced) {
        ShowReplacedSheet(replaced.sheet, replaced.rows);
    }));
    m_sheetChanges.push_back(
        Subscribe<SheetReplacementFailed>([this](const SheetReplacementFailed& failed) {
            ShowSheetNotReplaced(failed.sheet, failed.rows);
        }));
    m_sheetChanges.push_back(Subscribe<SheetRenamed>(
        [this](const SheetRenamed& renamed) { ShowSheetNames(renamed.sheet); }));
}

// A new window's lists start empty and each list opens once, so the fill adds without emptying.
void DazadizuDed::FillSheetList(int sheet) {
    fw::Listbox& list = SheetList(sheet);
    list.SetColumnWidths(SheetCatalogue::sheet(sheet).columnWidths);
    list.SetHeading(0, QStringLiteral("Code"));
    const QStringList headings = SheetCatalogue::ListHeadings(sheet);
    for (int column = 1; column <= headings.size(); ++column)
        list.SetHeading(column, headings[column - 1]);
    LoadRows(sheet);
    SortSheetList(sheet);
}

void DazadizuDed::ReloadSheetList(int sheet) {
    SheetList(sheet).DeleteAllRows();
    LoadRows(sheet);
    SortSheetList(sheet);
    // The emptied list has no selection, whether or not the list reported the change.
    ApplySelectionRule(sheet);
}

void DazadizuDed::ShowAddedRow(int sheet, qint64 key, const QStringList& values) {
    fw::Listbox& list = SheetList(sheet);
    // The new row shows what was stored, under the key the store gave it.
    list.AddRow(QStringList{fw::Format(static_cast<double>(key), QStringLiteral("#"))} << values);
    // Sorting by each column in turn, done as one sort.
    list.SetColumnSortDirection(0, -1);
    list.SortByColumns(entry_dialogs::addDialogLayout(sheet).sortsAfterSave);
}

// The table's rows come in key order, and a row added later has a larger key than any listed, so
// the order a reload gives is the sort order with equal texts in the order the rows were added.
void DazadizuDed::ShowUpdatedRow(int sheet, qint64 key, const QStringList& values,
                                 bool oneRowChanged) {
    fw::Listbox& list = SheetList(sheet);
    // The row handed to the edit dialog is, as a rule, still the selected one.
    const QString keyText = QString::number(key);
    int row = list.ListIndex();
    if (row < 0 || list.Cell(row, 0) != keyText)
        row = list.FindRow(0, keyText);
    if (!oneRowChanged)
        row = -1;
    if (row < 0) {
        ReloadSheetList(sheet);
        return;
    }
    list.SetListIndex(-1);
    for (int k = 1; k <= values.size(); ++k)
        list.SetCell(row, k, values[k - 1]);
    SortSheetList(sheet);
    ApplySelectionRule(sheet);
}

// Adds one row per record of the sheet's table: the key in column 0, the data columns after it,
// every value as stored. The rows read before a damaged page stay shown, and the user is told
// the list is incomplete; a store that does not connect, or is locked elsewhere, leaves the list
// as it is, silently.
void DazadizuDed::LoadRows(int sheet) {
    fw::Listbox& list = SheetList(sheet);
    const fw::Result read = Store::ReadSheet(
        sheet, [&list](std::span<const QUtf8StringView> cells) { list.AddRowUtf8(cells); });
    if (read.attempted())
        fw::ShowIfFailed(read);
}

// The row deleted is, as a rule, the selected one.
void DazadizuDed::ShowDeletedRow(int sheet, qint64 key) {
    fw::Listbox& list = SheetList(sheet);
    int row = list.ListIndex();
    if (row < 0 || RowKey(list, row) != key)
        row = list.FindRow(0, QString::number(key));
    if (row >= 0)
        list.RemoveRow(row);
    ApplySelectionRule(sheet);
}

void DazadizuDed::ShowEmptiedSheet(int sheet) {
    SheetList(sheet).DeleteAllRows();
    ApplySelectionRule(sheet);
}

// Taken whole, the rows cost no copy. Should the sort run out of memory, the list gives the rows
// back before the failure goes on to the import, which then changes nothing.
void DazadizuDed::ShowReplacedSheet(int sheet, fw::ListRows& rows) {
    fw::Listbox& list = SheetList(sheet);
    list.SwapRows(rows);
    try {
        SortSheetList(sheet);
    } catch (...) {
        list.SwapRows(rows);
        throw;
    }
}

void DazadizuDed::ShowSheetNotReplaced(int sheet, fw::ListRows& rows) {
    SheetList(sheet).SwapRows(rows);
}

void DazadizuDed::ShowSheetNames(int sheet) {
    TabPanel1().SetCaption(sheet, SheetCatalogue::TabCaption(sheet));
    const QStringList headings = SheetCatalogue::ListHeadings(sheet);
    for (int column = 1; column <= headings.size(); ++column)
        SheetList(sheet).SetHeading(column, headings[column - 1]);
}

void DazadizuDed::SortSheetList(int sheet) {
    fw::Listbox& list = SheetList(sheet);
    list.SetColumnSortDirection(0, -1);
    list.SetSortedColumn(SheetCatalogue::sheet(sheet).sortColumn);
    // After a fill the rows are in the order they were added, where this is the same as Sort();
    // after ShowUpdatedRow it keeps the order a reload would give.
    list.SortLikeRefill();
}

void DazadizuDed::ApplySelectionRule(int sheet) {
    const bool one = SheetList(sheet).SelCount() == 1;
    MainToolbar1().DeleteButton().SetEnabled(one);
    MainToolbar1().EditButton().SetEnabled(one);
    if (sheet == 0)
        MainToolbar1().GoButton().SetEnabled(one);
}

void DazadizuDed::TabPanel1_Change() {
    for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet)
        SheetList(sheet).SetListIndex(-1);
    // Whatever the lists report, the entry commands end disabled: no row is selected anywhere.
    for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet)
        ApplySelectionRule(sheet);
}

// The press is seen before it changes the selection: the row that was selected is the one opened.
bool DazadizuDed::Listbox1_MouseDown(int, int) {
    fw::Listbox& list = Listbox1();
    if (list.ListIndex() != -1 && fw::IsContextualClick())
        OpenWebAddress(list.Cell(list.ListIndex(), 1));
    return false;
}
