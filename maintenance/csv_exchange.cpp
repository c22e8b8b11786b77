// CSV exchange of one sheet: the export of a sheet's list to a file, the reading of a file into a
// sheet's list, and the import that replaces a sheet's table by the lines of a file. The five
// named exporters and importers only pick their sheet; the work is written once, driven by the
// sheet catalogue.
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "framework/database.h"
#include "framework/filedialog.h"
#include "framework/folderitem.h"
#include "framework/listbox.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "main_window/dazadizuded.h"
#include "maintenance/csv_file.h"

#include <optional>

namespace {

const QString kNotCreated = QStringLiteral("The file could not be created!");
const QString kNotRead = QStringLiteral("Error Reading input file: ");

using Routine = void (DazadizuDed::*)();
constexpr Routine kExporters[SheetCatalogue::SheetCount] = {
    &DazadizuDed::CSVExport_Tab1, &DazadizuDed::CSVExport_Tab2, &DazadizuDed::CSVExport_Tab3,
    &DazadizuDed::CSVExport_Tab4, &DazadizuDed::CSVExport_Tab5};
constexpr Routine kImporters[SheetCatalogue::SheetCount] = {
    &DazadizuDed::CSVImport_Tab1, &DazadizuDed::CSVImport_Tab2, &DazadizuDed::CSVImport_Tab3,
    &DazadizuDed::CSVImport_Tab4, &DazadizuDed::CSVImport_Tab5};

bool isSheet(int value) {
    return value >= 0 && value < SheetCatalogue::SheetCount;
}

// The lines replace the chosen file only when every one was written: a failed export leaves the
// file that was there as it was, and an export cut short (even by a kill) leaves no partial file
// under any name.
bool writeListAsCsv(const fw::Listbox& list, const fw::FolderItem& target) {
    // The file holds the sheet's secrets in the clear: only the user may read it.
    auto out = target.SaveTextFile(fw::FolderItem::Access::OwnerOnly);
    if (!out)
        return false;
    for (int row = 0; row < list.ListCount(); ++row) {
        QStringList fields; // column 0, the key, stays out of the file
        for (int column = 1; column < list.ColumnCount(); ++column)
            fields << list.Cell(row, column);
        if (!out->WriteLine(CsvFile::JoinFields(fields)))
            break;
    }
    return out->Close();
}

// "INSERT INTO web (c1, web_name, web_more, web_user, web_pass) VALUES(?, ?, ?, ?, ?)", prepared
// once for every row: the key and the values are all bound.
QString insertStatement(const SheetCatalogue::Sheet& sheet) {
    QString sql = QStringLiteral("INSERT INTO ") + sheet.table + QStringLiteral(" (") +
                  sheet.keyColumn + QStringLiteral(", ") +
                  sheet.dataColumns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES(?");
    for (qsizetype k = 0; k < sheet.dataColumns.size(); ++k)
        sql += QStringLiteral(", ?");
    return sql + QLatin1Char(')');
}

// Empties the sheet's table and writes one entry per row of `list`, keyed 0, 1, 2 … in the
// list's order, all in one write: afterwards the table holds exactly the list's rows, or, when
// the result says why not, exactly what it held before.
Result replaceTable(const SheetCatalogue::Sheet& sheet, const fw::Listbox& list) {
    return Store::Write(
        [&sheet, &list](fw::Database& db) {
            if (!db.SQLExecute(QStringLiteral("DELETE FROM ") + sheet.table))
                return Store::EngineFailure(db);
            fw::PreparedStatement insert = db.Prepare(insertStatement(sheet));
            if (db.Error())
                return Store::EngineFailure(db);
            const int columns = static_cast<int>(sheet.dataColumns.size());
            for (int k = 0; k <= columns; ++k)
                insert.BindType(k, 3);
            // The key column takes the decimal text as the whole number it spells.
            for (int row = 0; row < list.ListCount(); ++row) {
                insert.Bind(0, QUtf8StringView(QByteArray::number(row)));
                for (int k = 1; k <= columns; ++k)
                    insert.Bind(k, list.CellUtf8(row, k));
                if (!insert.SQLExecute())
                    return Store::EngineFailure(db);
            }
            return Result::Done();
        },
        {}, Store::Extent::WholeTable);
}

} // namespace

// --- the questions -------------------------------------------------------------------------------

void DazadizuDed::ExportCSVCommand() {
    const int sheet = CurrentSheet();
    if (!isSheet(sheet))
        return;
    const QString eol = fw::EndOfLine();
    const QString question = QStringLiteral("This will create a CSV file") + eol +
                             SheetCatalogue::sheet(sheet).csvExportPhrase + eol + eol +
                             QStringLiteral("Is that what you want to do?");
    if (fw::MsgBox(question, fw::MsgBoxYesNoQuestion, QString()) == fw::MsgBoxYes)
        (this->*kExporters[sheet])();
}

// The toolbar's question adds advice to back up first; the menu's puts an empty line before its
// last sentence instead.
void DazadizuDed::ImportCSVCommand(bool withBackupAdvice) {
    const int sheet = CurrentSheet();
    if (!isSheet(sheet))
        return;
    const QString eol = fw::EndOfLine();
    const QString phrase = SheetCatalogue::sheet(sheet).csvImportPhrase;
    const QString question =
        withBackupAdvice
            ? QStringLiteral("This will import a CSV file") + eol + phrase + eol +
                  QStringLiteral("Is that what you want to do?") + eol + eol +
                  QStringLiteral("If you are unsure select 'NO' and create a backup first")
            : QStringLiteral("This will import a CSV file") + eol + phrase + eol + eol +
                  QStringLiteral("Is that what you want to do?");
    if (fw::MsgBox(question, fw::MsgBoxYesNoQuestion, QString()) == fw::MsgBoxYes)
        (this->*kImporters[sheet])();
}

bool DazadizuDed::_CommandsExportCSV_Action() {
    ExportCSVCommand();
    return false;
}

bool DazadizuDed::_CommandsImportCSV_Action() {
    ImportCSVCommand(false);
    return false;
}

// --- export --------------------------------------------------------------------------------------

void DazadizuDed::CSVExport_Tab1() {
    ExportSheetCSV(0);
}
void DazadizuDed::CSVExport_Tab2() {
    ExportSheetCSV(1);
}
void DazadizuDed::CSVExport_Tab3() {
    ExportSheetCSV(2);
}
void DazadizuDed::CSVExport_Tab4() {
    ExportSheetCSV(3);
}
void DazadizuDed::CSVExport_Tab5() {
    ExportSheetCSV(4);
}

// Writes the texts the sheet's list shows, in the order it shows them; the store is not read.
void DazadizuDed::ExportSheetCSV(int sheet) {
    const auto target =
        fw::GetSaveFolderItem(fw::FileType(QStringLiteral("text/plain"), QString(), QString()),
                              SheetCatalogue::sheet(sheet).csvDefaultName);
    if (!target)
        return;
    if (!writeListAsCsv(SheetList(sheet), *target))
        fw::MsgBox(fw::WithFileErrorReason(kNotCreated));
}

// --- import --------------------------------------------------------------------------------------

void DazadizuDed::CSVImport_Tab1() {
    ImportSheetCSV(0);
}
void DazadizuDed::CSVImport_Tab2() {
    ImportSheetCSV(1);
}
void DazadizuDed::CSVImport_Tab3() {
    ImportSheetCSV(2);
}
void DazadizuDed::CSVImport_Tab4() {
    ImportSheetCSV(3);
}
void DazadizuDed::CSVImport_Tab5() {
    ImportSheetCSV(4);
}

// Empties `list` and appends one row per entry of the file, in file order: cell 0 (the key) empty,
// cell k the entry's k-th field, empty where the entry has fewer fields, extra fields dropped.
// A file that cannot be had or read, or that is not a CSV file of UTF-8 text, says so and leaves
// the list empty; so does a file without entries, silently.
void DazadizuDed::ImportList(const QString& name, const QString& path, fw::Listbox& list) {
    const int columns = list.ColumnCount();
    list.DeleteAllRows();
    const auto file = fw::GetFolderItem(path);
    const auto bytes = file ? file->ReadAllBytes() : std::nullopt;
    if (!bytes) {
        fw::MsgBox(file ? fw::WithFileErrorReason(kNotRead + name) : kNotRead + name);
        return;
    }
    const CsvFile::FileContents contents = CsvFile::ReadFile(*bytes);
    if (contents.fault) {
        fw::MsgBox(QStringLiteral("The CSV file \"") + name +
                   QStringLiteral("\" was not imported - nothing was changed.") + fw::EndOfLine() +
                   QStringLiteral("Line ") + fw::Str(contents.fault->line) + QLatin1Char(' ') +
                   contents.fault->reason);
        return;
    }
    for (const QStringList& fields : contents.entries) {
        QStringList cells{QString()};
        cells.append(fields.mid(0, columns - 1));
        list.AddRow(cells);
    }
}

// Replaces the sheet's table by the file's entries, keyed from 0 in file order. A cancelled
// dialog changes nothing; a file that gives no entries leaves the table as it is. Either way the
// list ends showing the table, sorted, with no row selected.
void DazadizuDed::ImportSheetCSV(int sheet) {
    fw::OpenDialog dialog;
    dialog.SetInitialDirectory(fw::SpecialFolder::Desktop());
    dialog.SetTitle(QStringLiteral("Select a CSV text file"));
    dialog.SetFilter(
        fw::FileType(QStringLiteral("text/csv"), QStringLiteral("CSV"), QStringLiteral("csv;CSV")));
    const auto chosen = dialog.ShowModal();
    if (!chosen)
        return;
    fw::Listbox& list = SheetList(sheet);
    ImportList(chosen->Name(), chosen->AbsolutePath(), list);
    if (list.ListCount() > 0)
        ShowIfFailed(replaceTable(SheetCatalogue::sheet(sheet), list));
    ReloadSheetList(sheet);
}
