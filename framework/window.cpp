/*
 * Backs each program window with a QMainWindow whose central widget paints the backdrop and
 * reports content resizes. One registry tracks all windows: the live ones, open ones by type in
 * opening order, ones whose opening is held back, and a counter that stamps the front window.
 * Layout, CreateControls and AddMenuHandlers build a window, and open() sets tab order, raises the
 * Open events and shows it. Close() raises Close and hides the widget, then deletes widget and
 * window once control is back in the event loop. Sizes are kept as content sizes, with the menu
 * bar and toolbar added as chrome height.
 */
#include "framework/window.h"

#include "framework/application.h"
#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/detail.h"
#include "framework/menu.h"
#include "framework/seams.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <set>

namespace fw {
namespace detail {

// The content area: draws the backdrop and tells the window when its size changes.
class ContentWidget : public QWidget {
public:
    explicit ContentWidget(Window& owner) : m_owner(owner) {}

protected:
    // The back color fills first and the backdrop is drawn over it at the top-left, unscaled.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_owner.HasBackColor())
            painter.fillRect(rect(), QColor::fromRgb(m_owner.BackColor()));
        if (const QImage* image = m_owner.Backdrop().image())
            painter.drawImage(0, 0, *image);
    }
    void resizeEvent(QResizeEvent*) override { m_owner.contentResized(width(), height()); }

private:
    Window& m_owner;
};

void releaseDialogsOver(const QWidget* widget);

class WindowWidget : public QMainWindow {
public:
    explicit WindowWidget(Window& owner) : m_owner(owner) {
        auto* content = new ContentWidget(owner);
        setCentralWidget(content);
        // Deletion is left to destroyLater, so a close never deletes the widget from under its
        // Window.
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // Runs while the widgets inside are still alive, whoever deletes this one.
    ~WindowWidget() override { releaseDialogsOver(this); }
    WindowWidget(const WindowWidget&) = delete;
    WindowWidget& operator=(const WindowWidget&) = delete;
    Window& owner() const { return m_owner; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The close box (or the system) asks: take the same road as Close(). A window laid out
        // without a close box is closed only by the program itself; a window manager's close key
        // would otherwise take it away and leave the program running with nothing on screen.
        event->ignore();
        if (m_owner.IsOpen() && m_owner.CloseButton())
            m_owner.Close();
    }
    // Return, Enter or Escape with no modifier, or from the keypad, press the default or cancel
    // button; other keys and combinations go to QMainWindow.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                m_owner.pressDefaultButton();
                return;
            }
            if (event->key() == Qt::Key_Escape) {
                m_owner.pressCancelButton();
                return;
            }
        }
        QMainWindow::keyPressEvent(event);
    }
    // Activation by the user or the system updates the front stamp used to pick a dialog's owner.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            m_owner.markFront();
        return QMainWindow::event(event);
    }

private:
    Window& m_owner;
};

namespace {

// open records each window's type for openWindowOf; heldBack holds windows built while the
// application's opening is pending; live holds every constructed, undestroyed window, closed ones
// awaiting deletion included; frontCounter only grows, so a higher stamp means more recently in
// front.
struct Registry {
    std::vector<std::pair<std::type_index, Window*>> open; // oldest first
    std::vector<Window*> heldBack;
    std::set<Window*> live;
    quint64 frontCounter = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Removes the window from open and heldBack only; it stays in live until its destructor runs.
void unregister(Window* window) {
    auto& open = registry().open;
    open.erase(std::remove_if(open.begin(), open.end(),
                              [window](const auto& entry) { return entry.second == window; }),
               open.end());
    auto& held = registry().heldBack;
    held.erase(std::remove(held.begin(), held.end(), window), held.end());
}

} // namespace

// Dialogs opened over a window are Qt children of its widget; they live on by themselves.
void releaseDialogsOver(const QWidget* widget) {
    // Re-parenting with the dialog's own flags keeps it a separate top-level window rather than a
    // child widget.
    for (Window* other : registry().live) {
        QWidget* dialog = other->widget();
        if (dialog && dialog != widget && dialog->parentWidget() == widget)
            dialog->setParent(nullptr, dialog->windowFlags());
    }
}

// The oldest still-open window of that type, or nullptr when there is none.
Window* openWindowOf(std::type_index type) {
    for (const auto& [t, window] : registry().open)
        if (t == type && window->IsOpen())
            return window;
    return nullptr;
}

void registerWindow(std::type_index type, Window* window) {
    registry().open.emplace_back(type, window);
}

void holdBackOpen(Window* window) {
    registry().heldBack.push_back(window);
}

// The list is swapped out first, so windows held back while these open land in a fresh list;
// windows closed while held back are skipped.
void openHeldBackWindows() {
    std::vector<Window*> held;
    held.swap(registry().heldBack);
    for (Window* window : held)
        if (window->IsOpen())
            window->open();
}

// The open, visible window other than `except` with the highest front stamp, or nullptr.
Window* frontWindow(const Window* except) {
    Window* best = nullptr;
    for (const auto& [type, window] : registry().open) {
        if (window == except || !window->IsOpen() || !window->widget()->isVisible())
            continue;
        if (!best || window->frontStamp() > best->frontStamp())
            best = window;
    }
    return best;
}

} // namespace detail

