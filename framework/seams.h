#pragma once

// Test seams of the user-interface half of the framework: the one place where tests replace what
// would otherwise wait for a person, open a browser, leave the process or need real time.
//
// Every test process switches them on once (tests/support/test_main.cpp calls
// TestSeams::Install()); program code never touches this header. With the seams installed:
//
// clang-format off
//   Message boxes   An alert returns at once. A question (any message box with buttons other than
//                   OK alone) takes the next scripted answer (ScriptAnswer(6) for Yes); with none
//                   scripted it answers 7 (No) and records a problem. Every text shown is kept in
//                   Messages(), alerts and questions alike, in order.
//   File dialogs    Open and save dialogs take the next scripted result (ScriptFileDialog(path), or
//                   ScriptFileDialogCancel()); with none scripted they give nothing and record a
//                   problem. FileDialogs() keeps what each dialog was asked to show.
//   Open a URL      Recorded in OpenedUrls(); no browser starts.
//   Quit            Recorded in QuitCodes() after the open windows have been closed (their Close
//                   events run as in production); the test process keeps running.
//   Sound           Play is recorded in SoundPlays() (the file's path); nothing is played.
//   Screen          Screen(0) reports SetScreenSize's size (1440×900 until set), all of it
//                   available.
//   Selection       The platform's primary selection (X11: whatever text was last selected,
//                   pasted with the middle button) is simulated, as the offscreen platform has
//                   none: SetPrimarySelection(text) puts text there, PrimarySelection() reads it.
//   Timers          Never fire by themselves. AdvanceClock(ms) moves a virtual clock and delivers
//                   every Action that falls due, in time order (a repeating timer fires once per
//                   period passed); FireTimer(timer) delivers one Action of an armed timer now.
//   Uncaught errors The error path records the message in UncaughtErrors() and does not end the
//                   process.
//   Presses         A press the user could not make (Push on a push button, or Click on a toolbar
//                   item, that is disabled, hidden, closed or on a window blocked by a dialog) does
//                   nothing, as without the seams; made from outside every event handler (by the
//                   test itself or a helper it calls) it is also a problem. Program code runs
//                   inside a handler and may still press its own controls, refused or not.
//   Clean-up        ProcessEvents() runs pending events and destroys closed windows, so tests can
//                   check that a closed window is gone.
// clang-format on
//
// A problem (unscripted question or dialog, an answer or dialog result left over at the end of a
// test, an uncaught error nobody took, a press the user could not make) makes the test fail: the
// test main checks TakeProblems() after each test. Tests that expect one take it themselves with
// TakeProblems() or TakeUncaughtErrors().

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace fw {

class Timer;

// What a file dialog was asked to show.
struct FileDialogRecord {
    enum class Kind { Open, Save } kind = Kind::Open;
    QString title;            // open dialog title
    QString initialFolder;    // open dialog initial folder (absolute path, may be empty)
    QString startFolder;      // the folder the dialog opens in (an existing one)
    QString filterName;       // file type name ("text/csv")
    QString filterTypeCode;   // file type code ("CSV")
    QString filterExtensions; // "csv;CSV"
    QString defaultName;      // save dialog default file name
};

// One message box as shown.
struct MessageRecord {
    QString text;
    int buttons = 0;
    QString title;
    int answer = 0;
};

class TestSeams {
public:
    // Switches every seam to its test form for the rest of the process.
    static void Install();
    static bool Installed();
    // Forgets every script and record, and a quit already asked for (QuitRequested is false
    // again); the screen size and the clock stay.
    static void Reset();

    // Message boxes.
    static void ScriptAnswer(int code);
    static QStringList Messages();
    static QList<MessageRecord> MessageLog();

    // File dialogs. An empty path is not a valid script: use ScriptFileDialogCancel().
    static void ScriptFileDialog(const QString& absolutePath);
    static void ScriptFileDialogCancel();
    static QList<FileDialogRecord> FileDialogs();

    static QStringList OpenedUrls();
    static QList<int> QuitCodes();
    static QStringList SoundPlays();

    static void SetPrimarySelection(const QString& text);
    static QString PrimarySelection();

    static void SetScreenSize(int width, int height);

    // Virtual clock for timers (milliseconds since the process started its seams).
    static qint64 Now();
    static void AdvanceClock(qint64 ms);
    // Delivers one Action of `timer` now, as if its period had passed; false when it is off.
    static bool FireTimer(Timer& timer);

    static QStringList UncaughtErrors();
    static QStringList TakeUncaughtErrors();

    // Runs pending events, then destroys windows closed meanwhile.
    static void ProcessEvents();

    // What went wrong with the scripts: unscripted questions or dialogs, scripts left over,
    // uncaught errors nobody took. Clears the list and the leftover scripts.
    static QStringList TakeProblems();

    // --- used by the framework itself --------------------------------------------------------
    static std::optional<int> NextAnswer(const MessageRecord& shown);
    static void RecordMessage(const MessageRecord& shown);
    // nullopt: no script (problem recorded); otherwise "" for cancel or the chosen path.
    static std::optional<QString> NextFileDialogResult(const FileDialogRecord& shown);
    static void RecordUrl(const QString& url);
    static void RecordQuit(int code);
    static void RecordSound(const QString& path);
    static void RecordUncaughtError(const QString& message);
    // A Push or Click that did nothing; `what` names the control and why ("button PushButton1
    // (it is disabled)").
    static void RecordRefusedPress(const QString& what);
    static int ScreenWidth();
    static int ScreenHeight();
};

} // namespace fw
