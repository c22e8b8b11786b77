#pragma once

// What the ten entry dialogs (w_insert_tab0..4, w_edit_tab0..4) share: each is built from its
// layout (entry_dialog_layouts.h) by EntryDialog<T>, and each behaviour — saving a new entry,
// updating one, the quick password, the copy well, opening the web address — is written once
// below and bound to a control by the role its layout row gives it.

#include "entry_dialogs/entry_dialog_layouts.h"
#include "framework/controls.h"
#include "framework/result.h"
#include "framework/window.h"

#include <map>
#include <utility>

namespace entry_dialogs {

// The controls a dialog made from its layout, kept by kind and number as each is made: TextField3
// is field(3), Label7 is label(7), ImageWell1 is well(). The accessors return them and the roles'
// handlers use them, so no code looks a dialog's control up by its name. A control the layout
// did not make is the NilObjectError.
class DialogControls {
public:
    fw::TextField& field(int k) const { return made<fw::TextField>(ControlKind::TextField, k); }
    fw::Label& label(int k) const { return made<fw::Label>(ControlKind::Label, k); }
    fw::PushButton& button(int k) const { return made<fw::PushButton>(ControlKind::PushButton, k); }
    fw::ImageWell& well() const { return made<fw::ImageWell>(ControlKind::ImageWell, 1); }

protected:
    DialogControls() = default;
    ~DialogControls() = default;
    DialogControls(const DialogControls&) = delete;
    DialogControls& operator=(const DialogControls&) = delete;

    // Keeps `control`, just made from `row` (and so of the row's kind).
    void keep(fw::Control& control, const ControlLayout& row) {
        m_made[{row.kind, row.number}] = &control;
    }

private:
    template <class K> K& made(ControlKind kind, int number) const {
        const auto it = m_made.find({kind, number});
        if (it == m_made.end())
            throw fw::NilObjectError(QStringLiteral("the dialog has no ") +
                                     ControlName(kind, number));
        return static_cast<K&>(*it->second);
    }

