/*
 * Builds the window's toolbar on a QToolBar added along the top of the window's QMainWindow, and
 * gives each ToolItem its own QAction that the bar displays. Append takes ownership of the item
 * and connects its action's triggered signal to itemTriggered, which forwards to the toolbar's
 * Action. Click checks the conditions a user would meet and then triggers the action, so scripted
 * and real presses take one road.
 */
#include "framework/toolbar.h"

#include "framework/application.h"
#include "framework/detail.h"
#include "framework/seams.h"
#include "framework/window.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>

namespace fw {

ToolItem::ToolItem() : m_action(std::make_unique<QAction>()) {}

ToolItem::~ToolItem() = default;

// Styles 5 and 6 turn the action into a separator, which the bar shows instead of a button.
void ToolItem::SetStyle(int code) {
    m_style = code;
    m_action->setSeparator(IsSpacer());
}

bool ToolItem::Enabled() const {
    return m_action->isEnabled();
}

void ToolItem::SetEnabled(bool on) {
    m_action->setEnabled(on);
}

QString ToolItem::Caption() const {
    return m_action->text();
}

void ToolItem::SetCaption(const QString& caption) {
    m_action->setText(caption);
}

// Kept apart from the action's tooltip, which falls back to the caption when empty: a help tag
// may well equal the caption ("Quit").
QString ToolItem::HelpTag() const {
    return m_helpTag;
}

void ToolItem::SetHelpTag(const QString& tag) {
    m_helpTag = tag;
    m_action->setToolTip(tag);
}

void ToolItem::SetIcon(const Picture& picture) {
    m_icon = picture;
    // A picture without an image clears the icon.
    m_action->setIcon(picture.image() ? QIcon(QPixmap::fromImage(*picture.image())) : QIcon());
}

Toolbar::Toolbar(Window& window, const QString& name) : Control(window, name, nullptr) {
    auto* bar = new QToolBar;
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    setWidget(bar);
    static_cast<QMainWindow*>(window.widget())->addToolBar(Qt::TopToolBarArea, bar);
    window.setToolbar(this);
}

Toolbar::~Toolbar() = default;

// The null check runs before ownership is taken; the connection is tied to the bar, so it ends
// when the bar's widget goes.
void Toolbar::Append(ToolItem* item) {
    if (!item)
        throw NilObjectError(
            QStringLiteral("toolbar \"%1\" was given no item to append").arg(Name()));
    std::unique_ptr<ToolItem> owned(item);
    auto* bar = static_cast<QToolBar*>(widget());
    bar->addAction(item->action());
    QObject::connect(item->action(), &QAction::triggered, bar,
                     [this, item] { itemTriggered(*item); });
    m_items.push_back(std::move(owned));
}

// Names are matched exactly; with duplicate names the first appended item wins.
ToolItem& Toolbar::Item(const QString& name) const {
    for (const auto& item : m_items)
        if (item->Name() == name)
            return *item;
    throw NilObjectError(QStringLiteral("toolbar \"%1\" has no item \"%2\"").arg(Name(), name));
}

ToolItem* Toolbar::ItemAt(int index) const {
    return (index >= 0 && index < Count()) ? m_items[size_t(index)].get() : nullptr;
}

void Toolbar::Click(const QString& name) {
    ToolItem& item = Item(name);
    // Checked in this order, so only the first reason that applies is recorded: a disabled spacer
    // is reported as a spacer.
    const char* refusal = item.IsSpacer()             ? "it is a spacer"
                          : !item.Enabled()           ? "it is disabled"
                          : !EnabledInWindow()        ? "the toolbar is disabled"
                          : OwnerWindow().IsBlocked() ? "its window is blocked by a dialog"
                                                      : nullptr;
    if (refusal) {
        if (TestSeams::Installed())
            TestSeams::RecordRefusedPress(
                QStringLiteral("toolbar item %1 (%2)").arg(name, QLatin1String(refusal)));
        return;
    }
    item.action()->trigger();
}

// Drops triggers for a spacer or for a closed window, whether they came from Click or from the
// user.
void Toolbar::itemTriggered(ToolItem& item) {
    if (item.IsSpacer() || !Action || !OwnerWindow().IsOpen())
        return;
    detail::guarded([this, &item] { Action(item); });
}

} // namespace fw
