/*
 * Implements the behaviour the entry dialogs share: applying a layout row's properties to the
 * control just made, binding each row's role to a handler, and the handlers themselves. Saving and
 * updating read the fields trimmed and write them through Store. SheetChanges is notified only
 * after the store reports success, so listeners never hear of a row that failed to store.
 */
#include "entry_dialogs/entry_dialog.h"

#include "app/globals.h"
#include "app/sheet_changes.h"
#include "app/store.h"
#include "app/web_address.h"
#include "entry_dialogs/quick_password.h"
#include "framework/desktop.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "resources/picture_items.h"

namespace entry_dialogs {
namespace {

// Returns the texts of fields 1..count in field order, trimmed; count is the layout's fieldCount,
// so there are 4 or 8 values.
QStringList trimmedFields(const DialogControls& dialog, int count) {
    QStringList texts;
    for (int k = 1; k <= count; ++k)
        texts << fw::Trim(dialog.field(k).Text());
    return texts;
}

} // namespace

void ApplyWindowLayout(fw::Window& window, const DialogLayout& layout) {
    window.ApplyProperties(
        {.title = layout.title, .width = layout.width, .height = layout.height, .frame = 8});
}

void ApplyControlLayout(const DialogControls& controls, fw::Control& control,
                        const ControlLayout& c) {
    // What the stored lists do not carry is set first: the text unit and the few text sizes, and
    // a copy well's picture.
    control.SetTextUnit(0);
    // Zero leaves the framework's text size as it is; in the layouts only headings (14), generate
    // buttons (11) and OK labels (10) set one.
    if (c.textSize != 0)
        control.SetTextSize(c.textSize);
    if (auto* well = dynamic_cast<fw::ImageWell*>(&control))
        well->SetImage(clipboard1());

    // Centre maps to 1, Right to 2 and anything else to 0; only labels use this value, because
    // text fields are forced to left alignment below.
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
    // The OK label is parented to the well, so the well must come earlier in the layout's order,
    // or well() throws NilObjectError.
    if (c.onCopyWell)
        control.SetParentControl(controls.well());
    control.SetVisible(c.visible);
}

// The window must also be a DialogControls; otherwise the dynamic_cast on a reference throws
// std::bad_cast.
fw::TextField& Field(fw::Window& dialog, int k) {
    return dynamic_cast<const DialogControls&>(dialog).field(k);
}

fw::Result SaveNewEntry(const DialogControls& dialog, const DialogLayout& layout) {
    const QStringList values = trimmedFields(dialog, layout.fieldCount);
    fw::ResultOr<qint64> key = Store::AddEntries(layout.sheet, {values});
    // A failed store result is passed back before any notification, so nothing hears of the row.
    if (!key.ok())
        return key;
    SheetChanges::Notify(SheetChanges::EntryAdded{layout.sheet, *key, values});
    return fw::Result::Done();
}

fw::Result UpdateEntry(const DialogControls& dialog, const DialogLayout& layout) {
    const QStringList values = trimmedFields(dialog, layout.fieldCount);
    // The row's key comes from Module1::sjs, so it must be set before Update is pressed.
    fw::ResultOr<bool> oneRowChanged = Store::UpdateEntry(layout.sheet, Module1::sjs, values);
    if (!oneRowChanged.ok())
        return oneRowChanged;
    SheetChanges::Notify(
        SheetChanges::EntryUpdated{layout.sheet, Module1::sjs, values, *oneRowChanged});
    return fw::Result::Done();
}

void GenerateQuickPassword(const DialogControls& dialog) {
    // This is always field 4, whichever sheet the dialog belongs to.
    dialog.field(4).SetText(MakeQuickPassword());
}

bool CopyWellPressed(const DialogControls& dialog, const DialogLayout& layout) {
    fw::Clipboard clipboard;
    const QString text = dialog.field(layout.copyField).Text();
    // The text is copied untrimmed; an empty field leaves both the clipboard and the OK label
    // alone.
    if (!text.isEmpty()) {
        clipboard.SetSecretText(text);
        dialog.label(layout.okLabel).SetVisible(true);
    }
    return false;
}

void GoToWebsite(const DialogControls& dialog) {
    OpenWebAddress(dialog.field(1).Text());
}

void BindControlRole(fw::Window& dialog, const DialogControls& controls, const DialogLayout& layout,
                     fw::Control& control, const ControlLayout& row) {
    // The layouts live as long as the program, so the handlers may keep a reference to theirs;
    // the window and its controls outlive every handler of theirs.
    fw::Window* d = &dialog;
    const DialogControls* cs = &controls;
    const DialogLayout* l = &layout;
    std::function<void()> action;
    switch (row.role) {
    case ControlRole::None:
        return;
    case ControlRole::SaveNewEntry:
        // On a failure the dialog stays open with what was typed.
        action = [d, cs, l] {
            // The dialog closes only when ShowIfFailed returns true, that is after a successful
            // save.
            if (fw::ShowIfFailed(SaveNewEntry(*cs, *l)))
                d->Close();
        };
        break;
    case ControlRole::UpdateEntry:
        // On a failure the dialog stays open with the user's edits.
        action = [d, cs, l] {
            if (fw::ShowIfFailed(UpdateEntry(*cs, *l)))
                d->Close();
        };
        break;
    case ControlRole::Close:
        action = [d] { d->Close(); };
        break;
    case ControlRole::GeneratePassword:
        action = [cs] { GenerateQuickPassword(*cs); };
        break;
    case ControlRole::GoToWebsite:
        action = [cs] { GoToWebsite(*cs); };
        break;
    case ControlRole::CopyWell:
        // A copy-well role on anything other than an image well binds nothing, and returning here
        // skips the button binding below.
        if (auto* well = dynamic_cast<fw::ImageWell*>(&control))
            well->MouseDown = [cs, l](int, int) { return CopyWellPressed(*cs, *l); };
        return;
    }
    // A button role on a control that is not a push button is dropped.
    if (auto* button = dynamic_cast<fw::PushButton*>(&control))
        button->Action = std::move(action);
}

} // namespace entry_dialogs
