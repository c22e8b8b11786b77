#pragma once

// The application object, start-up, the event loop, quitting and the uncaught-error path.
//
// Start-up (fw::Run):
//   1. Run makes the Qt application and calls `startup`, which creates the program's application
//      object (a subclass of fw::Application) and asks for its default window through that
//      window's accessor. While the application's Open event has not run, a window built by an
//      accessor runs its layout and control creation only; its controls' Open events and its own
//      Open are held back.
//   2. The event loop starts. The application's Event_Open runs first and to its end; then the
//      held-back windows open (controls' Open events, window Open, shown), in the order built.
//   3. The loop runs until Quit. Run returns the exit code; the application object is destroyed.
//
// Quit(code): closes every open window first, newest first, so each Close event runs (a Close
// handler may still use every control of its window); then ends the event loop with `code`, and
// with it every loop running inside it: an alert or file dialog that waits for a person returns
// (with the answer that dismisses it), and one asked for later returns at once. That holds before
// the main loop has started too: an alert of the start-up ends when Quit is called, and the main
// loop then never starts. The system asking the application to quit (the platform's own Quit
// command, logging out) and SIGTERM, SIGINT and SIGHUP take the same road with code 0. Calling
// Quit again while it is closing windows does nothing more.
//
// Uncaught errors: every handler the framework calls runs under one guard. An exception that
// escapes a handler (fw::NilObjectError for a missing object, or any std::exception) shows one
// alert, "An unexpected error occurred and the program has to close." plus the error's text, and
// then ends the program through Quit with exit code 1. The handler's remaining work does not run;
// nothing crashes silently.
//
// Tests: construct an Application subclass, build windows through accessors, then call Start()
// to run the application's Open and the held-back window Opens. See seams.h for Quit.

#include "framework/errors.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QObject;

namespace fw {

class MenuBar;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object, or null before it is made.
    static Application* Current();

    // The application's menu bar (may be null). Not owned.
    MenuBar* GetMenuBar() const { return m_menuBar; }
    void SetMenuBar(MenuBar* bar) { m_menuBar = bar; }

    // True until Start() has run the application's Open event.
    bool OpenPending() const { return m_openPending; }

    // Runs Event_Open, then the Open of every window built before it. Run calls it from the
    // event loop; tests call it directly. Runs once.
    void Start();

protected:
    virtual void Event_Open() {}

private:
    std::unique_ptr<QObject> m_systemQuit;
    MenuBar* m_menuBar = nullptr;
    bool m_openPending = true;
    bool m_started = false;
};

// Makes the Qt application, calls `startup` (which returns the program's application object
// after asking for the default window), runs the event loop and returns the exit code.
int Run(int argc, char** argv, const std::function<std::unique_ptr<Application>()>& startup);

// Closes every open window (their Close events run), then ends the program with `code`.
void Quit(int code = 0);

// True once Quit has been asked for in this run.
bool QuitRequested();

// Runs `handler` under the uncaught-error guard. The framework uses it for every event; program
// code needs it only for callbacks it hands to Qt itself (it should not).
void Guarded(const std::function<void()>& handler);

// The uncaught-error path: one alert with `message`, then the program ends with exit code 1.
void ReportUncaughtError(const QString& message);

} // namespace fw
