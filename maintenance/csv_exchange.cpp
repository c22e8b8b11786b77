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

#include <charconv>
#include <new>
#include <optional>
#include <vector>

namespace {

const QString kNotCreated = QStringLiteral("The file could not be created!");
const QString kNotRead = QStringLiteral("Error Reading input file: ");

// The largest file the import reads, and the most lines it takes. The sheet's list keeps every
// entry in memory, some 50 bytes besides its values, and the import holds the file too while it
// makes the entries: 256 MiB is some three million entries of ordinary length, and four million
// lines keep a file of very short ones from costing many times its size. Both are far more than
// anyone keeps passwords for; at either, an import into an empty sheet peaks at some 700 MB.
constexpr qint64 kMostImportBytes = qint64(256) << 20;
const QString kMostImportBytesText = QStringLiteral("256 MiB");
constexpr qsizetype kMostImportLines = 4'000'000;
const QString kMostImportLinesText = QStringLiteral("4,000,000");

// The alert of an import that changed nothing: its first line names the file, `reason` follows.
QString notImported(const QString& name, const QString& reason) {
    return QStringLiteral("The CSV file \"") + name +
           QStringLiteral("\" was not imported - nothing was changed.") + fw::EndOfLine() + reason;
}

void refuseImport(const QString& name, const QString& reason) {
    fw::MsgBox(notImported(name, reason));
}

QString faultReason(const CsvFile::Fault& fault) {
    return QStringLiteral("Line ") + fw::Str(fault.line) + QLatin1Char(' ') + fault.reason;
}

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
fw::Result writeListAsCsv(const fw::Listbox& list, const fw::FolderItem& target) {
    // The file holds the sheet's secrets in the clear: only the user may read it.
    fw::ResultOr<fw::TextOutputStream> out = target.SaveTextFile(fw::FolderItem::Access::OwnerOnly);
    if (!out.ok())
        return fw::Result(out);
    for (int row = 0; row < list.ListCount(); ++row) {
        QStringList fields; // column 0, the key, stays out of the file
        for (int column = 1; column < list.ColumnCount(); ++column)
            fields << list.Cell(row, column);
        if (!out->WriteLine(CsvFile::JoinFields(fields)).ok())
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

// Empties the sheet's table and writes one entry per row of `rows`, each keyed by its cell 0, all
// in one write; `beforeCommit` runs once every statement has, inside the write. Afterwards the
// table holds exactly the rows, or, when the result says why not, exactly what it held before.
// Running out of memory is such a failure too, saying `noMemory`.
fw::Result replaceTable(const SheetCatalogue::Sheet& sheet, const fw::ListRows& rows,
                        const std::function<void()>& beforeCommit, const QString& noMemory) {
    return Store::Write(
        [&](fw::Database& db) {
            try {
                if (!db.SQLExecute(QStringLiteral("DELETE FROM ") + sheet.table))
                    return Store::EngineFailure(db);
                fw::PreparedStatement insert = db.Prepare(insertStatement(sheet));
                if (db.Error())
                    return Store::EngineFailure(db);
                const int columns = static_cast<int>(sheet.dataColumns.size());
                for (int k = 0; k <= columns; ++k)
                    insert.BindType(k, 3);
                // The key column takes the decimal text as the whole number it spells.
                for (int row = 0; row < rows.ListCount(); ++row) {
                    for (int k = 0; k <= columns; ++k)
                        insert.Bind(k, rows.CellUtf8(row, k));
                    if (!insert.SQLExecute())
                        return Store::EngineFailure(db);
                }
                beforeCommit();
                return fw::Result::Done();
            } catch (const std::bad_alloc&) {
                return fw::Result::Failed(noMemory);
            }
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
    // Written over the store, the export would leave one sheet in the clear where every sheet
    // was kept: the store, by whatever path, is never an export's file.
    if (const auto store = Store::StoreFile();
        store && (*store == *target || store->IsSameFileAs(*target))) {
        fw::ShowIfFailed(
            fw::Result::Failed(QStringLiteral("The chosen file is the database in use."))
                .under(kNotCreated));
        return;
    }
    fw::ShowIfFailed(writeListAsCsv(SheetList(sheet), *target).under(kNotCreated));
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

// The rows the file gives `list`, made apart from it, one per entry in file order: cell 0 the
// key the entry is stored under (its place in the file, from 0), cell k the entry's k-th field,
// empty where the entry has fewer fields, extra fields dropped. A file that cannot be had or
// read, that is larger or has more lines than the import takes, or that is not a CSV file of
// UTF-8 text gives no rows, after one alert that says why; a file without entries gives none,
// silently. The list itself is not touched.
std::optional<fw::ListRows> DazadizuDed::ImportList(const QString& name, const QString& path,
                                                    const fw::Listbox& list) {
    const int columns = list.ColumnCount();
    const auto file = fw::GetFolderItem(path);
    if (!file) {
        fw::MsgBox(kNotRead + name);
        return std::nullopt;
    }
    // Refused before a byte is read: what a larger file would cost is not asked for at all.
    if (file->Length() > kMostImportBytes) {
        refuseImport(name, QStringLiteral("It is larger than ") + kMostImportBytesText +
                               QStringLiteral(", the most a CSV file to import may hold."));
        return std::nullopt;
    }
    const auto bytes = file->ReadAllBytesWithin(kMostImportBytes);
    if (!bytes.ok()) {
        fw::ShowIfFailed(bytes.under(kNotRead + name));
        return std::nullopt;
    }
    const CsvFile::ByteCheck check = CsvFile::CheckBytes(*bytes);
    if (check.fault) {
        refuseImport(name, faultReason(*check.fault));
        return std::nullopt;
    }
    if (check.lines > kMostImportLines) {
        refuseImport(name, QStringLiteral("It has more than ") + kMostImportLinesText +
                               QStringLiteral(" lines, the most a CSV file to import may have."));
        return std::nullopt;
    }
    // The rows are the file's values with a key and a length byte per cell instead of the commas
    // and line ends: taken at once, they need no room to grow in.
    fw::ListRows rows(columns);
    rows.Reserve(check.lines, bytes->size() + check.lines * (columns + 8));
    std::vector<QUtf8StringView> cells(static_cast<size_t>(columns));
    char key[16];
    const std::optional<CsvFile::Fault> fault =
        CsvFile::ReadEntries(*bytes, [&](std::span<const QUtf8StringView> fields) {
            const char* end = std::to_chars(key, key + sizeof key, rows.ListCount()).ptr;
            cells[0] = QUtf8StringView(key, end - key);
            for (size_t k = 1; k < cells.size(); ++k)
                cells[k] = k - 1 < fields.size() ? fields[k - 1] : QUtf8StringView();
            rows.AddRowUtf8(cells);
        });
    if (fault) {
        refuseImport(name, faultReason(*fault));
        return std::nullopt;
    }
    return rows;
}

// Replaces the sheet's table by the file's entries, keyed from 0 in file order, and the list's
// rows by the same entries, sorted: the list then shows the table without reading it back. The
// list takes its new rows inside the write, before the commit, so that once the store has
// changed nothing is left to fail; a write that fails gives the list its own rows back. A
// refused file, a failed write or too little memory (at any step) says so in one alert and
// changes nothing; a file that gives no entries changes nothing, silently. Either way no row is
// selected afterwards.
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
    const QString name = chosen->Name();
    const QString noMemory =
        notImported(name, QStringLiteral("There is not enough memory to import it."));
    try {
        std::optional<fw::ListRows> rows = ImportList(name, chosen->AbsolutePath(), list);
        if (rows && rows->ListCount() > 0) {
            bool swapped = false;
            const fw::Result written = replaceTable(
                SheetCatalogue::sheet(sheet), *rows,
                [&] {
                    list.SwapRows(*rows);
                    swapped = true;
                    SortSheetList(sheet);
                },
                noMemory);
            if (!written.ok() && swapped)
                list.SwapRows(*rows);
            fw::ShowIfFailed(written);
        }
    } catch (const std::bad_alloc&) {
        fw::MsgBox(noMemory);
    }
    list.SetListIndex(-1);
    ApplySelectionRule(sheet);
}
