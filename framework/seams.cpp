/*
 * Keeps the scripts and records of every test seam in one process-wide state, which the
 * framework's hooks read and append to and which tests script, inspect and drain. Scripted answers
 * and file-dialog results are queues taken front first; when a queue runs out, a problem is
 * recorded instead of waiting. TakeProblems gathers the recorded problems, leftover scripts and
 * uncaught errors, then clears them, so no test inherits another's debts. A handler-depth counter
 * separates presses made by program code from presses made by the test, and a virtual clock moves
 * only through AdvanceClock.
 */
#include "framework/seams.h"

#include "framework/detail.h"

#include <QCoreApplication>
#include <QEvent>
#include <deque>

namespace fw {
namespace {

// Lives in a function-local static, created on first use; Reset clears everything but installed,
// the screen size and the clock.
struct SeamState {
    bool installed = false;
    std::deque<int> answers;
    QList<MessageRecord> messages;
    std::deque<QString> fileResults; // "" = cancel
    QList<FileDialogRecord> fileDialogs;
    QStringList urls;
    QList<int> quits;
    QStringList sounds;
    QStringList uncaught;
    QStringList problems;
    int screenWidth = 1440;
    int screenHeight = 900;
    qint64 now = 0;
    QString primarySelection;
};

SeamState& state() {
    static SeamState s;
    return s;
}

// Count of HandlerScope objects alive; above zero while program code runs inside a handler, nested
// handlers included.
int g_handlerDepth = 0;

} // namespace

namespace detail {

HandlerScope::HandlerScope() {
    ++g_handlerDepth;
}

HandlerScope::~HandlerScope() {
    --g_handlerDepth;
}

bool HandlerScope::Inside() {
    return g_handlerDepth > 0;
}

} // namespace detail

void TestSeams::Install() {
    state().installed = true;
}

bool TestSeams::Installed() {
    return state().installed;
}

void TestSeams::Reset() {
    SeamState& s = state();
    s.answers.clear();
    s.messages.clear();
    s.fileResults.clear();
    s.fileDialogs.clear();
    s.urls.clear();
    s.quits.clear();
    s.sounds.clear();
    s.uncaught.clear();
    s.problems.clear();
    s.primarySelection.clear();
    detail::forgetQuitRequest();
}

void TestSeams::ScriptAnswer(int code) {
    state().answers.push_back(code);
}

QStringList TestSeams::Messages() {
    QStringList texts;
    for (const MessageRecord& m : state().messages)
        texts << m.text;
    return texts;
}

QList<MessageRecord> TestSeams::MessageLog() {
    return state().messages;
}

void TestSeams::ScriptFileDialog(const QString& absolutePath) {
    state().fileResults.push_back(absolutePath);
}

void TestSeams::ScriptFileDialogCancel() {
    state().fileResults.push_back(QString());
}

QList<FileDialogRecord> TestSeams::FileDialogs() {
    return state().fileDialogs;
}

QStringList TestSeams::OpenedUrls() {
    return state().urls;
}

QList<int> TestSeams::QuitCodes() {
    return state().quits;
}

QStringList TestSeams::SoundPlays() {
    return state().sounds;
}

void TestSeams::SetPrimarySelection(const QString& text) {
    state().primarySelection = text;
}

QString TestSeams::PrimarySelection() {
    return state().primarySelection;
}

void TestSeams::SetScreenSize(int width, int height) {
    state().screenWidth = width;
    state().screenHeight = height;
}

qint64 TestSeams::Now() {
    return state().now;
}

// Example: now 0, a 100 ms repeating timer, AdvanceClock(250): deadlines 100 and 200 fire with now
// set to each, the next deadline 300 lies past 250, and now ends at 250.
void TestSeams::AdvanceClock(qint64 ms) {
    const qint64 target = state().now + ms;
    // Deliver due actions one by one in time order; each may re-arm timers.
    while (true) {
        const std::optional<qint64> due = detail::nextTimerDeadline();
        // The next deadline is asked for again after each firing, because a fired action can arm a
        // timer due before the target.
        if (!due || *due > target)
            break;
        state().now = *due;
        detail::fireDueTimers(*due);
    }
    state().now = target;
}

bool TestSeams::FireTimer(Timer& timer) {
    return detail::fireTimerNow(timer);
}

QStringList TestSeams::UncaughtErrors() {
    return state().uncaught;
}

QStringList TestSeams::TakeUncaughtErrors() {
    QStringList taken = state().uncaught;
    state().uncaught.clear();
    return taken;
}

// Repeated so events posted in one round, deferred deletions included, are handled in the next.
void TestSeams::ProcessEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Problems come first, then leftover answers, leftover file results and uncaught errors; message,
// URL, quit and sound records stay until Reset.
QStringList TestSeams::TakeProblems() {
    SeamState& s = state();
    QStringList problems = s.problems;
    for (int answer : s.answers)
        problems << QStringLiteral("scripted message-box answer %1 was never used").arg(answer);
    for (const QString& path : s.fileResults)
        problems << QStringLiteral("scripted file-dialog result \"%1\" was never used").arg(path);
    for (const QString& error : s.uncaught)
        problems << QStringLiteral("uncaught error: %1").arg(error);
    s.problems.clear();
    s.answers.clear();
    s.fileResults.clear();
    s.uncaught.clear();
    return problems;
}

void TestSeams::RecordRefusedPress(const QString& what) {
    // A press from inside a handler is program code pressing its own control, so it is no problem.
    if (!detail::HandlerScope::Inside())
        state().problems << QStringLiteral("pressed %1, which the user cannot press").arg(what);
}

std::optional<int> TestSeams::NextAnswer(const MessageRecord& shown) {
    SeamState& s = state();
    // Running out gives nullopt and leaves the fallback answer to the caller.
    if (s.answers.empty()) {
        s.problems << QStringLiteral("unscripted question: \"%1\"").arg(shown.text);
        return std::nullopt;
    }
    const int answer = s.answers.front();
    s.answers.pop_front();
    return answer;
}

void TestSeams::RecordMessage(const MessageRecord& shown) {
    state().messages << shown;
}

std::optional<QString> TestSeams::NextFileDialogResult(const FileDialogRecord& shown) {
    SeamState& s = state();
    s.fileDialogs << shown;
    if (s.fileResults.empty()) {
        // An open dialog is named by its title, a save dialog by its default name.
        s.problems << QStringLiteral("unscripted file dialog: \"%1\"")
                          .arg(shown.kind == FileDialogRecord::Kind::Open ? shown.title
                                                                          : shown.defaultName);
        return std::nullopt;
    }
    const QString result = s.fileResults.front();
    s.fileResults.pop_front();
    return result;
}

void TestSeams::RecordUrl(const QString& url) {
    state().urls << url;
}

void TestSeams::RecordQuit(int code) {
    state().quits << code;
}

void TestSeams::RecordSound(const QString& path) {
    state().sounds << path;
}

void TestSeams::RecordUncaughtError(const QString& message) {
    state().uncaught << message;
}

int TestSeams::ScreenWidth() {
    return state().screenWidth;
}

int TestSeams::ScreenHeight() {
    return state().screenHeight;
}

} // namespace fw
