/*
 * Implements the base control. It owns one widget placed at absolute coordinates in the window's
 * content area, and keeps its own visibility, enabled state, bounds, edge locks and text style.
 * Any change that can alter whether a control is shown or enabled asks the window to refresh its
 * controls; each control's refreshState then pushes the derived state to its widget. Explicit
 * bounds changes record a new anchor base, and anchorTo recomputes the geometry from that base on
 * each window resize.
 */
#include "framework/control.h"

#include "framework/controls.h"
#include "framework/detail.h"
#include "framework/window.h"

#include <QWidget>
#include <algorithm>

namespace fw {

Control::Control(Window& window, const QString& name, QWidget* widget)
    : m_window(window), m_name(name) {
    adoptWidget(widget);
    // Placed as every control is placed: while this constructor runs, a subclass's own
    // placeWidget() is not there yet (such a subclass hands its widget over with setWidget).
    Control::placeWidget();
    // The anchor base is measured against the window's reference size at creation, so a later
    // resize moves or stretches the control by the size difference only.
    int w = 0, h = 0;
    window.anchorReference(w, h);
    rememberAnchorBase(w, h);
}

Control::~Control() = default;

void Control::setWidget(QWidget* widget) {
    adoptWidget(widget);
    // A null widget leaves the control widgetless, and the placement, refresh, focus and font
    // calls then do nothing.
    if (m_widget)
        placeWidget();
}

void Control::adoptWidget(QWidget* widget) {
    m_widget = widget;
    if (m_widget) {
        m_widget->setParent(m_window.contentWidget());
        m_widget->setObjectName(m_name);
    }
}

void Control::SetVisible(bool visible) {
    m_visible = visible;
    m_window.refreshControls();
}

void Control::SetEnabled(bool enabled) {
    m_enabled = enabled;
    m_window.refreshControls();
}

void Control::SetFocus() {
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

bool Control::ShownInWindow() const {
    if (!m_visible)
        return false;
    if (m_parent && !m_parent->ShownInWindow())
        return false;
    // A control on page 1 of a panel whose Value is 0 stays hidden even while its own Visible is
    // true.
    if (m_panel && (m_panel->Value() != m_panelPage || !m_panel->ShownInWindow()))
        return false;
    return true;
}

bool Control::EnabledInWindow() const {
    if (!m_enabled)
        return false;
    if (m_parent && !m_parent->EnabledInWindow())
        return false;
    return true;
}

void Control::refreshState() {
    if (!m_widget)
        return;
    m_widget->setVisible(ShownInWindow());
    m_widget->setEnabled(EnabledInWindow());
}

void Control::SetLeft(int left) {
    SetBounds(left, m_top, m_width, m_height);
}

void Control::SetTop(int top) {
    SetBounds(m_left, top, m_width, m_height);
}

void Control::SetWidth(int width) {
    SetBounds(m_left, m_top, width, m_height);
}

void Control::SetHeight(int height) {
    SetBounds(m_left, m_top, m_width, height);
}

// Negative sizes clamp to 0. Re-recording the base here makes the new bounds the reference for
// later resizes.
void Control::SetBounds(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    int w = 0, h = 0;
    m_window.anchorReference(w, h);
    rememberAnchorBase(w, h);
    placeWidget();
}

void Control::placeWidget() {
    if (m_widget)
        m_widget->setGeometry(m_left, m_top, m_width, m_height);
}

void Control::rememberAnchorBase(int windowWidth, int windowHeight) {
    m_baseWindowWidth = windowWidth;
    m_baseWindowHeight = windowHeight;
    m_baseLeft = m_left;
    m_baseTop = m_top;
    m_baseWidth = m_width;
    m_baseHeight = m_height;
}

// Geometry is always rebuilt from the base, so repeated resizes never accumulate. Example: base
// width 100 at window width 400, both horizontal edges locked. Window 350 gives width 50, and
// window 250 gives max(0, -50) = 0. With only LockRight, left moves by the same difference
// instead.
void Control::anchorTo(int windowWidth, int windowHeight) {
    const int dx = windowWidth - m_baseWindowWidth;
    const int dy = windowHeight - m_baseWindowHeight;
    m_left = m_baseLeft;
    m_width = m_baseWidth;
    m_top = m_baseTop;
    m_height = m_baseHeight;
    if (m_lockRight && m_lockLeft)
        m_width = std::max(0, m_baseWidth + dx);
    else if (m_lockRight)
        m_left = m_baseLeft + dx;
    if (m_lockBottom && m_lockTop)
        m_height = std::max(0, m_baseHeight + dy);
    else if (m_lockBottom)
        m_top = m_baseTop + dy;
    placeWidget();
}

void Control::SetLockLeft(bool on) {
    m_lockLeft = on;
}

void Control::SetLockTop(bool on) {
    m_lockTop = on;
}

void Control::SetLockRight(bool on) {
    m_lockRight = on;
}

void Control::SetLockBottom(bool on) {
    m_lockBottom = on;
}

// Leaving the old parent's child list first keeps a control in one list at a time, and re-setting
// the same parent does not duplicate it.
void Control::SetParentControl(Control& parent) {
    if (m_parent)
        m_parent->m_children.erase(
            std::remove(m_parent->m_children.begin(), m_parent->m_children.end(), this),
            m_parent->m_children.end());
    m_parent = &parent;
    parent.m_children.push_back(this);
    m_window.refreshControls();
}

void Control::SetTabPanel(TabPanel& panel, int page) {
    m_panel = &panel;
    m_panelPage = page;
    m_window.refreshControls();
}

void Control::SetTabIndex(int index) {
    m_tabIndex = index;
}

void Control::SetTextSize(double points) {
    m_textSize = points;
    applyFont();
}

void Control::SetTextFont(const QString& family) {
    m_textFont = family;
    applyFont();
}

void Control::SetBold(bool on) {
    m_bold = on;
    applyFont();
}

void Control::SetItalic(bool on) {
    m_italic = on;
    applyFont();
}

void Control::SetUnderline(bool on) {
    m_underline = on;
    applyFont();
}

void Control::applyFont() {
    if (!m_widget)
        return;
    // Starting from the parent widget's font keeps the window's font for any property left unset.
    QFont font = m_widget->parentWidget() ? m_widget->parentWidget()->font() : QFont();
    // The program's text sizes count one unit per pixel, as on a 72-dpi screen: the windows'
    // stored geometry is made for that, and a 96-dpi point would make a text a third larger than
    // the label laid out for it.
    if (m_textSize > 0)
        font.setPixelSize(qRound(m_textSize));
    if (!m_textFont.isEmpty() && m_textFont != QLatin1String("System"))
        font.setFamily(m_textFont);
    font.setBold(m_bold);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    m_widget->setFont(font);
}

void Control::raiseOpen() {
    // Open is raised only when the window is already open, and it runs under the uncaught-error
    // guard.
    if (Open && m_window.IsOpen())
        detail::guarded([this] { Open(); });
}

} // namespace fw
