/*
 * Builds and undoes each test's temporary world. SetUp makes the home folder and its links, saves
 * and then sets HOME, and lays the bundle out. TearDown releases what a run left, restores HOME
 * and the recorded home folder, and clears the executable path. reachHomeAs and makeBundle may be
 * called again during a test. Free helpers close or release windows, and processEventsUntil waits
 * on the event loop.
 */
#include "fixture.h"

#include "app/globals.h"
#include "app/startup/startup.h"
#include "framework/folderitem.h"
#include "framework/seams.h"
#include "framework/window.h"
#include "resources/help_texts.h"
#include "resources/picture_items.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <unistd.h>

namespace zt {

void CloseEveryWindow() {
    // Each Close runs the window's Close event; ProcessEvents then lets the queued deletions
    // happen.
    for (fw::Window* w : fw::OpenWindows())
        w->Close();
    fw::TestSeams::ProcessEvents();
}

QString sourceResourcesPath() {
    return QStringLiteral(ZELVORIN_SOURCE_RESOURCES);
}

QByteArray ClipboardPasswordHint() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(QStringLiteral("x-kde-passwordManagerHint")) : QByteArray();
}

void ZelvorinTest::SetUp() {
    // Every path below lies in this folder, so nothing can go on without it.
    ASSERT_TRUE(m_root.isValid());
    ASSERT_TRUE(QDir().mkpath(homeFolder()));
    // "above" leads back to the test's folder, so that the home's ".." is that folder as well.
    ASSERT_EQ(::symlink(".", qPrintable(m_root.path() + QStringLiteral("/above"))), 0);
    // Both links are relative, so they resolve inside the test folder wherever it lies.
    ASSERT_EQ(::symlink("home-folder", qPrintable(m_root.path() + QStringLiteral("/home"))), 0);
    // Saved before reachHomeAs overwrites HOME, so that TearDown can put it back.
    m_oldHome = qgetenv("HOME");
    reachHomeAs(HomeShape::LinkedThroughLinkedFolder);
    makeBundle(BundleContents::Full);
    fw::SetExecutableFilePath(executablePath());
}

void ZelvorinTest::reachHomeAs(HomeShape shape) {
    const QString root = m_root.path();
    switch (shape) {
    case HomeShape::LinkedThroughLinkedFolder:
        // For example, root/above/home follows "above" back to root, then the link "home" to
        // home-folder: two links on the way.
        m_home = root + QStringLiteral("/above/home");
        break;
    case HomeShape::Plain:
        m_home = homeFolder();
        break;
    case HomeShape::Linked:
        m_home = root + QStringLiteral("/home");
        break;
    case HomeShape::ThroughLinkedFolder:
        m_home = root + QStringLiteral("/above/home-folder");
        break;
    }
    qputenv("HOME", m_home.toUtf8());
}

void ReleaseWindowsLeftOpen() {
    for (fw::Window* window : fw::OpenWindows())
        window->destroyLater();
    fw::TestSeams::ProcessEvents();
}

void ReleaseWhatARunLeaves() {
    ReleaseWindowsLeftOpen();
    ReleaseAtExit();
    // What the program sets once per run and never releases, since its run ends with the process.
    ForgetPicturesAndSoundForTesting();
    ForgetHelpTextsForTesting();
    Module1::PrefsTipsTicked = 0;
    Module1::PrefsMainWindowWidth = 0;
    Module1::PrefsMainWindowHeight = 0;
    Module1::sjs = 0;
}

void ZelvorinTest::TearDown() {
    ReleaseWhatARunLeaves();
    qputenv("HOME", m_oldHome);
    fw::SpecialFolder::UseRecordedHomeFolderOfTheSystem();
    fw::SetExecutableFilePath({});
}

void ZelvorinTest::makeBundle(BundleContents contents) {
    QDir(bundlePath()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(bundlePath() + QStringLiteral("/bin")));
    // Missing leaves only bin, Empty adds an empty Resources, and Full copies every plain file of
    // the source Resources; QDir::Files leaves subfolders out.
    if (contents == BundleContents::Missing)
        return;
    ASSERT_TRUE(QDir().mkpath(resourcesPath()));
    if (contents == BundleContents::Empty)
        return;
    QDirIterator it(sourceResourcesPath(), QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile::copy(it.filePath(), resourcesPath() + QLatin1Char('/') + it.fileName());
    }
}

void ZelvorinTest::copyResource(const QString& fileName) {
    QDir().mkpath(resourcesPath());
    const QString target = resourcesPath() + QLatin1Char('/') + fileName;
    // QFile::copy does not overwrite an existing file, so any earlier copy goes first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(sourceResourcesPath() + QLatin1Char('/') + fileName, target))
        << fileName.toStdString();
}

void ZelvorinTest::removeResource(const QString& fileName) {
    QFile::remove(resourcesPath() + QLatin1Char('/') + fileName);
}

bool ZelvorinTest::processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // done is checked before any waiting, so a condition already true returns at once. Each pass
    // processes events for up to 20 ms and sleeps 1 ms, so the timeout can be overshot by about
    // one pass.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

} // namespace zt
