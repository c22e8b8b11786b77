#pragma once

// The window's toolbar and its items.
//
// A program toolbar derives from fw::Toolbar and appends its items in its constructor; the window
// makes it in its control-creation step with Add(m_mainToolbar1, "MainToolbar1"). It is drawn as
// the window's toolbar along the top, whatever position is stored for it.
//
//   ToolItem / ToolButton  Name, Style (0 push button; 5 and 6 spacers that separate groups and
//                          show no command), Enabled, Caption (shown under the icon), HelpTag
//                          (tooltip; may be empty), Icon (a Picture; nil shows no icon).
//   Toolbar::Append(item)  adds the item after the others and takes ownership of it; no item
//                          (null) is the NilObjectError.
//   Toolbar::Item(name)    the item called `name`; NilObjectError when there is none.
//   Toolbar::Action(item)  one event for every click on an enabled push-button item; spacers
//                          report nothing. Click(name) presses an item as the user would (nothing
//                          while it is disabled or its window is blocked by a dialog; under the
//                          test seams such a press made by a test is a problem: see seams.h).

#include "framework/control.h"
#include "framework/picture.h"

#include <QAction>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

class Toolbar;

class ToolItem {
public:
    ToolItem();
    virtual ~ToolItem();
    ToolItem(const ToolItem&) = delete;
    ToolItem& operator=(const ToolItem&) = delete;

    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int Style() const { return m_style; }
    void SetStyle(int code);
    bool Enabled() const;
    void SetEnabled(bool on);
    QString Caption() const;
    void SetCaption(const QString& caption);
    QString HelpTag() const;
    void SetHelpTag(const QString& tag);
    Picture Icon() const { return m_icon; }
    void SetIcon(const Picture& picture);
    bool IsSpacer() const { return m_style == 5 || m_style == 6; }

    // --- framework internals
    QAction* action() const { return m_action.get(); }

private:
    QString m_name;
    QString m_helpTag;
    int m_style = 0;
    Picture m_icon;
    // The item's own, like a menu item's: the bar shows it but the item outlives the bar's widget.
    std::unique_ptr<QAction> m_action;
};

class ToolButton : public ToolItem {};

class Toolbar : public Control {
public:
    Toolbar(Window& window, const QString& name);
    ~Toolbar() override;
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    void Append(ToolItem* item);
    int Count() const { return int(m_items.size()); }
    ToolItem& Item(const QString& name) const;
    ToolItem* ItemAt(int index) const;
    // Presses the item called `name` as the user would (nothing when it is disabled).
    void Click(const QString& name);

    std::function<void(ToolItem& item)> Action;

    // --- framework internals
    void itemTriggered(ToolItem& item);

protected:
    void placeWidget() override {}

private:
    std::vector<std::unique_ptr<ToolItem>> m_items;
};

} // namespace fw
