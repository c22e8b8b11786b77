#pragma once

// Windows and their accessors.
//
// A window class derives from fw::WindowOf<itself> and overrides the hooks it needs:
//
// clang-format off
//     class LoginForm : public fw::WindowOf<LoginForm> {
//     public:
//         fw::PushButton& PushButton1() { return *m_pushButton1; }
//     protected:
//         void Layout() override;          // window properties: SetTitle, SetWidth, SetFrame …
//         void CreateControls() override;  // Add(m_pushButton1, "PushButton1", left, top, width,
//                                          // height), then the control's events
//         void AddMenuHandlers() override; // AddMenuHandler("CommandsHelp", …) (main window)
//         void Event_Open() override;
//         void Event_Close() override;
//     private:
//         fw::ControlRef<fw::PushButton> m_pushButton1;
//     };
// clang-format on
//
// Controls: each control's name is written once, where the window makes it. Add(ref, name, …)
// makes the control and keeps it in `ref`, the window's member that the control's accessor
// returns, so program code reaches its controls through members the compiler checks. The name
// stays the control's own (Name()) for whoever looks a control up by it: FindControl and Get,
// which tests use.
//
// Accessor: LoginForm::instance() returns the open window of the class, unchanged (no Open again,
// not shown again), or builds one. A window counts as open from the start of its construction
// until its Close event has finished, so its own Open and Close events reach it through the
// accessor. Building runs, before instance() returns: Layout, CreateControls, AddMenuHandlers,
// each control's Open event (in creation order), then the window's Event_Open; then the window
// shows itself when its Visible property is true (the default). instance() never calls Show.
// While the application's Open event has not yet run (start-up), a window built then runs Layout
// and CreateControls only; its Open events and showing follow the application's Open.
// LoginForm::isOpen() tells whether one is open without building it.
//
// Show(): brings the window to the front and returns at once; on an open window it runs no Open.
// Close(): runs Event_Close inside the call, hides the window and takes it out of the accessor;
// the window object and its controls stay valid until control returns to the event loop, so the
// handler that called Close (even one of this window, or of its toolbar) goes on safely. The next
// accessor call builds a new window. Closing a closed window does nothing. The close box does the
// same as Close(); a window without a close box refuses a close request from the platform (a
// window manager's close key) and stays open.
//
// Frames (SetFrame): 0 = document window; 4 = plain window; 8 = a dialog in front of the window it
// was opened over. Whatever the frame, the close box, minimise and maximise buttons and resizing
// follow SetCloseButton (default on), SetMinimizeButton, SetMaximizeButton (default off) and
// SetResizeable (default off). A frame-8 window blocks, for as long as it is open (its menu
// entries and toolbar included), the window it was opened over: the opener given to its accessor
// (instanceOver) when that is shown, else the window in front. Show and the accessor never wait.
// Placement (SetPlacement): 0 = where the platform puts a new window (a dialog over its owner); 2 =
// centred on the main screen unless the window's Open placed it.
//
// Sizes: Width/Height, and the minimum and maximum size, measure the content area: the part of the
// window below its menu bar and toolbar, in which the controls are placed. The window on screen
// is taller by its menu bar and toolbar; attaching either keeps the content area's size. Set
// sizes are clamped to the minimum and maximum size. A window that is not resizable keeps exactly
// the set size. Top/Left place the window's inner area (menu bar included) on the screen.
//
// Keys: Return and Enter press the window's default push button when it is enabled and shown (and
// do nothing otherwise); Escape presses the cancel button likewise.
//
// Menus: a window with a menu bar shows it (SetMenuBar). AddMenuHandler binds a menu item's name
// to a handler of this window; choosing the item while this window is the front-most window with a
// handler for it runs the handler. Bindings go with the window.
//
// Rendering: SaveAsPng(path) draws the window offscreen into a PNG file.

#include "framework/control.h"
#include "framework/errors.h"
#include "framework/picture.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

class QWidget;

