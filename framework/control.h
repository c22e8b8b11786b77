#pragma once

// The base of every control a window holds.
//
// A control is made by its window in the window's control-creation step, with a name unique in
// that window and an absolute position in the window's content area (window coordinates, also for
// controls that sit on a tab or inside a group box, rectangle or image well):
//
//     PushButton& b = Add<PushButton>("PushButton1", 20, 180, 100, 20);
//     b.Action = [this] { PushButton1_Action(); };
//
// The window owns its controls; they live as long as the window object. Controls stack in the
// order they are created, so a control created after another that it overlaps is drawn over it.
//
// Visible and Enabled are the control's own flags. A control is actually shown only while its own
// Visible is true, its parent control (SetParentControl) is shown, and — when it lies on a tab
// (SetTabPanel) — that tab is the panel's current one. Disabling a parent control disables the
// controls inside it.
//
// Edge anchoring: with LockLeft and LockRight both set the control keeps its distance to both edges
// of the window when the window is resized (it grows or shrinks); with only LockRight it moves
// with the right edge; likewise LockTop/LockBottom. The default is LockLeft and LockTop.
// Distances are taken from the window's size when the control was created, so a toolbar or menu
// bar that takes room from the content area is absorbed by the anchored controls too.
//
// Events (Open, and each kind's own) are public std::function members, empty by default; the
// window binds them to its `<Control>_<Event>` methods. The framework calls them under the
// uncaught-error guard. Open runs once, after every control of the window has been created and
// before the window's own Open.
//
// Text-bearing controls take TextSize (points; 0 = the platform's default), TextFont ("System" or
// empty = the platform's font), Bold, Italic and Underline. TextUnit is accepted and ignored: the
// only unit used is the default one.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace fw {

class Window;
class TabPanel;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QString Name() const { return m_name; }
    Window& OwnerWindow() const { return m_window; }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    void SetFocus();

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);

    bool LockLeft() const { return m_lockLeft; }
    bool LockTop() const { return m_lockTop; }
    bool LockRight() const { return m_lockRight; }
    bool LockBottom() const { return m_lockBottom; }
    void SetLockLeft(bool on);
    void SetLockTop(bool on);
    void SetLockRight(bool on);
    void SetLockBottom(bool on);

    // The control this one lies inside (group box, rectangle, image well …), or null.
    Control* ParentControl() const { return m_parent; }
    void SetParentControl(Control& parent);
    // Puts the control on tab `page` (0-based) of `panel`.
    void SetTabPanel(TabPanel& panel, int page);
    TabPanel* OnTabPanel() const { return m_panel; }
    int TabPanelPage() const { return m_panelPage; }

    // Focus order among the window's controls (lower first); -1 = creation order.
    void SetTabIndex(int index);
    int TabIndex() const { return m_tabIndex; }

    // Text style (see the header comment).
    double TextSize() const { return m_textSize; }
    void SetTextSize(double points);
    QString TextFont() const { return m_textFont; }
    void SetTextFont(const QString& family);
    bool Bold() const { return m_bold; }
    void SetBold(bool on);
    bool Italic() const { return m_italic; }
    void SetItalic(bool on);
    bool Underline() const { return m_underline; }
    void SetUnderline(bool on);
    void SetTextUnit(int) {}

    // Raised once when the window has created all its controls, before the window's Open.
    std::function<void()> Open;

    // --- framework internals -----------------------------------------------------------------
    QWidget* widget() const { return m_widget; }
    // True when the control is actually shown (see the header comment).
    bool ShownInWindow() const;
    bool EnabledInWindow() const;
    void refreshState();
    void anchorTo(int windowWidth, int windowHeight);
    void rememberAnchorBase(int windowWidth, int windowHeight);
    virtual void raiseOpen();

protected:
    Control(Window& window, const QString& name, QWidget* widget);
    // The font the style properties ask for has changed.
    virtual void applyFont();
    virtual void placeWidget();
    // For kinds whose widget needs the finished control: sets the widget once, after the base.
    void setWidget(QWidget* widget);

private:
    // Makes `widget` this control's, in the window's content, under the control's name.
    void adoptWidget(QWidget* widget);

    Window& m_window;
    QString m_name;
    QWidget* m_widget = nullptr;
    Control* m_parent = nullptr;
    std::vector<Control*> m_children;
    TabPanel* m_panel = nullptr;
    int m_panelPage = -1;
    bool m_visible = true;
    bool m_enabled = true;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_lockLeft = true, m_lockTop = true, m_lockRight = false, m_lockBottom = false;
    int m_baseWindowWidth = -1, m_baseWindowHeight = -1;
    int m_baseLeft = 0, m_baseTop = 0, m_baseWidth = 0, m_baseHeight = 0;
    int m_tabIndex = -1;
    double m_textSize = 0;
    QString m_textFont;
    bool m_bold = false, m_italic = false, m_underline = false;

    friend class TabPanel;
    friend class Window;
};

} // namespace fw
