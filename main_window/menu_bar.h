#pragma once

#include "framework/menu.h"

#include <functional>

class DazadizuDed;

// The program's one menu bar, with the menus File, Edit and Commands. It is built at its first
// ask and kept for the whole run; the application and every main window carry this same object.
// Only a main window binds handlers to the Commands entries.
class MenuBar1 : public fw::MenuBar {
public:
    // A main window's handler of a Commands entry. It returns nothing: a choice ends at the
    // front-most window that binds the entry (Window::AddMenuHandler).
    using Handler = void (DazadizuDed::*)();

    static MenuBar1& instance();

    // Calls `each` with the name and handler of every entry a main window handles.
    static void ForEachCommand(const std::function<void(const QString& name, Handler)>& each);

private:
    MenuBar1();
};
