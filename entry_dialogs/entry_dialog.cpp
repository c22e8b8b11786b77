#include "entry_dialogs/entry_dialog.h"

#include "app/module1.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "entry_dialogs/quick_password.h"
#include "framework/desktop.h"
#include "framework/listbox.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "main_window/dazadizuded.h"
#include "main_window/web_address.h"
#include "resources/picture_items.h"

namespace entry_dialogs {
namespace {

// "INSERT INTO web (web_name, web_more, web_user, web_pass) VALUES(?, ?, ?, ?)".
QString insertStatement(const SheetCatalogue::Sheet& sheet) {
    QStringList marks;
    for (qsizetype i = 0; i < sheet.dataColumns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
        .arg(sheet.table, sheet.dataColumns.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

// "UPDATE web SET web_name = ?, web_more = ?, web_user = ?, web_pass = ? WHERE c1 = 17": the key
// is a number, so it is written into the statement as its digits.
QString updateStatement(const SheetCatalogue::Sheet& sheet, qint64 key) {
    QStringList sets;
    for (const QString& column : sheet.dataColumns)
        sets << column + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ")
               .arg(sheet.table, sets.join(QStringLiteral(", ")), sheet.keyColumn) +
           fw::Str(key);
}

QStringList trimmedFields(fw::Window& dialog, int count) {
    QStringList texts;
    for (int k = 1; k <= count; ++k)
        texts << fw::Trim(Field(dialog, k).Text());
    return texts;
}

// Sorting by each column in turn, done as one sort.
void sortList(fw::Listbox& list, const std::vector<int>& columns) {
    list.SetColumnSortDirection(0, -1);
    list.SortByColumns(columns);
}

} // namespace

void ApplyWindowLayout(fw::Window& window, const DialogLayout& layout) {
    window.ApplyProperties(
        {.title = layout.title, .width = layout.width, .height = layout.height, .frame = 8});
}

void ApplyControlLayout(fw::Window& window, fw::Control& control, const ControlLayout& c) {
    // What the stored lists do not carry is set first: the text unit and the few text sizes, and
    // a copy well's picture.
    control.SetTextUnit(0);
    if (c.textSize != 0)
        control.SetTextSize(c.textSize);
    if (auto* well = dynamic_cast<fw::ImageWell*>(&control))
        well->SetImage(clipboard1());

    const int alignment = c.alignment == Alignment::Centre  ? 1
                          : c.alignment == Alignment::Right ? 2
                                                            : 0;
    if (auto* label = dynamic_cast<fw::Label*>(&control)) {
        label->SetText(c.text);
        label->SetAlignment(alignment);
    } else if (auto* field = dynamic_cast<fw::TextField*>(&control)) {
        field->SetText(c.text);
        field->SetAlignment(0);
        field->SetPassword(false);
    } else if (auto* button = dynamic_cast<fw::PushButton*>(&control)) {
        button->SetCaption(c.text);
    }
    control.SetBold(c.bold);
    control.SetLockLeft(c.lockLeft);
    control.SetLockTop(true);
    control.SetTabIndex(c.tabIndex);
    if (!c.parent.isEmpty())
        if (fw::Control* parent = window.FindControl(c.parent))
            control.SetParentControl(*parent);
    control.SetVisible(c.visible);
}

fw::TextField& Field(fw::Window& dialog, int k) {
    return dialog.Get<fw::TextField>(QStringLiteral("TextField%1").arg(k));
}

bool SaveNewEntry(fw::Window& dialog, const DialogLayout& layout) {
    const SheetCatalogue::Sheet& sheet = SheetCatalogue::sheet(layout.sheet);
    const QStringList values = trimmedFields(dialog, layout.fieldCount);
    qint64 key = 0;
    if (!ShowIfFailed(Store::Write(insertStatement(sheet), values,
                                   [&key](fw::Database& db) { key = db.LastRowID(); })))
        return false;

    // The new row shows what was stored, under the key the store gave it.
    fw::Listbox& list = DazadizuDed::instance().SheetList(layout.sheet);
    list.AddRow(QStringList{fw::Format(static_cast<double>(key), QStringLiteral("#"))} << values);
    sortList(list, layout.sortsAfterSave);
    return true;
}

bool UpdateEntry(fw::Window& dialog, const DialogLayout& layout) {
    const SheetCatalogue::Sheet& sheet = SheetCatalogue::sheet(layout.sheet);
    const QStringList values = trimmedFields(dialog, layout.fieldCount);
    qint64 changed = 0;
    if (!ShowIfFailed(
            Store::Write(updateStatement(sheet, Module1::sjs), values,
                         [&changed](fw::Database& db) { changed = db.ChangedRowCount(); })))
        return false;
    DazadizuDed::instance().ShowUpdatedRow(layout.sheet, Module1::sjs, values, changed == 1);
    return true;
}

void GenerateQuickPassword(fw::Window& dialog) {
    Field(dialog, 4).SetText(MakeQuickPassword());
}

bool CopyWellPressed(fw::Window& dialog, const DialogLayout& layout) {
    fw::Clipboard clipboard;
    const QString text = Field(dialog, layout.copyField).Text();
    if (!text.isEmpty()) {
        clipboard.SetSecretText(text);
        dialog.Get<fw::Label>(layout.okLabel).SetVisible(true);
    }
    return false;
}

void GoToWebsite(fw::Window& dialog) {
    OpenWebAddress(Field(dialog, 1).Text());
}

void BindControlRole(fw::Window& dialog, const DialogLayout& layout, fw::Control& control,
                     const ControlLayout& row) {
    // The layouts live as long as the program, so the handlers may keep a reference to theirs.
    fw::Window* d = &dialog;
    const DialogLayout* l = &layout;
    std::function<void()> action;
    switch (row.role) {
    case ControlRole::None:
        return;
    case ControlRole::SaveNewEntry:
        // On a failure the dialog stays open with what was typed.
        action = [d, l] {
            if (SaveNewEntry(*d, *l))
                d->Close();
        };
        break;
    case ControlRole::UpdateEntry:
        // On a failure the dialog stays open with the user's edits.
        action = [d, l] {
            if (UpdateEntry(*d, *l))
                d->Close();
        };
        break;
    case ControlRole::Close:
        action = [d] { d->Close(); };
        break;
    case ControlRole::GeneratePassword:
        action = [d] { GenerateQuickPassword(*d); };
        break;
    case ControlRole::GoToWebsite:
        action = [d] { GoToWebsite(*d); };
        break;
    case ControlRole::CopyWell:
        if (auto* well = dynamic_cast<fw::ImageWell*>(&control))
            well->MouseDown = [d, l](int, int) { return CopyWellPressed(*d, *l); };
        return;
    }
    if (auto* button = dynamic_cast<fw::PushButton*>(&control))
        button->Action = std::move(action);
}

} // namespace entry_dialogs
