#pragma once

#include "framework/toolbar.h"

// The main window's toolbar: fifteen items in three groups (quit, lock, website; new, edit,
// delete; backup, restore, CSV export and import, generator, customisation, help), each reached
// by the name it carries. All start enabled; the main window and the list selection switch
// EditButton, DeleteButton and GoButton.
class MainToolbar : public fw::Toolbar {
public:
    MainToolbar(fw::Window& window, const QString& name);

    fw::ToolButton& QuitButton() { return *m_items[0]; }
    fw::ToolButton& LockScreenButton() { return *m_items[1]; }
    fw::ToolButton& GoButton() { return *m_items[2]; }
    fw::ToolButton& ToolItem2() { return *m_items[3]; }
    fw::ToolButton& InsertButton() { return *m_items[4]; }
    fw::ToolButton& EditButton() { return *m_items[5]; }
    fw::ToolButton& DeleteButton() { return *m_items[6]; }
    fw::ToolButton& ToolItem3() { return *m_items[7]; }
    fw::ToolButton& BackupDatabaseButton() { return *m_items[8]; }
    fw::ToolButton& RestoreDatabaseButton() { return *m_items[9]; }
    fw::ToolButton& ExportCSVButton() { return *m_items[10]; }
    fw::ToolButton& ImportCSVButton() { return *m_items[11]; }
    fw::ToolButton& DazadizuDederatorButton() { return *m_items[12]; }
    fw::ToolButton& CustomiseButton() { return *m_items[13]; }
    fw::ToolButton& HelpButton() { return *m_items[14]; }

private:
    fw::ToolButton* m_items[15] = {};
};
