#pragma once

#include "framework/toolbar.h"

class DazadizuDed;

// The main window's toolbar: its items in three groups (quit, lock, website; new, edit, delete;
// backup, restore, CSV export and import, generator, customisation, help), each reached by the
// name it carries. All start enabled; the main window's selection rule switches EditButton,
// DeleteButton and GoButton.
class MainToolbar : public fw::Toolbar {
public:
    // What a click on an item does: a command of the main window.
    using Command = void (DazadizuDed::*)();

    MainToolbar(fw::Window& window, const QString& name);

    // The command of the item called `name`; none for a spacer or a name that is no item.
    static Command CommandOf(const QString& name);

    fw::ToolItem& GoButton() { return Item(QStringLiteral("GoButton")); }
    fw::ToolItem& InsertButton() { return Item(QStringLiteral("InsertButton")); }
    fw::ToolItem& EditButton() { return Item(QStringLiteral("EditButton")); }
    fw::ToolItem& DeleteButton() { return Item(QStringLiteral("DeleteButton")); }
};
