#pragma once

// The stored layouts of the ten entry dialogs (five add, five edit), as data. Every dialog is
// built by one routine from its layout; where the sheets really differ (the bank sheet's eight
// fields, the copy wells, the extra buttons) the tables below say so.

#include <QString>
#include <vector>

namespace entry_dialogs {

enum class ControlKind { Label, TextField, PushButton, ImageWell };
enum class Alignment { Left, Centre, Right };

// One control of a dialog, in creation order.
struct ControlLayout {
    ControlKind kind = ControlKind::Label;
    QString name;
    QString text;
    int left = 0, top = 0, width = 0, height = 0;
    int tabIndex = 0;
    bool bold = false;
    int textSize = 0; // 0: the framework's default size
    Alignment alignment = Alignment::Left;
    bool visible = true;
    QString parent; // empty: the window itself
    bool lockLeft = true;
};

// A dialog's window and controls, plus the roles of its extra controls.
struct DialogLayout {
    int sheet = 0;
    bool edit = false; // false: add-entry dialog
    QString title;
    int width = 0, height = 0;
    int fieldCount = 0;
    std::vector<ControlLayout> controls;
    QString generateButton; // "Generate a Password", or empty
    QString goButton;       // "Go to Website", or empty
    int copyField = 0;      // the field the copy well copies (1-based), 0: no well
    QString okLabel;        // the well's "OK" label
    // Add dialogs: the list columns the sheet's list is sorted by after a save, in turn.
    std::vector<int> sortsAfterSave;
};

// The layout of sheet 0..4's add-entry or edit-entry dialog.
const DialogLayout& addDialogLayout(int sheet);
const DialogLayout& editDialogLayout(int sheet);

} // namespace entry_dialogs
