#pragma once

// The stored layouts of the ten entry dialogs (five add, five edit), as data. Every dialog is
// built by one routine from its layout, and each control does what its row's role says; where
// the sheets really differ (the bank sheet's eight fields, the copy wells, the extra buttons) the
// tables say so. A sheet's field captions are one list, shown by both its add and edit dialogs.

#include <QString>
#include <vector>

namespace entry_dialogs {

enum class ControlKind { Label, TextField, PushButton, ImageWell };
enum class Alignment { Left, Centre, Right };

// What a control does when the user presses it; the role of a button also gives its caption.
enum class ControlRole {
    None,
    SaveNewEntry,     // "Save Data": stores the fields as a new entry and closes the dialog
    UpdateEntry,      // "Update": writes the fields back to the entry and closes the dialog
    Close,            // "Close": closes the dialog, storing nothing
    GeneratePassword, // "Generate a Password": fills the fourth field with a quick password
    GoToWebsite,      // "Go to Website": opens the address in the first field
    CopyWell,         // the copy well: copies the dialog's copy field and shows its "OK" label
};

// Whether a control of this role stores the dialog's fields (and so is its default button).
constexpr bool StoresFields(ControlRole role) {
    return role == ControlRole::SaveNewEntry || role == ControlRole::UpdateEntry;
}

// One control of a dialog, in creation order. Its kind and number make its name: the row of kind
// Label and number 7 is the control "Label7".
struct ControlLayout {
    ControlKind kind = ControlKind::Label;
    int number = 1;
    QString text;
    int left = 0, top = 0, width = 0, height = 0;
    int tabIndex = 0;
    bool bold = false;
    int textSize = 0; // 0: the framework's default size
    Alignment alignment = Alignment::Left;
    bool visible = true;
    bool onCopyWell = false; // inside the dialog's copy well, else on the window itself
    bool lockLeft = true;
    ControlRole role = ControlRole::None;
};

// A dialog's window and controls, plus what its copy well copies.
struct DialogLayout {
    int sheet = 0;
    bool edit = false; // false: add-entry dialog
    QString title;
    int width = 0, height = 0;
    int fieldCount = 0;
    std::vector<ControlLayout> controls;
    int copyField = 0; // the field the copy well copies (1-based), 0: no well
    int okLabel = 0;   // the number of the well's "OK" label
    // Add dialogs: the list columns the sheet's list is sorted by after a save, in turn.
    std::vector<int> sortsAfterSave;
};

// The name of the control of this kind and number: "TextField3".
QString ControlName(ControlKind kind, int number);

// The layout of sheet 0..4's add-entry or edit-entry dialog.
const DialogLayout& addDialogLayout(int sheet);
const DialogLayout& editDialogLayout(int sheet);

} // namespace entry_dialogs
