#pragma once

// Drives the program's windows the way a user does. Presses reach toolbar items, push buttons
// and list rows through their widgets, so every check between the mouse and the handler runs;
// a press the user could not make (a disabled or hidden control, a window blocked by a dialog)
// fails the test instead of quietly doing nothing. Every press lets the events it caused run.

#include "support/store_rows.h"

#include <QString>
#include <QStringList>
#include <qnamespace.h>

namespace fw {
class Control;
class Listbox;
class PushButton;
class TextField;
class Toolbar;
} // namespace fw

namespace zt {

// Clicks the toolbar item called `name`; it must be an enabled command on an unblocked window.
void ClickToolItem(fw::Toolbar& bar, const QString& name);
// Clicks an item the test expects to be off (disabled, a spacer, or on a blocked window): fails
// when the item would take the click.
void ClickDisabledToolItem(fw::Toolbar& bar, const QString& name);

// Clicks a push button; it must be enabled and shown, on an unblocked window.
void ClickButton(fw::PushButton& button);
// Clicks a button the test expects the user cannot press (disabled, hidden, or on a blocked
// window): fails when it would take the click. A shown button gets the click through its window,
// to show that it does nothing.
void ClickDisabledButton(fw::PushButton& button);

// Chooses the menu entry called `name` from the menu bar of the front-most window that shows
// one; the entry must be enabled, that window unblocked, and the choice handled.
void ChooseMenuItem(const QString& name);

// Types `text` over what the field holds, as the user does: a click into the field (it must be
// shown, enabled, editable and on an unblocked window, and take the focus), Ctrl+A, then one key
// click per character (Backspace alone for an empty text). A line end or tab cannot be typed into
// a one-line field: put such text there with SetText, as a paste would.
void Type(fw::TextField& field, const QString& text);

// Clicks row `row` of a shown list on an unblocked window; -1 clicks below the last row.
void ClickRow(fw::Listbox& list, int row);
// The same with the contextual (right) button.
void ContextClickRow(fw::Listbox& list, int row);
// Double-clicks row `row`.
void DoubleClickRow(fw::Listbox& list, int row);

// Presses `key` on a shown, enabled control of an unblocked window, as the user does with the
// keyboard's focus in it.
void PressKey(fw::Control& control, Qt::Key key);

// The texts of one column of a list, top to bottom.
QStringList ListColumn(const fw::Listbox& list, int column);
// Every row of a list as shown, top to bottom.
Rows ListRows(const fw::Listbox& list);

} // namespace zt
