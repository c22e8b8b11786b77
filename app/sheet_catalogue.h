#pragma once

#include <QString>
#include <QStringList>

// The five sheets, in the one order used everywhere: sheet index 0 to 4 is the tab of the main
// window's tab panel, its list (Listbox1 to Listbox5), its add and edit dialogs and its CSV
// routines. What the store, the lists and the CSV exchange need of a sheet is data in this table,
// so the code that acts on a sheet is written once and picks its row here. Two sets of per-sheet
// data live beside the code that shows them, in tables of the same order: the entry dialogs'
// layouts, field captions included (entry_dialogs/entry_dialog_layouts.cpp), and the deletion
// questions' texts (maintenance/delete_entries.cpp).
namespace SheetCatalogue {

constexpr int SheetCount = 5;

struct Sheet {
    int index;
    QString table;           // "web"
    QString keyColumn;       // "c1"; INTEGER PRIMARY KEY, given by the store
    QStringList dataColumns; // list columns 1..n, in table order
    QString fixedTabCaption; // the laid-out caption; the fifth sheet's is only its default
    int sortColumn;          // the list column the sheet's list is sorted by
    QString csvDefaultName;  // default file name offered by the CSV export
    // How the CSV questions name the sheet ("from 'Web Logins' sheet", "into 'Web Logins' sheet").
    // Fixed texts: the fifth sheet is "'Other'" in them whatever its tab is called.
    QString csvExportPhrase;
    QString csvImportPhrase;
    QString columnWidths; // the list's column widths, one percentage per column, key 0%
    QStringList headings; // headings of list columns 1..n (the fifth sheet's: its defaults)

    // Columns of the sheet's list: the hidden key column and the data columns.
    int columnCount() const { return 1 + int(dataColumns.size()); }
};

// The catalogue row of sheet `index` (0 to 4). Any other index is a programming error.
const Sheet& sheet(int index);

// The caption the sheet's tab shows: the fixed caption for sheets 0 to 3, the current
// PrefsSheet5Name (as it stands, even when empty) for sheet 4.
QString TabCaption(int index);

// Headings of list columns 1..n of the sheet's list (column 0 is "Code"): the fixed headings for
// sheets 0 to 3, the current PrefsSheet5Field1 to PrefsSheet5Field4 (as they stand, even when
// empty) for sheet 4.
QStringList ListHeadings(int index);

// "CREATE TABLE web (c1 INTEGER PRIMARY KEY, web_name varchar, ...)".
QString CreateTableStatement(const Sheet& sheet);

// "SELECT c1, web_name, web_more, web_user, web_pass FROM web": key first, then the data
// columns in catalogue order, no condition and no ordering.
QString SelectStatement(const Sheet& sheet);

// The statements that change a sheet's table. Every value is bound to a "?" placeholder, in
// catalogue order; a key is a number the program holds, so it is written in as its digits.
//
// "INSERT INTO web (web_name, web_more, web_user, web_pass) VALUES(?, ?, ?, ?)": a new entry,
// under the key the store gives it.
QString InsertStatement(const Sheet& sheet);
// "INSERT INTO web (c1, web_name, web_more, web_user, web_pass) VALUES(?, ?, ?, ?, ?)": an entry
// under a key of its own, bound first.
QString InsertWithKeyStatement(const Sheet& sheet);
// "UPDATE web SET web_name = ?, web_more = ?, web_user = ?, web_pass = ? WHERE c1 = 17".
QString UpdateStatement(const Sheet& sheet, qint64 key);
// "DELETE FROM web WHERE c1 = 17".
QString DeleteStatement(const Sheet& sheet, qint64 key);
// "DELETE FROM web": every entry of the sheet.
QString DeleteAllStatement(const Sheet& sheet);

// The fifth sheet's defaults: what an empty caption or heading becomes when the preferences are
// saved or the sheet is customised.
QString DefaultSheet5Name();
// Heading k (1 to 4) of the fifth sheet: "Info 1" to "Info 4".
QString DefaultSheet5Field(int k);

} // namespace SheetCatalogue

// The master-password table, the sixth table of the store; not a sheet.
namespace PassTable {
inline const QString Table = QStringLiteral("pass");
inline const QString KeyColumn = QStringLiteral("Code2");
inline const QString PasswordColumn = QStringLiteral("mainpwd");
QString CreateTableStatement();
// "SELECT mainpwd FROM pass".
QString SelectStatement();
// "INSERT INTO pass (mainpwd) VALUES(?)": the first row of a new table, which takes key 1.
QString InsertStatement();
// "UPDATE pass SET mainpwd = ? WHERE Code2 = 1": the one row the first run made.
QString UpdateStatement();
} // namespace PassTable
