#pragma once

#include "framework/toolbar.h"

class DazadizuDed;

// The main window's toolbar: its items in three groups (quit, lock, website; new, edit, delete;
// backup, restore, CSV export and import, generator, customisation, help), each made from its row
// in main_toolbar.cpp, which gives its name, look and command. All start enabled; the main
// window's selection rule switches EditButton, DeleteButton and GoButton.
class MainToolbar : public fw::Toolbar {
public:
    // What a click on an item does: a command of the main window.
    using Command = void (DazadizuDed::*)();

    MainToolbar(fw::Window& window, const QString& name);

    // The command of `item`, kept on the item when the bar made it from its row; none for a
    // spacer or an item this bar did not make.
    static Command CommandOf(const fw::ToolItem& item);

    fw::ToolItem& GoButton() { return *m_goButton; }
    fw::ToolItem& InsertButton() { return *m_insertButton; }
    fw::ToolItem& EditButton() { return *m_editButton; }
    fw::ToolItem& DeleteButton() { return *m_deleteButton; }

private:
    struct ItemRow;
    static const ItemRow kItems[];

    // Set as the bar makes its items; the bar owns them.
    fw::ToolItem* m_goButton = nullptr;
    fw::ToolItem* m_insertButton = nullptr;
    fw::ToolItem* m_editButton = nullptr;
    fw::ToolItem* m_deleteButton = nullptr;
};
