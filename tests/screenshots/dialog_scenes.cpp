// The add-entry dialogs as New opens them, and the edit-entry dialogs filled with an entry.
#include "entry_dialogs/add/add_entry_dialog.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"
#include "framework/folderitem.h"
#include "support/screenshots.h"

#include <QStringList>
#include <QWidget>

namespace {

// Every scene calls this first, so the dialogs load their pictures and texts from the built
// program's bundle rather than from wherever the test runner lives.
void useBuiltBundle() {
    fw::SetExecutableFilePath(QStringLiteral(ZELVORIN_EXECUTABLE));
}

// A typical entry of each sheet.
QStringList entryOf(int sheet) {
    switch (sheet) {
    case 0:
        return {"www.example-bank.com", "Online banking", "j.smith", "t7Kq9wZ2mP4xL8c"};
    case 1:
        return {"imap.mailhost.example", "j.smith@mailhost.example", "j.smith", "Winter-2026!"};
    case 2:
        return {"Example Bank", "12-34-56", "87654321", "Visa Debit",
                "01/24",        "01/28",    "123",      "4321"};
    case 3:
        return {"ABCD-EFGH-IJKL-MNOP", "J. Smith", "PhotoStudio Pro 12", "www.photostudio.example"};
    default:
        return {"Gym locker", "Blue door", "Row 3", "2468"};
    }
}

// The dialog stays as New opens it, with no field filled, and is saved as add_dialog_sheetN.png.
void addScene(int sheet, const QString& outDir) {
    useBuiltBundle();
    fw::Window& dialog = entry_dialogs::AddEntryDialogOf(sheet);
    zt::savePng(dialog.widget(), outDir, QStringLiteral("add_dialog_sheet%1").arg(sheet));
}

void editScene(int sheet, const QString& outDir) {
    useBuiltBundle();
    fw::Window& dialog = entry_dialogs::EditEntryDialogOf(sheet);
    const QStringList entry = entryOf(sheet);
    // Fields are numbered from 1, so field k gets entry[k - 1]. For sheet 2 this fills Field 1 to
    // Field 8, and the size of the list decides how many fields are filled.
    for (int k = 1; k <= entry.size(); ++k)
        entry_dialogs::Field(dialog, k).SetText(entry[k - 1]);
    zt::savePng(dialog.widget(), outDir, QStringLiteral("edit_dialog_sheet%1").arg(sheet));
}

} // namespace

// Each scene receives outDir, the folder main passes to every scene, and writes one PNG named
// after the scene.
ZELVORIN_SCREENSHOT(add_dialog_sheet0) {
    addScene(0, outDir);
}
ZELVORIN_SCREENSHOT(add_dialog_sheet1) {
    addScene(1, outDir);
}
ZELVORIN_SCREENSHOT(add_dialog_sheet2) {
    addScene(2, outDir);
}
ZELVORIN_SCREENSHOT(add_dialog_sheet3) {
    addScene(3, outDir);
}
ZELVORIN_SCREENSHOT(add_dialog_sheet4) {
    addScene(4, outDir);
}
ZELVORIN_SCREENSHOT(edit_dialog_sheet0) {
    editScene(0, outDir);
}
ZELVORIN_SCREENSHOT(edit_dialog_sheet1) {
    editScene(1, outDir);
}
ZELVORIN_SCREENSHOT(edit_dialog_sheet2) {
    editScene(2, outDir);
}
ZELVORIN_SCREENSHOT(edit_dialog_sheet3) {
    editScene(3, outDir);
}
ZELVORIN_SCREENSHOT(edit_dialog_sheet4) {
    editScene(4, outDir);
}

// After a press on the copy well: the password is on the clipboard and "OK" shows on the well.
ZELVORIN_SCREENSHOT(edit_dialog_sheet0_copied) {
    // This first saves the filled dialog as edit_dialog_sheet0.png again, overwriting the plain
    // edit scene's file, and only then presses the well.
    editScene(0, outDir);
    w_edit_tab0& dialog = w_edit_tab0::instance();
    // The point (5, 5) is measured from the well's own corner, so it lands inside it.
    dialog.ImageWell1().MouseDown(5, 5);
    zt::savePng(dialog.widget(), outDir, QStringLiteral("edit_dialog_sheet0_copied"));
}