std::vector<Window*> OpenWindows() {
    std::vector<Window*> windows;
    for (const auto& [type, window] : detail::registry().open)
        if (window->IsOpen())
            windows.push_back(window);
    return windows;
}

void throwControlNotMade() {
    throw NilObjectError(QStringLiteral("a control was asked for before its window made it"));
}

void throwNoControl(const QString& window, const QString& name) {
    throw NilObjectError(
        QStringLiteral("window \"%1\" has no control \"%2\" of that kind").arg(window, name));
}

Window::Window() : m_widget(std::make_unique<detail::WindowWidget>(*this)) {
    detail::registry().live.insert(this);
    applyFlags();
    applySize();
}

// The state becomes Closed before anything is torn down; windows whose opener was this one lose
// that pointer, so applyModality never follows it.
Window::~Window() {
    m_state = State::Closed;
    detail::unregister(this);
    detail::registry().live.erase(this);
    for (Window* other : detail::registry().live)
        if (other->m_opener == this)
            other->m_opener = nullptr;
    if (m_menuBar)
        m_menuBar->forget(*this);
    // The widgets go first, while every control they might still call is alive; the controls
    // raise no events for a closed window.
    m_widget.reset();
    m_controls.clear();
}

QWidget* Window::widget() const {
    return m_widget.get();
}

QWidget* Window::contentWidget() const {
    return m_widget->centralWidget();
}

// The content size is read back after Layout, so a toolbar made in CreateControls grows the window
// by its own height while applySize keeps that content size; while the application's opening is
// pending, the window waits in heldBack instead of opening.
void Window::build() {
    detail::guarded([this] { Layout(); });
    m_width = Width();
    m_height = Height();
    detail::guarded([this] { CreateControls(); });
    // A toolbar made with the controls sits above the content area: the window grows by its
    // height, so the content area keeps the size Layout gave it.
    if (m_toolbar)
        applySize();
    detail::guarded([this] { AddMenuHandlers(); });
    Application* app = Application::Current();
    if (app && app->OpenPending())
        detail::holdBackOpen(this);
    else
        open();
}

// Runs only once, and not once IsOpen() is false.
void Window::open() {
    if (m_opened || !IsOpen())
        return;
    m_opened = true;
    // Focus order: controls with a tab index first, in index order, then the others as created.
    std::vector<Control*> order;
    for (auto& control : m_controls)
        if (control->widget() && control->widget()->focusPolicy() != Qt::NoFocus)
            order.push_back(control.get());
    // Tab indices 2, -1 and 0 give the order 0, 2, then -1; stable_sort keeps creation order among
    // equal indices and among controls without one.
    std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) {
        const int ia = a->TabIndex() < 0 ? INT_MAX : a->TabIndex();
        const int ib = b->TabIndex() < 0 ? INT_MAX : b->TabIndex();
        return ia < ib;
    });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());

    refreshControls();
    for (size_t i = 0; i < m_controls.size(); ++i)
        m_controls[i]->raiseOpen();
    detail::guarded([this] { Event_Open(); });
    // Event_Open may have closed the window, so the state moves to Open only from Building, and
    // showing needs the window still open.
    if (m_state == State::Building)
        m_state = State::Open;
    if (IsOpen() && m_visible)
        showBuilt();
}

