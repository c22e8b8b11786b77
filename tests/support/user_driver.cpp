/*
 * Simulates user input on the program's controls with Qt Test. Before any input, unreachable()
 * checks that a user could reach the control, and when not, the test fails with the reason.
 * Ordinary presses go straight to the control's widget; the Disabled variants click through the
 * top-level window, so visibility and dialog blocking decide the outcome as they would for a real
 * pointer. After each input, TestSeams::ProcessEvents runs the events it caused. The row clicks
 * share clickRowWith, which turns a row number, or -1, into a point on the list's viewport.
 */
#include "user_driver.h"

#include "framework/controls.h"
#include "framework/listbox.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/toolbar.h"
#include "framework/window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace zt {
namespace {

// Why the user cannot reach `control` now; empty when they can.
QString unreachable(const fw::Control& control) {
    // The checks run in order: shown, then enabled, then blocked. The first one that applies is
    // the reason reported.
    if (!control.ShownInWindow() || !control.widget()->isVisible())
        return QStringLiteral("is not shown");
    if (!control.EnabledInWindow())
        return QStringLiteral("is disabled");
    if (control.OwnerWindow().IsBlocked())
        return QStringLiteral("is on a window blocked by a dialog");
    return {};
}

// The tool button showing the item called `name`, or null after failing the test.
QWidget* toolButton(fw::Toolbar& bar, const QString& name) {
    // widgetForAction looks up the button the QToolBar made for the item's action; it gives null
    // when the bar shows no widget for that action.
    QWidget* button =
        static_cast<QToolBar*>(bar.widget())->widgetForAction(bar.Item(name).action());
    if (!button)
        ADD_FAILURE() << "toolbar item " << name.toStdString() << " shows no button";
    return button;
}

// The cell of row `row` in the first column the view shows (a 0% column has no place on screen).
QModelIndex shownCell(const QTreeView& view, int row) {
    // Steps right past hidden and zero-width columns but stops at the last column. For example, if
    // column 0 is hidden, column 1 has width 0 and column 2 is shown, the cell is taken from
    // column 2.
    int column = 0;
    while (column + 1 < view.model()->columnCount() &&
           (view.isColumnHidden(column) || view.columnWidth(column) == 0))
        ++column;
    return view.model()->index(row, column);
}

// A click on `widget` that the window system hands to its window, as a real one: it reaches no
// hidden widget and no window blocked by a dialog. Used where the test expects nothing to happen.
void clickThroughWindow(QWidget& widget) {
    QWidget* top = widget.window();
    // A hidden widget, or a window with no native handle, gets no click at all.
    if (!widget.isVisible() || !top->windowHandle())
        return;
    // The point is mapped into the top-level window's coordinates because the event goes to the
    // window handle, so Qt's own routing picks which widget, if any, receives it.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      widget.mapTo(top, widget.rect().center()));
    fw::TestSeams::ProcessEvents();
}

void clickRowWith(fw::Listbox& list, int row, Qt::MouseButton button, bool twice) {
    const QString why = unreachable(list);
    if (!why.isEmpty()) {
        ADD_FAILURE() << "list " << list.Name().toStdString() << ' ' << why.toStdString();
        return;
    }
    auto* view = static_cast<QTreeView*>(list.widget());
    QPoint point;
    // Row -1 targets the empty strip under the rows.
    if (row == -1) {
        // Just below the last row (or at the top of an empty list).
        const int last = list.ListCount() - 1;
        int y = 1;
        if (last >= 0) {
            const QModelIndex index = shownCell(*view, last);
            view->scrollTo(index);
            // Two pixels below the last row's bottom edge is outside every row. In an empty list,
            // y stays at 1, just inside the viewport's top.
            y = view->visualRect(index).bottom() + 2;
        }
        point = QPoint(view->viewport()->width() / 2, y);
        // When the rows fill the viewport, there is no empty strip left below them to click.
        if (point.y() >= view->viewport()->height()) {
            ADD_FAILURE() << "list " << list.Name().toStdString() << " has no room below its rows";
            return;
        }
    } else {
        if (row < 0 || row >= list.ListCount()) {
            ADD_FAILURE() << "list " << list.Name().toStdString() << " has no row " << row;
            return;
        }
        const QModelIndex index = shownCell(*view, row);
        view->scrollTo(index);
        const QRect rect = view->visualRect(index);
        // The point is the horizontal middle of the viewport on the vertical middle of the row,
        // taken after scrolling the row into view.
        point = QPoint(view->viewport()->width() / 2, rect.center().y());
    }
    if (twice)
        QTest::mouseDClick(view->viewport(), button, {}, point);
    else
        QTest::mouseClick(view->viewport(), button, {}, point);
    fw::TestSeams::ProcessEvents();
}

} // namespace