namespace fw {

class MenuBar;
class Toolbar;
class PushButton;
class Window;

[[noreturn]] void throwControlNotMade();

// A window's typed hold on one control it makes (see "Controls" above): empty until the window's
// control-creation step fills it with Add(ref, name, …), then the control for the window's life.
template <class T> class ControlRef {
public:
    // The control; the NilObjectError while the window has not made it.
    T& operator*() const {
        if (!m_control)
            throwControlNotMade();
        return *m_control;
    }
    T* operator->() const { return &**this; }

private:
    friend class Window;
    T* m_control = nullptr;
};

namespace detail {
class WindowWidget;
Window* openWindowOf(std::type_index type);
void registerWindow(std::type_index type, Window* window);
} // namespace detail

// A window's stored look, applied in one go by its Layout. What a window leaves out keeps the
// defaults of an ordinary fixed-size window: 64×64 up to 32000×32000, a close box without
// minimise and maximise buttons, frame 0, placement 0 and the system's background colour.
struct WindowProperties {
    QString title;
    int width = 600;
    int height = 400;
    int minWidth = 64;
    int minHeight = 64;
    int maxWidth = 32000;
    int maxHeight = 32000;
    int frame = 0;
    int placement = 0;
    bool closeButton = true;
    bool minimizeButton = false;
    bool maximizeButton = false;
    bool resizeable = false;
    std::optional<unsigned> backColor = std::nullopt; // an own background colour (0xRRGGBB)
};

class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Show();
    void Close();
    // True from the start of construction until the Close event has finished.
    bool IsOpen() const { return m_state != State::Closed; }
    // True while an open frame-8 window blocks this one. A blocked window takes no clicks or keys
    // (its menu bar's included), and its toolbar's Click and its buttons' Push do nothing.
    bool IsBlocked() const;

    // Sets every stored property at once; the limits go first so the size is taken within them.
    void ApplyProperties(const WindowProperties& properties);

    QString Title() const;
    void SetTitle(const QString& title);

    int Width() const;
    int Height() const;
    void SetWidth(int width);
    void SetHeight(int height);
    // Sets the size as SetWidth and SetHeight do, but no larger than the main screen's available
    // area can hold together with the menu bar and toolbar: for a size kept from an earlier run,
    // which may come from a larger screen or be no sane size at all. The minimum size still wins
    // over a smaller screen.
    void SetSizeWithinScreen(int width, int height);
    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    int MinWidth() const { return m_minWidth; }
    int MinHeight() const { return m_minHeight; }
    int MaxWidth() const { return m_maxWidth; }
    int MaxHeight() const { return m_maxHeight; }
    void SetMinWidth(int v);
    void SetMinHeight(int v);
    void SetMaxWidth(int v);
    void SetMaxHeight(int v);

    bool Resizeable() const { return m_resizeable; }
    void SetResizeable(bool on);
    void SetLiveResize(bool) {}
    bool CloseButton() const { return m_closeButton; }
    void SetCloseButton(bool on);
    void SetMinimizeButton(bool on);
    void SetMaximizeButton(bool on);
    int Frame() const { return m_frame; }
    void SetFrame(int code);
    int Placement() const { return m_placement; }
    void SetPlacement(int code);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    Picture Backdrop() const { return m_backdrop; }
    void SetBackdrop(const Picture& picture);
    bool HasBackColor() const { return m_hasBackColor; }
    void SetHasBackColor(bool on);
    // Colour as 0xRRGGBB.
    unsigned BackColor() const { return m_backColor; }
    void SetBackColor(unsigned rgb);

    MenuBar* GetMenuBar() const { return m_menuBar; }
    void SetMenuBar(MenuBar* bar);
    void SetMenuBarVisible(bool) {}

    // Binds the menu item called `itemName` to `handler` for this window. A menu handler reports
    // nothing back: a choice ends at the front-most window that binds the item, as there is no
    // application-level handler to pass an unhandled one on to. A handler written to return a
    // "handled" flag is bound with that flag dropped.
    void AddMenuHandler(const QString& itemName, std::function<void()> handler);
    bool HasMenuHandler(const QString& itemName) const;
    // Runs the bound handler; false when none is bound (or the window is closed).
    bool RunMenuHandler(const QString& itemName);

