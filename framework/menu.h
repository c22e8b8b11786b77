#pragma once

// Menus built in code.
//
// clang-format off
//   MenuItem             Name (unique in its bar; used for look-up and handler binding), Text ("&"
//                        marks the mnemonic; "-" makes a separator), KeyboardShortcut as text
//                        ("Cmd+Q": Cmd is the platform's command modifier — Ctrl here, ⌘ on a Mac;
//                        "" = none), AutoEnable, Enabled/Enable()/SetEnabled.
//   Append(item)         adds an item (or a whole menu) at the end and takes ownership of it;
//                        no item (null) is the NilObjectError.
//   Child(name)          the direct child called `name`, or null.
//   FindItem(name)       the item called `name` at any depth below this one, or null.
//   Count(), Item(i).
//   QuitMenuItem         choosing it quits the program (fw::Quit(0): every open window closes
//                        first).
//   ApplicationMenuItem  a normal item that belongs in the application's own menu where the
//                        platform has one (on a Mac); elsewhere it stays where it was appended.
//   MenuBar              the top of a menu tree; a window shows it with Window::SetMenuBar, and
//                        the same bar may serve the application and any number of windows.
// clang-format on
//
// Choosing an item runs the handler bound to its name (Window::AddMenuHandler) on the front-most
// open window that has one. With none bound, items named EditUndo, EditCut, EditCopy, EditPaste,
// EditClear and EditSelectAll act on the focused text field; others do nothing. Choose() does what
// choosing the item does, without asking whether the user could reach it: a window blocked by a
// dialog takes no clicks or shortcuts on its menu bar, but Choose still runs its handler.

#include <QAction>
#include <QMenu>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

class Window;

class MenuItem {
public:
    MenuItem();
    explicit MenuItem(const QString& name, const QString& text = QString());
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString Text() const { return m_text; }
    void SetText(const QString& text);
    QString KeyboardShortcut() const { return m_shortcut; }
    void SetKeyboardShortcut(const QString& shortcut);
    bool AutoEnable() const { return m_autoEnable; }
    void SetAutoEnable(bool on) { m_autoEnable = on; }
    bool Enabled() const;
    void SetEnabled(bool on);
    void Enable() { SetEnabled(true); }
    bool IsSeparator() const { return m_text == QLatin1String("-"); }

    MenuItem& Append(MenuItem* item);
    MenuItem& Append(std::unique_ptr<MenuItem> item);
    int Count() const { return int(m_children.size()); }
    MenuItem* Item(int index) const;
    MenuItem* Child(const QString& name) const;
    MenuItem* FindItem(const QString& name);
    MenuItem* Parent() const { return m_parent; }

    // Does what choosing the item does. False when nothing handled it.
    bool Choose();

    // --- framework internals
    QAction* action() const { return m_action.get(); }

protected:
    enum class Kind { Normal, Quit, ApplicationMenu, Bar };
    explicit MenuItem(Kind kind);
    Kind kind() const { return m_kind; }

private:
    void init();
    void ensureMenu();

    Kind m_kind = Kind::Normal;
    QString m_name;
    QString m_text;
    QString m_shortcut;
    bool m_autoEnable = true;
    // The item's own: one action may stand in several windows' menu bars at once (a bar serves
    // them all), so no single Qt parent outlives every place it is shown.
    std::unique_ptr<QAction> m_action;
    std::unique_ptr<QMenu> m_menu;
    MenuItem* m_parent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> m_children;

    friend class MenuBar;
};

class QuitMenuItem : public MenuItem {
public:
    QuitMenuItem();
    explicit QuitMenuItem(const QString& name, const QString& text = QString());
};

class ApplicationMenuItem : public MenuItem {
public:
    ApplicationMenuItem();
    explicit ApplicationMenuItem(const QString& name, const QString& text = QString());
};

class MenuBar : public MenuItem {
public:
    MenuBar();
    ~MenuBar() override;
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // --- framework internals: a window's Qt menu bar shows this bar's menus.
    void showIn(Window& window);
    void forget(Window& window);

private:
    std::vector<Window*> m_windows;
    friend class MenuItem;
};

namespace detail {
void attachMenuBar(Window& window, MenuBar* bar);
} // namespace detail

} // namespace fw
