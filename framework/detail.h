#pragma once

// Framework internals shared between framework sources. Program code does not include this.

#include <QString>
#include <QUtf8StringView>
#include <exception>
#include <functional>
#include <optional>

namespace fw {

class Timer;
class Window;

void ReportUncaughtError(const QString& message);

namespace detail {

// The text of UTF-8 bytes, every character kept. QString::fromUtf8 drops a U+FEFF at the very
// start, taking it for a byte order mark; a stored value or a list cell that starts with one holds
// it as written, and an export and import must give it back unchanged.
QString textOfUtf8(QUtf8StringView utf8);

// Counts the event handlers running now. Every event reaches program code through guarded, so
// program code runs at a depth above 0; a call from outside every handler (a test's own) at 0.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    static bool Inside();
};

// Runs an event handler under the uncaught-error guard; returns `fallback` when it failed.
template <class R, class F> R guardedCall(F&& handler, R fallback) {
    const HandlerScope scope;
    try {
        return handler();
    } catch (const std::exception& error) {
        ReportUncaughtError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportUncaughtError(QStringLiteral("unknown error"));
    }
    return fallback;
}

template <class F> void guarded(F&& handler) {
    const HandlerScope scope;
    try {
        handler();
    } catch (const std::exception& error) {
        ReportUncaughtError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportUncaughtError(QStringLiteral("unknown error"));
    }
}

// Raises an event held in a std::function member, when bound.
template <class... Args> void raise(const std::function<void(Args...)>& event, Args... args) {
    if (event)
        guarded([&] { event(args...); });
}

// Timers under the test seams (virtual clock).
std::optional<qint64> nextTimerDeadline();
void fireDueTimers(qint64 now);
bool fireTimerNow(Timer& timer);

// Under the test seams a quit ends no process: TestSeams::Reset forgets it, as a new run would.
void forgetQuitRequest();

// Windows built while the application's Open is pending, opened by Application::Start.
void holdBackOpen(Window* window);
void openHeldBackWindows();

// The window in front that a new dialog belongs to, or null.
Window* frontWindow(const Window* except);

} // namespace detail
} // namespace fw
