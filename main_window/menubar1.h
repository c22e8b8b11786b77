#pragma once

#include "framework/menu.h"

// The program's one menu bar, with the menus File, Edit and Commands. It is built at its first
// ask and kept for the whole run; the application and every main window carry this same object.
// Only a main window binds handlers to the Commands entries.
class MenuBar1 : public fw::MenuBar {
public:
    static MenuBar1& instance();

private:
    MenuBar1();
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Commands
};
