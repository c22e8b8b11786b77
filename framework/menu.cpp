/*
 * Builds menus as a tree of MenuItem objects, each owning one QAction that any number of Qt menus
 * and menu bars can show at once. Appending puts a child's action into the parent's QMenu, which
 * is made on first use, or, for a bar, into the Qt menu bar of every window already showing it.
 * Triggering an action calls Choose, which runs the handler bound to the item's name on the
 * front-most open window that has one, else tries standard editing on the focused text widget.
 * MenuBar keeps the windows it is shown in; showIn and forget maintain that list, attachMenuBar
 * calls them, and the bar's destructor uses it to detach itself.
 */
#include "framework/menu.h"

#include "framework/application.h"
#include "framework/detail.h"
#include "framework/window.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace fw {
namespace {

// "Cmd+Q" → the platform's command modifier (Qt's Ctrl is ⌘ on a Mac).
QKeySequence shortcutFrom(const QString& text) {
    // Blank or whitespace-only text gives an empty sequence, which clears any shortcut.
    if (text.trimmed().isEmpty())
        return {};
    QString portable = text.trimmed();
    // Platform words are rewritten to Qt's portable names before parsing, e.g. "cmd+shift+S"
    // becomes "Ctrl+shift+S"; PortableText then maps Ctrl to the command key on a Mac.
    portable.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"), Qt::CaseInsensitive);
    portable.replace(QLatin1String("Command+"), QLatin1String("Ctrl+"), Qt::CaseInsensitive);
    portable.replace(QLatin1String("Option+"), QLatin1String("Alt+"), Qt::CaseInsensitive);
    return QKeySequence(portable, QKeySequence::PortableText);
}

// The standard editing items act on the focused text field when nothing else handles them.
bool standardEdit(const QString& name) {
    // Only a focused QLineEdit or QPlainTextEdit is served; with any other widget or no focus the
    // result is false.
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (name == QLatin1String("EditUndo"))
            line->undo();
        else if (name == QLatin1String("EditCut"))
            line->cut();
        else if (name == QLatin1String("EditCopy"))
            line->copy();
        else if (name == QLatin1String("EditPaste"))
            line->paste();
        else if (name == QLatin1String("EditClear"))
            line->del();
        else if (name == QLatin1String("EditSelectAll"))
            line->selectAll();
        else
            return false;
        // True tells Choose that the item was handled.
        return true;
    }
    // On a plain text editor, EditClear deletes only the selected text, through the editor's
    // cursor.
    if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) {
        if (name == QLatin1String("EditUndo"))
            text->undo();
        else if (name == QLatin1String("EditCut"))
            text->cut();
        else if (name == QLatin1String("EditCopy"))
            text->copy();
        else if (name == QLatin1String("EditPaste"))
            text->paste();
        else if (name == QLatin1String("EditClear"))
            text->textCursor().removeSelectedText();
        else if (name == QLatin1String("EditSelectAll"))
            text->selectAll();
        else
            return false;
        return true;
    }
    return false;
}

} // namespace

MenuItem::MenuItem() {
    init();
}

MenuItem::MenuItem(const QString& name, const QString& text) : m_name(name) {
    init();
    SetText(text);
}

MenuItem::MenuItem(Kind kind) : m_kind(kind) {
    init();
}

// Every constructor calls this first, so the action exists before SetText or a subclass
// constructor touches it.
void MenuItem::init() {
    m_action = std::make_unique<QAction>();
    // NoRole stops Qt from moving items into the Mac application menu by guessing from their text;
    // subclasses set their own role afterwards.
    m_action->setMenuRole(QAction::NoRole);
    // The action is the connection's context, so the connection ends when this item's own action
    // is destroyed.
    QObject::connect(m_action.get(), &QAction::triggered, m_action.get(), [this] { Choose(); });
}

// The children go first: their actions stand in this item's menu.
MenuItem::~MenuItem() {
    m_children.clear();
}

void MenuItem::SetText(const QString& text) {
    m_text = text;
    // Separator state is recomputed on every text change: "-" makes the action a separator, and
    // any other text turns it back.
    m_action->setSeparator(IsSeparator());
    m_action->setText(IsSeparator() ? QString() : text);
    if (m_menu)
        m_menu->setTitle(text);
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut) {
    m_shortcut = shortcut;
    m_action->setShortcut(shortcutFrom(shortcut));
}

bool MenuItem::Enabled() const {
    return m_action->isEnabled();
}

void MenuItem::SetEnabled(bool on) {
    m_action->setEnabled(on);
}

void MenuItem::ensureMenu() {
    if (m_menu)
        return;
    // A leaf item gets no QMenu; its action gains a submenu only when a first child is appended.
    m_menu = std::make_unique<QMenu>();
    m_menu->setTitle(m_text);
    m_action->setMenu(m_menu.get());
}

