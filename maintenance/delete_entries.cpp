// Taking entries out of the store: one entry of a sheet (the toolbar's Delete, after its
// question) or every entry of a sheet (the Commands menu's "Delete Data - Whole Sheet", which asks
// its own question). The table changes first; the sheet's list follows the notice sent once the
// change is committed.
#include "maintenance/delete_entries.h"

#include "app/globals.h"
#include "app/sheet_catalogue.h"
#include "app/sheet_changes.h"
#include "app/store.h"
#include "framework/listbox.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"

namespace {

// What the deletion questions show of each sheet, in catalogue order. The sheet titles are
// fixed: the fifth sheet's question says "Other" whatever name the user gave it.
struct DeletionTexts {
    const char* sheetQuestionTitle;
    int entryQuestionColumn; // the list column that names the entry in the question
};

constexpr DeletionTexts kDeletionTexts[SheetCatalogue::SheetCount] = {
    {"Delete Web Logins Sheet", 1},
    {"Delete Email & FTP Accounts Sheet", 1},
    {"Delete Bank Accounts & PINs Sheet", 1},
    {"Delete Software Purchases Sheet", 3}, // the software's name
    {"Delete Other Sheet", 1},
};

} // namespace

bool maintenance::AskToDeleteEntry(int sheet, const fw::Listbox& list) {
    const int row = list.ListIndex();
    if (row == -1)
        return false;
    const QString eol = fw::EndOfLine();
    const QString named = list.Cell(row, kDeletionTexts[sheet].entryQuestionColumn);
    return fw::AskYesNo(QStringLiteral("Delete this Record") + eol + eol + named + eol +
                        QStringLiteral("Are You Sure?"));
}

fw::Result maintenance::DeleteEntry(int sheet, qint64 key) {
    fw::Result deleted = Store::DeleteEntry(sheet, key);
    if (deleted.ok())
        SheetChanges::Notify(SheetChanges::EntryDeleted{sheet, key});
    return deleted;
}

fw::Result maintenance::DeleteWholeSheet(int sheet) {
    const QString eol = fw::EndOfLine();
    if (!fw::AskYesNo(QString::fromUtf8(kDeletionTexts[sheet].sheetQuestionTitle) + eol +
                      QStringLiteral("This will delete all the data in that sheet!") + eol + eol +
                      QStringLiteral("Are You Sure?")))
        return fw::Result::Done();
    fw::Result deleted = Store::DeleteSheet(sheet);
    if (deleted.ok())
        SheetChanges::Notify(SheetChanges::SheetEmptied{sheet});
    return deleted;
}