    // The control called `name`, or null.
    Control* FindControl(const QString& name) const;
    // The control called `name` as kind T; NilObjectError when there is none of that kind.
    template <class T> T& Get(const QString& name) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return m_controls; }

    // The window's toolbar, if it has one.
    Toolbar* GetToolbar() const { return m_toolbar; }

    bool SaveAsPng(const QString& path);

    // --- framework internals -----------------------------------------------------------------
    QWidget* widget() const;
    QWidget* contentWidget() const;
    void pressDefaultButton();
    void pressCancelButton();
    void contentResized(int width, int height);
    void anchorReference(int& width, int& height) const;
    void refreshControls();
    void setToolbar(Toolbar* toolbar);
    // Height of what the window shows above its content area (menu bar, toolbar).
    int chromeHeight() const;
    void build();
    void open();
    quint64 frontStamp() const { return m_frontStamp; }
    void markFront();
    // Deletes the window once control is back in the event loop (after the running handler).
    void destroyLater();
    void setOpener(Window* opener) { m_opener = opener; }

protected:
    Window();

    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    virtual void Event_Open() {}
    virtual void Event_Close() {}

    // Creates a control of kind T called `name` at the given window coordinates.
    template <class T> T& Add(const QString& name, int left, int top, int width, int height);
    // Creates a control without a place of its own (Timer, Toolbar).
    template <class T> T& Add(const QString& name);
    // The same, keeping the control in `ref`, the member its accessor returns.
    template <class T>
    T& Add(ControlRef<T>& ref, const QString& name, int left, int top, int width, int height) {
        ref.m_control = &Add<T>(name, left, top, width, height);
        return *ref.m_control;
    }
    template <class T> T& Add(ControlRef<T>& ref, const QString& name) {
        ref.m_control = &Add<T>(name);
        return *ref.m_control;
    }

private:
    enum class State { Building, Open, Closing, Closed };
    void adopt(std::unique_ptr<Control> control);
    void applyFlags();
    void applySize();
    void applyModality();
    void showBuilt();

    std::unique_ptr<detail::WindowWidget> m_widget;
    State m_state = State::Building;
    bool m_opened = false;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::map<QString, std::function<void()>> m_menuHandlers;
    MenuBar* m_menuBar = nullptr;
    Toolbar* m_toolbar = nullptr;
    Picture m_backdrop;
    int m_width = 600, m_height = 400;
    int m_minWidth = 64, m_minHeight = 64, m_maxWidth = 32000, m_maxHeight = 32000;
    bool m_resizeable = false;
    bool m_closeButton = true, m_minimizeButton = false, m_maximizeButton = false;
    int m_frame = 0;
    int m_placement = 0;
    bool m_visible = true;
    bool m_placed = false;
    bool m_hasBackColor = false;
    unsigned m_backColor = 0xffffff;
    bool m_contentLaidOut = false;
    quint64 m_frontStamp = 0;
    Window* m_opener = nullptr; // the window whose handler built this one, if it said so
    Window* m_owner = nullptr;  // the window this dialog blocks while it is shown
};

// Base of every program window class T: gives T its accessor.
template <class T> class WindowOf : public Window {
public:
    // The open window of class T, or a newly built one (see the header comment).
    static T& instance() { return instanceOver(nullptr); }
    // The same, for a frame-8 dialog that `opener` (a window's handler) shows: a newly built one
    // blocks `opener`, whichever window is in front. Null: it blocks the window in front.
    static T& instanceOver(Window* opener) {
        if (Window* open = detail::openWindowOf(typeid(T)))
            return static_cast<T&>(*open);
        T* window = new T();
        window->setOpener(opener);
        detail::registerWindow(typeid(T), window);
        window->build();
        return *window;
    }
    // True while a window of class T is open; builds nothing.
    static bool isOpen() { return detail::openWindowOf(typeid(T)) != nullptr; }
};

// Every open window, oldest first.
std::vector<Window*> OpenWindows();

// --- template definitions ------------------------------------------------------------------------

[[noreturn]] void throwNoControl(const QString& window, const QString& name);

template <class T> T& Window::Get(const QString& name) const {
    if (auto* typed = dynamic_cast<T*>(FindControl(name)))
        return *typed;
    throwNoControl(Title(), name);
}

template <class T> T& Window::Add(const QString& name, int left, int top, int width, int height) {
    auto control = std::unique_ptr<T>(new T(*this, name));
    T& ref = *control;
    adopt(std::move(control));
    ref.SetBounds(left, top, width, height);
    return ref;
}

template <class T> T& Window::Add(const QString& name) {
    auto control = std::unique_ptr<T>(new T(*this, name));
    T& ref = *control;
    adopt(std::move(control));
    return ref;
}

} // namespace fw