    std::map<std::pair<ControlKind, int>, fw::Control*> m_made;
};

// Builds a window's properties from its layout (the frame-8 dialog: titled, fixed size, close
// box, in front of and blocking the window it was opened over).
void ApplyWindowLayout(fw::Window& window, const DialogLayout& layout);

// Applies a control's stored properties after it has been made and its code-set sizes given;
// `controls` holds the dialog's controls made before it.
void ApplyControlLayout(const DialogControls& controls, fw::Control& control,
                        const ControlLayout& c);

// Binds a control of the dialog to what its row's role does: a button's press, a copy well's
// mouse-down. A control without a role does nothing.
void BindControlRole(fw::Window& dialog, const DialogControls& controls, const DialogLayout& layout,
                     fw::Control& control, const ControlLayout& row);

// Field k (1-based) of an entry dialog.
fw::TextField& Field(fw::Window& dialog, int k);

// "Save Data": inserts the fields, trimmed, as one new row of the sheet's table and notifies
// SheetChanges::EntryAdded (the open main window appends the row to the sheet's list and sorts
// it). A failed result says why; then nothing changed (the button's handler shows it, and the
// dialog stays open with what was typed).
fw::Result SaveNewEntry(const DialogControls& dialog, const DialogLayout& layout);

// "Update": writes the fields, trimmed, into the row whose key is Module1::sjs and notifies
// SheetChanges::EntryUpdated (the open main window's list then shows the sheet as a reload would,
// with no row selected and so the toolbar's entry commands off). A failed result says why; then
// nothing changed.
fw::Result UpdateEntry(const DialogControls& dialog, const DialogLayout& layout);

// "Generate a Password": replaces the text of the dialog's TextField4 with a quick password.
void GenerateQuickPassword(const DialogControls& dialog);

// The copy well: puts the text of the well's field on the clipboard and shows the well's "OK"
// label; an empty field copies nothing. Always returns false (the press is not claimed).
bool CopyWellPressed(const DialogControls& dialog, const DialogLayout& layout);

// "Go to Website": opens the address in TextField1 by the web-address rule (app/web_address.h).
void GoToWebsite(const DialogControls& dialog);

// The base of every entry dialog class T: its accessor (WindowOf<T>), its construction from the
// layout, the controls it made (DialogControls) and the accessors of the controls every dialog
// has. What each control does comes from its layout row's role, so a dialog class adds only the
// accessors of its own controls.
template <class T> class EntryDialog : public fw::WindowOf<T>, public DialogControls {
public:
    fw::Label& Label1() { return label(1); }
    fw::TextField& TextField1() { return field(1); }
    fw::TextField& TextField2() { return field(2); }
    fw::TextField& TextField3() { return field(3); }
    fw::TextField& TextField4() { return field(4); }
    fw::Label& Label2() { return label(2); }
    fw::Label& Label3() { return label(3); }
    fw::Label& Label4() { return label(4); }
    fw::Label& Label5() { return label(5); }
    fw::PushButton& PushButton1() { return button(1); }
    fw::PushButton& PushButton2() { return button(2); }

    const DialogLayout& layout() const { return m_layout; }

protected:
    explicit EntryDialog(const DialogLayout& layout) : m_layout(layout) {}

    void Layout() override { ApplyWindowLayout(*this, m_layout); }

    void CreateControls() override { _CreateControls0(); }

    // The controls, one at a time in the layout's order: made and kept, given the sizes set in
    // code, given their stored properties, then bound to what their roles do.
    void _CreateControls0() {
        for (const ControlLayout& c : m_layout.controls) {
            fw::Control& control = addControl(c);
            keep(control, c);
            ApplyControlLayout(*this, control, c);
            BindControlRole(*this, *this, m_layout, control, c);
        }
    }

    // The button that stores the fields ("Save Data" or "Update") is the default button while the
    // dialog is open.
    void Event_Open() override {
        for (const ControlLayout& c : m_layout.controls)
            if (StoresFields(c.role))
                button(c.number).SetDefault(true);
    }

private:
    fw::Control& addControl(const ControlLayout& c) {
        switch (c.kind) {
        case ControlKind::TextField:
            return add<fw::TextField>(c);
        case ControlKind::PushButton:
            return add<fw::PushButton>(c);
        case ControlKind::ImageWell:
            return add<fw::ImageWell>(c);
        case ControlKind::Label:
            break;
        }
        return add<fw::Label>(c);
    }
    template <class K> K& add(const ControlLayout& c) {
        return this->template Add<K>(ControlName(c.kind, c.number), c.left, c.top, c.width,
                                     c.height);
    }

    const DialogLayout& m_layout;
};

// The bank sheet's dialogs have four more fields and captions than the others; both the add and
// the edit dialog reach them by the same names.
template <class T> class BankEntryDialog : public EntryDialog<T> {
public:
    fw::TextField& TextField5() { return this->field(5); }
    fw::TextField& TextField6() { return this->field(6); }
    fw::TextField& TextField7() { return this->field(7); }
    fw::TextField& TextField8() { return this->field(8); }
    fw::Label& Label6() { return this->label(6); }
    fw::Label& Label7() { return this->label(7); }
    fw::Label& Label8() { return this->label(8); }
    fw::Label& Label9() { return this->label(9); }

protected:
    explicit BankEntryDialog(const DialogLayout& layout) : EntryDialog<T>(layout) {}
};

// The dialog of sheet 0..4 among one dialog class per sheet, Sheets in sheet order: through its
// class's accessor (the open one, or a new one blocking `opener`), or whether it is open. Any
// other sheet number means the fifth.
template <class... Sheets> struct SheetDialogs {
    static_assert(sizeof...(Sheets) == 5);
    static fw::Window& of(int sheet, fw::Window* opener) {
        static constexpr fw::Window& (*accessors[])(fw::Window*) = {
            [](fw::Window* by) -> fw::Window& { return Sheets::instanceOver(by); }...};
        return accessors[index(sheet)](opener);
    }
    static bool isOpen(int sheet) {
        static constexpr bool (*checks[])() = {&Sheets::isOpen...};
        return checks[index(sheet)]();
    }

private:
    static std::size_t index(int sheet) {
        return sheet >= 0 && sheet < 4 ? static_cast<std::size_t>(sheet) : 4;
    }
};

} // namespace entry_dialogs
