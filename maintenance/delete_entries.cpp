// Taking entries out of the store: the selected entry of the current sheet (the toolbar's
// Delete, after its question) or every entry of the current sheet (the Commands menu's
// "Delete Data - Whole Sheet", which asks its own question). The table changes first; the list
// follows only once the change is committed.
#include "app/module1.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "main_window/dazadizuded.h"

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

bool isSheet(int sheet) {
    return sheet >= 0 && sheet < SheetCatalogue::SheetCount;
}

bool askYesNo(const QString& question) {
    return fw::MsgBox(question, fw::MsgBoxYesNoQuestion, QString()) == fw::MsgBoxYes;
}

} // namespace

void DazadizuDed::DeleteEntryCommand() {
    const int sheet = CurrentSheet();
    if (!isSheet(sheet))
        return;
    fw::Listbox& list = SheetList(sheet);
    const int row = list.ListIndex();
    if (row == -1)
        return;
    const QString eol = fw::EndOfLine();
    const QString named = list.Cell(row, kDeletionTexts[sheet].entryQuestionColumn);
    if (askYesNo(QStringLiteral("Delete this Record") + eol + eol + named + eol +
                 QStringLiteral("Are You Sure?")))
        DeleteRecord();
}

// The key goes into the statement as a number this routine wrote itself, never as the cell's
// text: a key cell that is not a whole number deletes nothing.
void DazadizuDed::DeleteRecord() {
    const int sheet = CurrentSheet();
    if (!isSheet(sheet))
        return;
    fw::Listbox& list = SheetList(sheet);
    const int row = list.ListIndex();
    if (row == -1)
        return;
    const std::optional<qint64> key = RowKey(list, row);
    if (!key)
        return;
    const SheetCatalogue::Sheet& catalogued = SheetCatalogue::sheet(sheet);
    if (!fw::ShowIfFailed(Store::Write(QStringLiteral("DELETE FROM ") + catalogued.table +
                                       QStringLiteral(" WHERE ") + catalogued.keyColumn +
                                       QStringLiteral(" = ") + QString::number(*key))))
        return;
    list.RemoveRow(row);
    ApplySelectionRule(sheet);
}

void DazadizuDed::DeleteWholeSheet() {
    const int sheet = CurrentSheet();
    if (!isSheet(sheet))
        return;
    const QString eol = fw::EndOfLine();
    if (!askYesNo(QString::fromUtf8(kDeletionTexts[sheet].sheetQuestionTitle) + eol +
                  QStringLiteral("This will delete all the data in that sheet!") + eol + eol +
                  QStringLiteral("Are You Sure?")))
        return;
    if (!fw::ShowIfFailed(
            Store::Write(QStringLiteral("DELETE FROM ") + SheetCatalogue::sheet(sheet).table)))
        return;
    SheetList(sheet).DeleteAllRows();
    ApplySelectionRule(sheet);
}

bool DazadizuDed::_CommandsDeleteSheet_Action() {
    DeleteWholeSheet();
    return false;
}