void ClickToolItem(fw::Toolbar& bar, const QString& name) {
    fw::ToolItem& item = bar.Item(name);
    // The bar's own state is checked first, but a spacer or disabled item replaces that reason, so
    // the item's state is reported even on a hidden bar.
    QString why = unreachable(bar);
    if (item.IsSpacer())
        why = QStringLiteral("is a spacer");
    else if (!item.Enabled())
        why = QStringLiteral("is disabled");
    if (!why.isEmpty()) {
        ADD_FAILURE() << "toolbar item " << name.toStdString() << ' ' << why.toStdString();
        return;
    }
    if (QWidget* button = toolButton(bar, name)) {
        QTest::mouseClick(button, Qt::LeftButton);
        fw::TestSeams::ProcessEvents();
    }
}

void ClickDisabledToolItem(fw::Toolbar& bar, const QString& name) {
    const fw::ToolItem& item = bar.Item(name);
    // The test fails only when all three hold: a command item, enabled, on a reachable bar.
    if (!item.IsSpacer() && item.Enabled() && unreachable(bar).isEmpty()) {
        ADD_FAILURE() << "toolbar item " << name.toStdString() << " takes clicks";
        return;
    }
    // The click goes through the window rather than straight to the button, so hiding and dialog
    // blocking apply as they would for a pointer.
    if (QWidget* button = toolButton(bar, name))
        clickThroughWindow(*button);
}

void ClickButton(fw::PushButton& button) {
    const QString why = unreachable(button);
    if (!why.isEmpty()) {
        ADD_FAILURE() << "button " << button.Name().toStdString() << ' ' << why.toStdString();
        return;
    }
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    fw::TestSeams::ProcessEvents();
}

void ClickDisabledButton(fw::PushButton& button) {
    // Any reason from unreachable() counts as expected here. A shown but disabled button still
    // gets the click through its window.
    if (unreachable(button).isEmpty()) {
        ADD_FAILURE() << "button " << button.Name().toStdString() << " takes clicks";
        return;
    }
    clickThroughWindow(*button.widget());
}

void ChooseMenuItem(const QString& name) {
    // Windows are sorted by frontStamp, largest first. stable_sort keeps the open-window order
    // among equal stamps, and the first visible window with a menu bar is used.
    std::vector<fw::Window*> windows = fw::OpenWindows();
    std::stable_sort(windows.begin(), windows.end(), [](fw::Window* a, fw::Window* b) {
        return a->frontStamp() > b->frontStamp();
    });
    const auto shown = std::find_if(windows.begin(), windows.end(), [](fw::Window* w) {
        return w->GetMenuBar() && w->widget()->isVisible();
    });
    if (shown == windows.end()) {
        ADD_FAILURE() << "no window shows a menu bar to choose " << name.toStdString() << " from";
        return;
    }
    if ((*shown)->IsBlocked()) {
        ADD_FAILURE() << "the menu bar with " << name.toStdString()
                      << " is on a window blocked by a dialog";
        return;
    }
    fw::MenuItem* item = (*shown)->GetMenuBar()->FindItem(name);
    if (!item) {
        ADD_FAILURE() << "the menu bar has no entry " << name.toStdString();
        return;
    }
    // Every menu from the item up through its parents must be enabled; a disabled submenu anywhere
    // above the item blocks it.
    for (fw::MenuItem* menu = item; menu; menu = menu->Parent())
        if (!menu->Enabled()) {
            ADD_FAILURE() << "menu entry " << name.toStdString() << " is disabled";
            return;
        }
    // A false from Choose fails the test, but the events it queued still run.
    EXPECT_TRUE(item->Choose()) << "nothing handled " << name.toStdString();
    fw::TestSeams::ProcessEvents();
}

