// CSV exchange of one sheet: the export of a sheet's list to a file, the reading of a file into
// rows for a sheet's list, and the import that replaces a sheet's table by the lines of a file.
// The work is written once, driven by the sheet catalogue; the main window's five named exporters
// and importers only pick their sheet.
#include "maintenance/csv_exchange.h"

#include "app/sheet_catalogue.h"
#include "app/sheet_changes.h"
#include "app/store.h"
#include "framework/database.h"
#include "framework/filedialog.h"
#include "framework/folderitem.h"
#include "framework/listbox.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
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

bool askYesNo(const QString& question) {
    return fw::MsgBox(question, fw::MsgBoxYesNoQuestion, QString()) == fw::MsgBoxYes;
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

bool maintenance::AskToExportCSV(int sheet) {
    const QString eol = fw::EndOfLine();
    return askYesNo(QStringLiteral("This will create a CSV file") + eol +
                    SheetCatalogue::sheet(sheet).csvExportPhrase + eol + eol +
                    QStringLiteral("Is that what you want to do?"));
}

// The toolbar's question adds advice to back up first; the menu's puts an empty line before its
// last sentence instead.
bool maintenance::AskToImportCSV(int sheet, bool withBackupAdvice) {
    const QString eol = fw::EndOfLine();
    const QString phrase = SheetCatalogue::sheet(sheet).csvImportPhrase;
    const QString question =
        withBackupAdvice
            ? QStringLiteral("This will import a CSV file") + eol + phrase + eol +
                  QStringLiteral("Is that what you want to do?") + eol + eol +
                  QStringLiteral("If you are unsure select 'NO' and create a backup first")
            : QStringLiteral("This will import a CSV file") + eol + phrase + eol + eol +
                  QStringLiteral("Is that what you want to do?");
    return askYesNo(question);
}

// --- export --------------------------------------------------------------------------------------

// Writes the texts the sheet's list shows, in the order it shows them; the store is not read.
void maintenance::ExportSheetCSV(int sheet, const fw::Listbox& list) {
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
    fw::ShowIfFailed(writeListAsCsv(list, *target).under(kNotCreated));
}

// --- import --------------------------------------------------------------------------------------

std::optional<fw::ListRows> maintenance::ImportList(const QString& name, const QString& path,
                                                    int columns) {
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

std::optional<fw::FolderItem> maintenance::ChooseCSVToImport() {
    fw::OpenDialog dialog;
    dialog.SetInitialDirectory(fw::SpecialFolder::Desktop());
    dialog.SetTitle(QStringLiteral("Select a CSV text file"));
    dialog.SetFilter(
        fw::FileType(QStringLiteral("text/csv"), QStringLiteral("CSV"), QStringLiteral("csv;CSV")));
    return dialog.ShowModal();
}

// The sheet's list takes its new rows inside the write, before the commit, so that once the store
// has changed nothing is left to fail; a write that fails gives the list its own rows back.
void maintenance::ImportCSVFile(int sheet, const fw::FolderItem& chosen, int columns) {
    const QString name = chosen.Name();
    const QString noMemory =
        notImported(name, QStringLiteral("There is not enough memory to import it."));
    try {
        std::optional<fw::ListRows> rows = ImportList(name, chosen.AbsolutePath(), columns);
        if (rows && rows->ListCount() > 0) {
            bool taken = false;
            const fw::Result written = replaceTable(
                SheetCatalogue::sheet(sheet), *rows,
                [&] {
                    SheetChanges::Notify(SheetChanges::SheetReplaced{sheet, *rows});
                    taken = true;
                },
                noMemory);
            if (!written.ok() && taken)
                SheetChanges::Notify(SheetChanges::SheetReplacementFailed{sheet, *rows});
            fw::ShowIfFailed(written);
        }
    } catch (const std::bad_alloc&) {
        fw::MsgBox(noMemory);
    }
}