void Window::showBuilt() {
    applyModality();
    // Placement 2 centres on screen 0 unless SetLeft or SetTop placed the window: 800×600 on
    // 1920×1080 goes to (560, 240).
    if (m_placement == 2 && !m_placed) {
        const Screen screen(0);
        QRect g = m_widget->geometry();
        g.moveTo((screen.Width() - g.width()) / 2, (screen.Height() - g.height()) / 2);
        m_widget->setGeometry(g);
    } else if (m_frame == 8 && m_owner && !m_placed) {
        // A dialog that locks its window shows in front of it, not wherever the system puts
        // new windows.
        QRect g = m_widget->geometry();
        g.moveCenter(m_owner->widget()->geometry().center());
        m_widget->setGeometry(g);
    }
    m_widget->show();
    markFront();
}

void Window::applyModality() {
    // Only a frame-8 dialog not yet shown gets an owner; once visible, its modality stays as it
    // is.
    if (m_frame != 8 || m_widget->isVisible())
        return;
    // The opener, when it is still there to be blocked: a menu choice or a scripted click does not
    // bring it forward, yet its dialog must lock it rather than whatever window is in front.
    const bool openerShown =
        m_opener && m_opener != this && m_opener->IsOpen() && m_opener->widget()->isVisible();
    m_owner = openerShown ? m_opener : detail::frontWindow(this);
    if (m_owner) {
        // Parenting to the owner's widget, with the dialog's own flags, makes WindowModal lock
        // just that window; without an owner the dialog locks the whole application.
        m_widget->setParent(m_owner->widget(), m_widget->windowFlags());
        m_widget->setWindowModality(Qt::WindowModal);
    } else {
        m_widget->setWindowModality(Qt::ApplicationModal);
    }
}

// Blocked when a visible frame-8 window is owned by this one, or has no owner and is
// application-modal.
bool Window::IsBlocked() const {
    for (const auto& [type, window] : detail::registry().open) {
        if (window == this || !window->IsOpen() || window->m_frame != 8 ||
            !window->m_widget->isVisible())
            continue;
        if (window->m_owner == this ||
            (!window->m_owner && window->m_widget->windowModality() == Qt::ApplicationModal))
            return true;
    }
    return false;
}

void Window::markFront() {
    m_frontStamp = ++detail::registry().frontCounter;
}

void Window::Show() {
    if (!IsOpen())
        return;
    m_visible = true;
    if (!m_widget->isVisible())
        showBuilt();
    m_widget->raise();
    m_widget->activateWindow();
    markFront();
}

// Event_Close runs in the Closing state, so a Close() from inside it returns at once; the handler
// cannot keep the window open.
void Window::Close() {
    if (m_state == State::Closing || m_state == State::Closed)
        return;
    m_state = State::Closing;
    detail::guarded([this] { Event_Close(); });
    m_state = State::Closed;
    detail::unregister(this);
    m_widget->hide();
    destroyLater();
}

void Window::destroyLater() {
    m_state = State::Closed;
    detail::unregister(this);
    // Qt deletes the widget once the running handler has returned to the event loop; the window
    // follows it, so its controls outlive the widgets that might still call them.
    QObject::connect(m_widget.get(), &QObject::destroyed, [this] {
        // The widget is already being destroyed, so the pointer is released instead of being
        // deleted again by the destructor.
        static_cast<void>(m_widget.release());
        delete this;
    });
    m_widget->deleteLater();
}

QString Window::Title() const {
    return m_widget->windowTitle();
}

void Window::SetTitle(const QString& title) {
    m_widget->setWindowTitle(title);
}

int Window::Width() const {
    return m_widget->width();
}

// Content height: the menu bar and toolbar above the content area are left out.
int Window::Height() const {
    return m_widget->height() - chromeHeight();
}

