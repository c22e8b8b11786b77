// CSV exchange of one sheet: the export of a sheet's list to a file, the reading of a file into
// rows for a sheet's list, and the import that replaces a sheet's table by the lines of a file.
// The work is written once, driven by the sheet catalogue; the main window's five named exporters
// and importers only pick their sheet.
#include "maintenance/csv_exchange.h"

#include "app/own_files.h"
#include "app/sheet_catalogue.h"
#include "app/sheet_changes.h"
#include "app/store.h"
#include "framework/filedialog.h"
#include "framework/folderitem.h"
#include "framework/listbox.h"
#include "framework/msgbox.h"
#include "framework/path_end.h"
#include "framework/textfunctions.h"
#include "maintenance/csv_file.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>
#include <vector>

namespace {

const QString kNotCreated = QStringLiteral("The file could not be created!");
const QString kNotRead = QStringLiteral("Error Reading input file: ");

// The largest file the import reads, and the most lines it takes. The sheet's list keeps every
// entry in memory, some 90 bytes besides its values, and the import holds the file too while it
// makes the entries: 256 MiB is some three million entries of ordinary length, and four million
// lines keep a file of very short ones from costing many times its size. Both are far more than
// anyone keeps passwords for; at both, an import into an empty sheet peaks at some 900 MB (a
// file of a few dozen lines of the largest values costs most).
constexpr qint64 kMostImportBytes = qint64(256) << 20;
const QString kMostImportBytesText = QStringLiteral("256 MiB");
constexpr qsizetype kMostImportLines = 4'000'000;
const QString kMostImportLinesText = QStringLiteral("4,000,000");

// The alert of an import that changed nothing: its first line names the file, `reason` follows.
QString notImported(const QString& name, const QString& reason) {
    return QStringLiteral("The CSV file \"") + name +
           QStringLiteral("\" was not imported - nothing was changed.") + fw::EndOfLine() + reason;
}

fw::Result refuseImport(const QString& name, const QString& reason) {
    return fw::Result::Failed(notImported(name, reason));
}

QString faultReason(const CsvFile::Fault& fault) {
    return QStringLiteral("Line ") + fw::Str(fault.line) + QLatin1Char(' ') + fault.reason;
}

// The lines replace the chosen file only when every one was written: a failed export leaves the
// file that was there as it was, and an export cut short (even by a kill) leaves no partial file
// under any name.
fw::Result writeListAsCsv(const fw::Listbox& list, const fw::PathEnd& target) {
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

} // namespace

// --- the questions -------------------------------------------------------------------------------

bool maintenance::AskToExportCSV(int sheet) {
    const QString eol = fw::EndOfLine();
    return fw::AskYesNo(QStringLiteral("This will create a CSV file") + eol +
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
    return fw::AskYesNo(question);
}

// --- export --------------------------------------------------------------------------------------

// Writes the texts the sheet's list shows, in the order it shows them; the store is not read.
fw::Result maintenance::ExportSheetCSV(int sheet, const fw::Listbox& list) {
    const auto target =
        fw::GetSaveFolderItem(fw::FileType(QStringLiteral("text/plain"), QString(), QString()),
                              SheetCatalogue::sheet(sheet).csvDefaultName);
    if (!target)
        return fw::Result::Done();
    // Where the chosen path leads is followed once, and that one end is both judged and written:
    // a check that followed the links one way and a write that followed them another would
    // replace a file nobody looked at.
    const fw::ResultOr<fw::PathEnd> end = fw::PathEnd::Follow(*target);
    if (!end.ok())
        return end.under(kNotCreated);
    // Written over the store, the export would leave one sheet in the clear where every sheet
    // was kept; over another file the program keeps, or among them, it would put the sheet's
    // secrets where the program writes or reads its own (over the lock file, a second Zelvorin
    // could start; beside the store, as its journal, it would be played into it). None of them,
    // by whatever path, is an export's file.
    if (const std::optional<QString> own = OwnFiles::Claim(*end))
        return fw::Result::Failed(*own).under(kNotCreated);
    return writeListAsCsv(list, *end).under(kNotCreated);
}

// --- import --------------------------------------------------------------------------------------

fw::ResultOr<fw::ListRows> maintenance::ImportList(const QString& name, const QString& path,
                                                   int columns) {
    // Any absolute path is looked at, also one whose folder is not there: the read says why.
    if (!path.startsWith(u'/'))
        return fw::Result::Failed(kNotRead + name);
    const fw::FolderItem file(path);
    // Refused before a byte is read: what a larger file would cost is not asked for at all.
    if (file.Length() > kMostImportBytes)
        return refuseImport(name, QStringLiteral("It is larger than ") + kMostImportBytesText +
                                      QStringLiteral(", the most a CSV file to import may hold."));
    const auto bytes = file.ReadAllBytesWithin(kMostImportBytes);
    if (!bytes.ok())
        return bytes.under(kNotRead + name);
    const CsvFile::ByteCheck check = CsvFile::CheckBytes(*bytes);
    if (check.fault)
        return refuseImport(name, faultReason(*check.fault));
    if (check.lines > kMostImportLines)
        return refuseImport(name,
                            QStringLiteral("It has more than ") + kMostImportLinesText +
                                QStringLiteral(" lines, the most a CSV file to import may have."));
    // The rows are the file's values with a key and a length byte per cell instead of the commas
    // and line ends: taken at once, they need no room to grow in. A line gives no more values
    // than the sheet has columns, however many fields it holds.
    fw::ListRows rows(columns);
    const qsizetype mostValues = columns - 1;
    rows.Reserve(check.lines,
                 std::min(bytes->size(), check.lines * mostValues * CsvFile::MostValueBytes) +
                     check.lines * (columns + 8));
    std::vector<QUtf8StringView> cells(static_cast<size_t>(columns));
    char key[16];
    const std::optional<CsvFile::Fault> fault =
        CsvFile::ReadEntries(*bytes, mostValues, [&](std::span<const QUtf8StringView> fields) {
            const char* end = std::to_chars(key, key + sizeof key, rows.ListCount()).ptr;
            cells[0] = QUtf8StringView(key, end - key);
            for (size_t k = 1; k < cells.size(); ++k)
                cells[k] = k - 1 < fields.size() ? fields[k - 1] : QUtf8StringView();
            rows.AddRowUtf8(cells);
        });
    if (fault)
        return refuseImport(name, faultReason(*fault));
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
fw::Result maintenance::ImportCSVFile(int sheet, const fw::FolderItem& chosen, int columns) {
    const QString name = chosen.Name();
    const QString noMemoryReason = QStringLiteral("There is not enough memory to import it.");
    const QString noMemory = notImported(name, noMemoryReason);
    try {
        fw::ResultOr<fw::ListRows> rows = ImportList(name, chosen.AbsolutePath(), columns);
        if (!rows.ok() || rows->ListCount() == 0)
            return rows;
        bool taken = false;
        fw::Result written = Store::ReplaceSheet(
            sheet, *rows,
            [&] {
                SheetChanges::Notify(SheetChanges::SheetReplaced{sheet, *rows});
                taken = true;
            },
            noMemoryReason);
        if (!written.ok() && taken)
            SheetChanges::Notify(SheetChanges::SheetReplacementFailed{sheet, *rows});
        // A write the engine refused (a full disk, a statement refused) was rolled back whole, so
        // it says what every refused import says. A store that could not be opened tried nothing
        // and says so in its own words.
        if (!written.ok() && written.attempted())
            return refuseImport(name, written.message());
        return written;
    } catch (const std::bad_alloc&) {
        return fw::Result::Failed(noMemory);
    }
}