MenuItem& MenuItem::Append(MenuItem* item) {
    return Append(std::unique_ptr<MenuItem>(item));
}

MenuItem& MenuItem::Append(std::unique_ptr<MenuItem> item) {
    if (!item)
        throw NilObjectError(
            QStringLiteral("menu item \"%1\" was given no item to append").arg(m_name));
    // The reference is taken before the pointer is moved into m_children, so it stays valid for
    // the return.
    MenuItem& ref = *item;
    ref.m_parent = this;
    // For a bar no QMenu is made: the child's action goes into each window's Qt menu bar that
    // currently shows this bar.
    if (m_kind == Kind::Bar) {
        m_children.push_back(std::move(item));
        for (Window* window : static_cast<MenuBar*>(this)->m_windows)
            static_cast<QMainWindow*>(window->widget())->menuBar()->addAction(ref.action());
    } else {
        ensureMenu();
        m_menu->addAction(ref.action());
        m_children.push_back(std::move(item));
    }
    return ref;
}

MenuItem* MenuItem::Item(int index) const {
    // An out-of-range index gives null rather than an error.
    return (index >= 0 && index < Count()) ? m_children[size_t(index)].get() : nullptr;
}

MenuItem* MenuItem::Child(const QString& name) const {
    for (const auto& child : m_children)
        if (child->m_name == name)
            return child.get();
    return nullptr;
}

// Depth-first: a child is checked before its descendants, so among items sharing a name the one in
// an earlier branch wins.
MenuItem* MenuItem::FindItem(const QString& name) {
    for (const auto& child : m_children) {
        if (child->m_name == name)
            return child.get();
        if (MenuItem* deeper = child->FindItem(name))
            return deeper;
    }
    return nullptr;
}

bool MenuItem::Choose() {
    // Disabled items and separators do nothing and report false, even when called from code.
    if (!m_action->isEnabled() || IsSeparator())
        return false;
    if (m_kind == Kind::Quit) {
        Quit(0);
        return true;
    }
    // The front-most open window with a handler for this item gets it.
    std::vector<Window*> windows = OpenWindows();
    // A larger frontStamp counts as further front; windows with equal stamps keep their
    // OpenWindows order.
    std::stable_sort(windows.begin(), windows.end(),
                     [](Window* a, Window* b) { return a->frontStamp() > b->frontStamp(); });
    // Only the first window with a handler runs; its result is returned even when false, and
    // standard editing is then not tried.
    for (Window* window : windows)
        if (window->HasMenuHandler(m_name))
            return window->RunMenuHandler(m_name);
    return standardEdit(m_name);
}

QuitMenuItem::QuitMenuItem() : MenuItem(Kind::Quit) {
    action()->setMenuRole(QAction::QuitRole);
}

QuitMenuItem::QuitMenuItem(const QString& name, const QString& text) : QuitMenuItem() {
    SetName(name);
    SetText(text);
}

ApplicationMenuItem::ApplicationMenuItem() : MenuItem(Kind::ApplicationMenu) {
    action()->setMenuRole(QAction::ApplicationSpecificRole);
}

ApplicationMenuItem::ApplicationMenuItem(const QString& name, const QString& text)
    : ApplicationMenuItem() {
    SetName(name);
    SetText(text);
}

MenuBar::MenuBar() : MenuItem(Kind::Bar) {}

MenuBar::~MenuBar() {
    // Iterates over a copy because forget, reached through attachMenuBar for the old bar, erases
    // entries from m_windows.
    const std::vector<Window*> windows = m_windows;
    for (Window* window : windows)
        window->SetMenuBar(nullptr);
}

void MenuBar::showIn(Window& window) {
    auto* main = static_cast<QMainWindow*>(window.widget());
    // Each window gets its own QMenuBar holding the same shared actions; the QMainWindow takes it
    // and replaces any bar it had.
    auto* bar = new QMenuBar;
    for (int i = 0; i < Count(); ++i)
        bar->addAction(Item(i)->action());
    main->setMenuBar(bar);
    m_windows.push_back(&window);
}

void MenuBar::forget(Window& window) {
    // Every entry for the window is dropped, duplicates included.
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), &window), m_windows.end());
}

namespace detail {

void attachMenuBar(Window& window, MenuBar* bar) {
    // The old bar stops tracking the window and its menu widget is removed before the new bar is
    // shown; a null bar leaves the window with none.
    if (MenuBar* old = window.GetMenuBar()) {
        old->forget(window);
        static_cast<QMainWindow*>(window.widget())->setMenuWidget(nullptr);
    }
    if (bar)
        bar->showIn(window);
}

} // namespace detail
} // namespace fw