int Window::chromeHeight() const {
    // The main-window layout places the menu bar and the toolbar lazily; place them now.
    if (QLayout* layout = m_widget->layout())
        layout->activate();
    // The content area's top edge is the combined height of the bars above it.
    return contentWidget()->y();
}

// The bounds are set before width and height, so the final size is clamped to the final bounds.
void Window::ApplyProperties(const WindowProperties& p) {
    SetTitle(p.title);
    SetMinWidth(p.minWidth);
    SetMinHeight(p.minHeight);
    SetMaxWidth(p.maxWidth);
    SetMaxHeight(p.maxHeight);
    SetWidth(p.width);
    SetHeight(p.height);
    SetResizeable(p.resizeable);
    SetCloseButton(p.closeButton);
    SetMinimizeButton(p.minimizeButton);
    SetMaximizeButton(p.maximizeButton);
    SetFrame(p.frame);
    SetPlacement(p.placement);
    SetHasBackColor(p.backColor.has_value());
    if (p.backColor)
        SetBackColor(*p.backColor);
}

// The current height is read back so that only the width changes.
void Window::SetWidth(int width) {
    m_width = width;
    m_height = Height();
    applySize();
}

void Window::SetHeight(int height) {
    m_width = Width();
    m_height = height;
    applySize();
}

// With 1280×800 available and 60 pixels of chrome, a request for 1600×900 becomes 1280×740; when
// the screen reports no size, the request stands.
void Window::SetSizeWithinScreen(int width, int height) {
    const Screen screen(0);
    m_width = width;
    m_height = height;
    if (screen.AvailableWidth() > 0 && screen.AvailableHeight() > 0) {
        m_width = std::min(m_width, screen.AvailableWidth());
        m_height = std::min(m_height, screen.AvailableHeight() - chromeHeight());
    }
    applySize();
}

int Window::Left() const {
    return m_widget->geometry().x();
}

int Window::Top() const {
    return m_widget->geometry().y();
}

void Window::SetLeft(int left) {
    QRect g = m_widget->geometry();
    g.moveLeft(left);
    m_widget->setGeometry(g);
    // Marks the position as chosen, so showBuilt does not centre the window later.
    m_placed = true;
}

void Window::SetTop(int top) {
    QRect g = m_widget->geometry();
    g.moveTop(top);
    m_widget->setGeometry(g);
    m_placed = true;
}

void Window::SetMinWidth(int v) {
    m_minWidth = std::max(1, v);
    m_width = Width();
    m_height = Height();
    applySize();
}

void Window::SetMinHeight(int v) {
    m_minHeight = std::max(1, v);
    m_width = Width();
    m_height = Height();
    applySize();
}

void Window::SetMaxWidth(int v) {
    m_maxWidth = std::max(1, v);
    m_width = Width();
    m_height = Height();
    applySize();
}

void Window::SetMaxHeight(int v) {
    m_maxHeight = std::max(1, v);
    m_width = Width();
    m_height = Height();
    applySize();
}

void Window::applySize() {
    // Inverted bounds are swapped: a minimum of 400 and a maximum of 300 allow 300 to 400.
    const int minW = std::min(m_minWidth, m_maxWidth), maxW = std::max(m_minWidth, m_maxWidth);
    const int minH = std::min(m_minHeight, m_maxHeight), maxH = std::max(m_minHeight, m_maxHeight);
    m_width = std::clamp(m_width, minW, maxW);
    m_height = std::clamp(m_height, minH, maxH);
    // The stored sizes are content sizes; the widget gets the chrome height added to each vertical
    // bound.
    const int chrome = chromeHeight();
    if (m_resizeable) {
        m_widget->setMinimumSize(minW, minH + chrome);
        m_widget->setMaximumSize(maxW, maxH + chrome);
        m_widget->resize(m_width, m_height + chrome);
    } else {
        m_widget->setFixedSize(m_width, m_height + chrome);
    }
}

void Window::SetResizeable(bool on) {
    m_resizeable = on;
    m_width = Width();
    m_height = Height();
    applySize();
}

void Window::SetCloseButton(bool on) {
    m_closeButton = on;
    applyFlags();
}

void Window::SetMinimizeButton(bool on) {
    m_minimizeButton = on;
    applyFlags();
}

