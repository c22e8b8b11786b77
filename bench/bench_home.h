#pragma once

// For the benchmarks that drive the real program: a fresh home folder and a bundle whose
// Resources are the source tree's, as the tests' fixture lays them out.
#include "framework/folderitem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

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
