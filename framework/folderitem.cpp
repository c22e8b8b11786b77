#include "framework/folderitem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

namespace fw {
namespace {

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString& executableOverride() {
    static QString path;
    return path;
}

} // namespace

FolderItem::FolderItem(const QString& absolutePath) : m_path(cleanAbsolute(absolutePath)) {}

std::optional<FolderItem> FolderItem::Child(const QString& name) const {
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/'))
        return std::nullopt;
    if (!QFileInfo(m_path).isDir())
        return std::nullopt;
    return FolderItem(m_path == u"/" ? m_path + name : m_path + u'/' + name);
}

std::optional<FolderItem> FolderItem::Parent() const {
    if (m_path == u"/")
        return std::nullopt;
    return FolderItem(QFileInfo(m_path).path());
}

QString FolderItem::Name() const {
    return QFileInfo(m_path).fileName();
}

bool FolderItem::Exists() const {
    return QFileInfo::exists(m_path);
}

bool FolderItem::IsFolder() const {
    return QFileInfo(m_path).isDir();
}

qint64 FolderItem::Length() const {
    const QFileInfo info(m_path);
    return info.isFile() ? info.size() : 0;
}

bool FolderItem::CreateAsFolder(Access access) const {
    const bool made = access == Access::OwnerOnly
                          ? QDir().mkdir(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner)
                          : QDir().mkdir(m_path);
    return made || QFileInfo(m_path).isDir();
}

bool FolderItem::Delete() const {
    const QFileInfo info(m_path);
    if (info.isDir() && !info.isSymLink())
        QDir().rmdir(m_path);
    else
        QFile::remove(m_path);
    return !QFileInfo(m_path).exists() && !QFileInfo(m_path).isSymLink();
}

bool FolderItem::CopyFileTo(const FolderItem& destination) const {
    QFile source(m_path);
    if (!QFileInfo(m_path).isFile() || !source.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes beside the destination and renames over it only on commit.
    QSaveFile target(destination.m_path);
    target.setDirectWriteFallback(false);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    qint64 copied = 0;
    QByteArray chunk;
    while (!(chunk = source.read(1 << 16)).isEmpty()) {
        if (target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
        copied += chunk.size();
    }
    if (source.error() != QFileDevice::NoError || copied != source.size() || !target.flush()) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

bool FolderItem::MoveFileTo(const FolderItem& destination) const {
    if (!QFileInfo(m_path).isFile())
        return false;
    return std::rename(QFile::encodeName(m_path).constData(),
                       QFile::encodeName(destination.m_path).constData()) == 0;
}

std::optional<QByteArray> FolderItem::ReadAllBytes() const {
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return contents;
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const {
    const auto contents = ReadAllBytes();
    return contents ? std::make_unique<TextInputStream>(*contents) : nullptr;
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile(Access access) const {
    if (QFileInfo(m_path).isDir())
        return nullptr;
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    // Narrowed before the first byte is written, so no secret is ever readable by others.
    if (access == Access::OwnerOnly &&
        !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file->close();
        file->remove();
        return nullptr;
    }
    return std::make_unique<TextOutputStream>(std::move(file));
}

std::unique_ptr<TextOutputStream> FolderItem::SaveTextFile(Access access) const {
    if (QFileInfo(m_path).isDir())
        return nullptr;
    auto file = std::make_unique<QSaveFile>(m_path);
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly))
        return nullptr;
    if (access == Access::OwnerOnly &&
        !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file->cancelWriting();
        return nullptr;
    }
    return std::make_unique<TextOutputStream>(std::move(file));
}

std::optional<FolderItem> GetFolderItem(const QString& path) {
    if (path.isEmpty() || QDir::isRelativePath(path))
        return std::nullopt;
    FolderItem item(path);
    if (const auto parent = item.Parent(); parent && !parent->IsFolder())
        return std::nullopt;
    return item;
}

namespace SpecialFolder {

FolderItem UserHome() {
    return FolderItem(QDir::homePath());
}

FolderItem Desktop() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return FolderItem(desktop.isEmpty() ? QDir::homePath() + QStringLiteral("/Desktop") : desktop);
}

} // namespace SpecialFolder

FolderItem ExecutableFile() {
    const QString& path = executableOverride();
    return FolderItem(path.isEmpty() ? QCoreApplication::applicationFilePath() : path);
}

void SetExecutableFilePath(const QString& path) {
    executableOverride() = path;
}

} // namespace fw