void Window::SetMaximizeButton(bool on) {
    m_maximizeButton = on;
    applyFlags();
}

void Window::SetFrame(int code) {
    m_frame = code;
    applyFlags();
}

void Window::SetPlacement(int code) {
    m_placement = code;
}

void Window::applyFlags() {
    Qt::WindowFlags flags =
        (m_frame == 8 ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_closeButton)
        flags |= Qt::WindowCloseButtonHint;
    if (m_minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    // setWindowFlags hides a visible widget, so it is shown again.
    const bool shown = m_widget->isVisible();
    m_widget->setWindowFlags(flags);
    if (shown)
        m_widget->show();
}

// Before the window has opened only the wish is recorded; open() shows the window when m_visible
// is true.
void Window::SetVisible(bool visible) {
    m_visible = visible;
    if (!IsOpen())
        return;
    if (visible && m_opened)
        Show();
    else if (!visible)
        m_widget->hide();
}

void Window::SetBackdrop(const Picture& picture) {
    m_backdrop = picture;
    contentWidget()->update();
}

void Window::SetHasBackColor(bool on) {
    m_hasBackColor = on;
    contentWidget()->update();
}

void Window::SetBackColor(unsigned rgb) {
    // Only the low 24 bits, the RGB part, are kept.
    m_backColor = rgb & 0xffffffu;
    contentWidget()->update();
}

void Window::SetMenuBar(MenuBar* bar) {
    // The content size from before the bar is attached is restored, so the window grows by the
    // bar's height.
    const int width = Width();
    const int height = Height();
    detail::attachMenuBar(*this, bar);
    m_menuBar = bar;
    m_width = width;
    m_height = height;
    applySize();
}

void Window::AddMenuHandler(const QString& itemName, std::function<void()> handler) {
    m_menuHandlers[itemName] = std::move(handler);
}

bool Window::HasMenuHandler(const QString& itemName) const {
    return m_menuHandlers.count(itemName) != 0;
}

// False when no handler has that name or the window is not open.
bool Window::RunMenuHandler(const QString& itemName) {
    auto it = m_menuHandlers.find(itemName);
    if (it == m_menuHandlers.end() || !IsOpen())
        return false;
    const std::function<void()> handler = it->second; // the handler may close this window
    detail::guarded(handler);
    return true;
}

Control* Window::FindControl(const QString& name) const {
    for (const auto& control : m_controls)
        if (control->Name() == name)
            return control.get();
    return nullptr;
}

void Window::adopt(std::unique_ptr<Control> control) {
    m_controls.push_back(std::move(control));
}

void Window::setToolbar(Toolbar* toolbar) {
    m_toolbar = toolbar;
}

void Window::anchorReference(int& width, int& height) const {
    // Until the content area has had its first resize event, the stored content size stands in for
    // its geometry.
    if (m_contentLaidOut) {
        width = contentWidget()->width();
        height = contentWidget()->height();
    } else {
        width = m_width;
        height = m_height;
    }
}

void Window::contentResized(int width, int height) {
    m_contentLaidOut = true;
    for (auto& control : m_controls)
        control->anchorTo(width, height);
}

void Window::refreshControls() {
    for (auto& control : m_controls)
        control->refreshState();
}

// The first default button, in creation order, that is enabled and shown in the window is pressed.
void Window::pressDefaultButton() {
    for (auto& control : m_controls)
        if (auto* button = dynamic_cast<PushButton*>(control.get()))
            if (button->Default() && button->EnabledInWindow() && button->ShownInWindow()) {
                button->Push();
                return;
            }
}

void Window::pressCancelButton() {
    for (auto& control : m_controls)
        if (auto* button = dynamic_cast<PushButton*>(control.get()))
            if (button->Cancel() && button->EnabledInWindow() && button->ShownInWindow()) {
                button->Push();
                return;
            }
}

// Polishing and activating the layout first make the grab match the laid-out window, even one not
// yet shown.
bool Window::SaveAsPng(const QString& path) {
    m_widget->ensurePolished();
    if (QLayout* layout = m_widget->layout())
        layout->activate();
    return m_widget->grab().save(path, "PNG");
}

} // namespace fw
