#pragma once

// For the benchmarks that drive the real program: a fresh home folder and a bundle whose
// Resources are the source tree's, as the tests' fixture lays them out; the start up to the login
// window and the login; and the child processes that measure one thing each.
#include "app/startup/startup.h"
#include "framework/application.h"
#include "framework/folderitem.h"
#include "framework/seams.h"
#include "login/login_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

// Makes <root>/home the home folder ($HOME) and <root>/bundle the program's bundle, with the
// source tree's Resources; returns the home folder's path.
inline QString SetUpHomeAndBundle(const QTemporaryDir& root) {
    QString home = root.path() + QStringLiteral("/home");
    const QString bundle = root.path() + QStringLiteral("/bundle");
    QDir().mkpath(home);
    QDir().mkpath(bundle + QStringLiteral("/bin"));
    QDir().mkpath(bundle + QStringLiteral("/Resources"));
    const QString sourceResources = QStringLiteral(ZELVORIN_SOURCE_DIR "/bundle/Resources");
    for (QDirIterator it(sourceResources, QDir::Files); it.hasNext();) {
        it.next();
        QFile::copy(it.filePath(), bundle + QStringLiteral("/Resources/") + it.fileName());
    }
    qputenv("HOME", home.toUtf8());
    fw::SetExecutableFilePath(bundle + QStringLiteral("/bin/Zelvorin"));
    return home;
}

// Starts the program on that bundle as a first run, which makes the store and opens the login
// window. Gives the application, or null when no login window opened, after writing to stderr
// what the program said and the exit codes it asked for.
inline std::unique_ptr<fw::Application> StartToLoginWindow() {
    std::unique_ptr<fw::Application> app = StartUp();
    if (app) {
        app->Start();
        fw::TestSeams::ProcessEvents();
        if (LoginForm::isOpen())
            return app;
    }
    for (const QString& m : fw::TestSeams::Messages())
        (void)std::fprintf(stderr, "msg: %s\n", qPrintable(m));
    for (int q : fw::TestSeams::QuitCodes())
        (void)std::fprintf(stderr, "quit: %d\n", q);
    return nullptr;
}

// Opens the login window if it is closed, types the master password of the store a first run
// makes from the bundle's settings, and presses Login.
inline void LogIn() {
    LoginForm& login = LoginForm::instance();
    fw::TestSeams::ProcessEvents();
    login.TextField2().SetText(QStringLiteral("9306"));
    login.PushButton1().Push();
    fw::TestSeams::ProcessEvents();
}

// Runs this benchmark program again on `arguments` and gives the child's "R name value" lines;
// nothing when the child failed.
inline QMap<QString, double> RunChild(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    QMap<QString, double> results;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return results;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts[0] == "R")
            results.insert(QString::fromLatin1(parts[1]), parts[2].toDouble());
    }
    return results;
}
