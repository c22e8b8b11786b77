#include "framework/application.h"

#include "framework/detail.h"
#include "framework/seams.h"
#include "framework/termination.h"
#include "framework/window.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace fw {
namespace {

Application* g_current = nullptr;
bool g_quitRequested = false;
bool g_closingForQuit = false;
bool g_reportingError = false;
int g_exitCode = 0;

} // namespace

namespace {

// The platform's quit request would otherwise go to Qt, which asks each window to close and gives
// up at the first that refuses (a window without a close box), leaving the program running with
// some of its windows gone.
class SystemQuitFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        Quit(0);
        return true;
    }
};

} // namespace

Application::Application() {
    g_current = this;
    if (QCoreApplication* qtApp = QCoreApplication::instance()) {
        m_systemQuit = std::make_unique<SystemQuitFilter>();
        qtApp->installEventFilter(m_systemQuit.get());
    }
}

Application::~Application() {
    if (g_current == this)
        g_current = nullptr;
}

Application* Application::Current() {
    return g_current;
}

void Application::Start() {
    if (m_started)
        return;
    m_started = true;
    detail::guarded([this] { Event_Open(); });
    m_openPending = false;
    detail::openHeldBackWindows();
}

void Guarded(const std::function<void()>& handler) {
    detail::guarded(handler);
}

bool QuitRequested() {
    return g_quitRequested;
}

void detail::forgetQuitRequest() {
    g_quitRequested = false;
    g_exitCode = 0;
}

void Quit(int code) {
    if (g_closingForQuit)
        return;
    g_quitRequested = true;
    g_closingForQuit = true;
    // Newest first: a dialog closes before the window it was opened over.
    std::vector<Window*> open = OpenWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->IsOpen())
            (*it)->Close();
    g_closingForQuit = false;
    g_exitCode = code;
    if (TestSeams::Installed()) {
        TestSeams::RecordQuit(code);
        return;
    }
    // Every running event loop ends, not only the main one: a modal alert runs a loop of its own,
    // and one shown before the main loop starts (a refused start) would otherwise keep waiting
    // for a person after the system told the program to end. A loop started after this returns
    // at once; Run does not start the main loop once Quit has been asked for.
    QCoreApplication::exit(code);
}

void ReportUncaughtError(const QString& message) {
    if (TestSeams::Installed()) {
        TestSeams::RecordUncaughtError(message);
        return;
    }
    if (g_reportingError)
        return;
    g_reportingError = true;
    (void)std::fprintf(stderr, "Unexpected error: %s\n", qPrintable(message));
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, QString(),
                        QStringLiteral("An unexpected error occurred and the program has to "
                                       "close.\n\n%1")
                            .arg(message),
                        QMessageBox::Ok);
        box.exec();
    }
    Quit(1);
}

int Run(int argc, char** argv, const std::function<std::unique_ptr<Application>()>& startup) {
    QApplication qtApp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals([] { Quit(0); });

    std::unique_ptr<Application> app;
    detail::guarded([&] { app = startup(); });
    int code = g_exitCode;
    if (!g_quitRequested) {
        QTimer::singleShot(0, &qtApp, [&app] {
            if (app)
                app->Start();
            else
                detail::openHeldBackWindows();
        });
        code = QApplication::exec();
    }
    // Windows still open (an error path) go without their Close events; they are released here.
    for (Window* window : OpenWindows())
        window->destroyLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.reset();
    return code;
}

} // namespace fw