void Type(fw::TextField& field, const QString& text) {
    QString why = unreachable(field);
    if (why.isEmpty() && field.ReadOnly())
        why = QStringLiteral("is read-only");
    // The first character that is not printable is named in hex, padded to four digits; a tab, for
    // example, gives U+0009.
    for (const QChar ch : text)
        if (why.isEmpty() && !ch.isPrint())
            why = QStringLiteral("cannot take a typed U+%1").arg(ch.unicode(), 4, 16, QChar(u'0'));
    if (!why.isEmpty()) {
        ADD_FAILURE() << "field " << field.Name().toStdString() << ' ' << why.toStdString();
        return;
    }
    // The click brings the field's window to the front and makes it the active one.
    QWidget* widget = field.widget();
    if (!widget->isActiveWindow()) {
        widget->window()->activateWindow();
        // Activation waits up to one second for the window system before the test fails.
        if (!QTest::qWaitForWindowActive(widget->window(), 1000)) {
            ADD_FAILURE() << "field " << field.Name().toStdString() << "'s window stays inactive";
            return;
        }
    }
    QTest::mouseClick(widget, Qt::LeftButton);
    // If the click did not land the focus on the field, keys sent next would not be typed into it,
    // so the test stops here.
    if (QApplication::focusWidget() != widget) {
        ADD_FAILURE() << "field " << field.Name().toStdString() << " takes no focus";
        return;
    }
    // Ctrl+A selects the field's whole content, so the first typed character replaces it. An empty
    // text removes the selection with Backspace instead.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(widget, Qt::Key_Backspace);
    for (const QChar ch : text) {
        // Printable ASCII keys carry their upper-case code; any other character comes as text
        // alone, as from an input method.
        const char16_t code = ch.toUpper().unicode();
        // The key code comes from the upper-case form, but the text keeps the character as given.
        // For example, 'a' gives code 0x41, Qt::Key_A, with text "a"; 'é' gives code 0xC9, out of
        // range, so Key_unknown with text "é".
        const auto key = (code >= 0x20 && code <= 0x7e) ? Qt::Key(code) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
    }
    fw::TestSeams::ProcessEvents();
}

void ClickRow(fw::Listbox& list, int row) {
    clickRowWith(list, row, Qt::LeftButton, false);
}

void ContextClickRow(fw::Listbox& list, int row) {
    clickRowWith(list, row, Qt::RightButton, false);
}

void DoubleClickRow(fw::Listbox& list, int row) {
    clickRowWith(list, row, Qt::LeftButton, true);
}

void PressKey(fw::Control& control, Qt::Key key) {
    const QString why = unreachable(control);
    if (!why.isEmpty()) {
        ADD_FAILURE() << "control " << control.Name().toStdString() << ' ' << why.toStdString();
        return;
    }
    QTest::keyClick(control.widget(), key);
    fw::TestSeams::ProcessEvents();
}

QStringList ListColumn(const fw::Listbox& list, int column) {
    QStringList texts;
    // A list with no rows gives an empty list of texts.
    for (int row = 0; row < list.ListCount(); ++row)
        texts << list.Cell(row, column);
    return texts;
}

Rows ListRows(const fw::Listbox& list) {
    Rows rows;
    for (int row = 0; row < list.ListCount(); ++row) {
        QStringList cells;
        // Each row holds every column the Listbox reports, including columns the view hides, since
        // cells come from the Listbox and not from the view.
        for (int column = 0; column < list.ColumnCount(); ++column)
            cells << list.Cell(row, column);
        rows.push_back(cells);
    }
    return rows;
}

} // namespace zt
