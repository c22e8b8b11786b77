#include "framework/folderitem.h"

#include "framework/textfunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString& executableOverride() {
    static QString path;
    return path;
}

QString g_lastFileError;

// Records the outcome of an operation; `reason` is the system's text for a failure.
bool outcome(bool ok, const QString& reason) {
    g_lastFileError = ok ? QString() : reason;
    return ok;
}

QString systemReason() {
    return qt_error_string(errno);
}

// Why a path that should name a file does not.
QString missingFileReason(const QString& path) {
    return qt_error_string(QFileInfo(path).isDir() ? EISDIR : ENOENT);
}

// What is at a path that is there but is no regular file, in words the user knows.
QString notAFileReason(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a pipe (FIFO), not a file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a file.");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket, not a file.");
    return QStringLiteral("It is not a regular file.");
}

constexpr QFileDevice::Permissions kOwnerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

namespace detail {

void SetLastFileError(const QString& reason) {
    g_lastFileError = reason;
}

// Straight to the descriptor, past Qt's buffering: a failed write keeps the system's reason
// (QSaveFile reports only "Unknown error").
bool WriteAll(int fd, const QByteArray& bytes) {
    for (const char* data = bytes.constData(); data < bytes.constEnd();) {
        const ssize_t written = ::write(fd, data, size_t(bytes.constEnd() - data));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return outcome(false, written < 0 ? systemReason() : QString());
        data += written;
    }
    return true;
}

} // namespace detail

QString LastFileError() {
    return g_lastFileError;
}

QString WithFileErrorReason(const QString& alert) {
    return g_lastFileError.isEmpty() ? alert : alert + EndOfLine() + g_lastFileError;
}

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

bool FolderItem::IsReadableFile() const {
    const QByteArray path = QFile::encodeName(m_path);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return outcome(false, systemReason());
    if (!S_ISREG(info.st_mode))
        return outcome(false, notAFileReason(info.st_mode));
    // Without O_NONBLOCK a pipe put here since the look above would hold the program until
    // someone writes to it.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return outcome(false, systemReason());
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return outcome(regular, regular ? QString() : notAFileReason(info.st_mode));
}

bool FolderItem::IsSameFileAs(const FolderItem& other) const {
    struct stat mine {};
    struct stat theirs {};
    return ::stat(QFile::encodeName(m_path).constData(), &mine) == 0 &&
           ::stat(QFile::encodeName(other.m_path).constData(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

bool FolderItem::CreateAsFolder(Access access) const {
    const QByteArray path = QFile::encodeName(m_path);
    if (::mkdir(path.constData(), access == Access::OwnerOnly ? 0700 : 0777) == 0) {
        // The umask may take more away, never add: the owner keeps full access.
        if (access == Access::OwnerOnly)
            ::chmod(path.constData(), 0700);
        return outcome(true, {});
    }
    const QString reason = systemReason();
    return outcome(QFileInfo(m_path).isDir(), reason);
}

bool FolderItem::Delete() const {
    const QFileInfo info(m_path);
    const bool removed =
        info.isDir() && !info.isSymLink() ? QDir().rmdir(m_path) : QFile::remove(m_path);
    const QString reason = removed ? QString() : systemReason();
    const bool gone = !QFileInfo(m_path).exists() && !QFileInfo(m_path).isSymLink();
    if (!gone)
        g_lastFileError = reason;
    return gone;
}

bool FolderItem::CopyFileTo(const FolderItem& destination) const {
    if (!QFileInfo(m_path).isFile())
        return outcome(false, missingFileReason(m_path));
    // Opened without waiting and looked at again once open: a pipe put here since the look above
    // would otherwise hold the program until someone writes to it.
    const int sourceFd =
        ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (sourceFd < 0)
        return outcome(false, systemReason());
    QFile source;
    if (!source.open(sourceFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(sourceFd);
        return outcome(false, source.errorString());
    }
    struct stat info {};
    if (::fstat(sourceFd, &info) != 0 || !S_ISREG(info.st_mode))
        return outcome(false, notAFileReason(info.st_mode));
    // A new temporary file beside the destination, renamed over it only when complete. A
    // symbolic link at the destination is replaced, never followed: the copy goes where it is
    // asked to, not over whatever other file a link there names (QSaveFile would follow it).
    QTemporaryFile target(destination.m_path + QStringLiteral(".XXXXXX"));
    if (!target.open())
        return outcome(false, target.errorString());
    // Narrowed before the first byte, whatever the umask.
    if (::fchmod(target.handle(), 0600) != 0)
        return outcome(false, systemReason());
    qint64 copied = 0;
    QByteArray chunk;
    // No more than the file held when it was opened: a file that keeps growing is not copied
    // without end.
    while (copied <= info.st_size && !(chunk = source.read(1 << 16)).isEmpty()) {
        if (!detail::WriteAll(target.handle(), chunk))
            return false;
        copied += chunk.size();
    }
    if (source.error() != QFileDevice::NoError)
        return outcome(false, source.errorString());
    if (copied != info.st_size || copied != source.size())
        return outcome(false, QString());
    if (::fsync(target.handle()) != 0)
        return outcome(false, systemReason());
    if (std::rename(QFile::encodeName(target.fileName()).constData(),
                    QFile::encodeName(destination.m_path).constData()) != 0)
        return outcome(false, systemReason());
    target.setAutoRemove(false); // it is the destination now
    return outcome(true, {});
}

bool FolderItem::MoveFileTo(const FolderItem& destination) const {
    if (!QFileInfo(m_path).isFile())
        return outcome(false, missingFileReason(m_path));
    const bool moved = std::rename(QFile::encodeName(m_path).constData(),
                                   QFile::encodeName(destination.m_path).constData()) == 0;
    return outcome(moved, moved ? QString() : systemReason());
}

std::optional<QByteArray> FolderItem::ReadAllBytes(qint64 maxBytes) const {
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile()) {
        outcome(false, missingFileReason(m_path));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        outcome(false, file.errorString());
        return std::nullopt;
    }
    QByteArray contents = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError) {
        outcome(false, file.errorString());
        return std::nullopt;
    }
    outcome(true, {});
    return contents;
}

std::optional<QByteArray> FolderItem::ReadAllBytesWithin(qint64 mostBytes) const {
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile()) {
        outcome(false, missingFileReason(m_path));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        outcome(false, file.errorString());
        return std::nullopt;
    }
    const qint64 expected = file.size();
    if (expected > mostBytes) {
        outcome(false, qt_error_string(EFBIG));
        return std::nullopt;
    }
    // Read into one buffer of the file's size, not grown to it.
    QByteArray contents(qsizetype(expected), Qt::Uninitialized);
    qint64 got = 0;
    for (qint64 read = 1; read > 0 && got < expected; got += read) {
        read = file.read(contents.data() + got, expected - got);
        if (read < 0) {
            outcome(false, file.errorString());
            return std::nullopt;
        }
    }
    if (got < expected) {
        contents.truncate(qsizetype(got));
    } else {
        // A file that has grown since its size was taken is read on, as far as the limit allows.
        char more[1 << 16];
        qint64 read;
        while ((read = file.read(more, sizeof more)) > 0) {
            if (contents.size() + read > mostBytes) {
                outcome(false, qt_error_string(EFBIG));
                return std::nullopt;
            }
            contents.append(more, qsizetype(read));
        }
        if (read < 0) {
            outcome(false, file.errorString());
            return std::nullopt;
        }
    }
    outcome(true, {});
    return contents;
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile(qint64 maxBytes) const {
    const auto contents = ReadAllBytes(maxBytes);
    return contents ? std::make_unique<TextInputStream>(*contents) : nullptr;
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile(Access access) const {
    if (QFileInfo(m_path).isDir()) {
        outcome(false, qt_error_string(EISDIR));
        return nullptr;
    }
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        outcome(false, file->errorString());
        return nullptr;
    }
    // Narrowed before the first byte is written, so no secret is ever readable by others.
    if (access == Access::OwnerOnly && !file->setPermissions(kOwnerReadWrite)) {
        outcome(false, file->errorString());
        file->close();
        file->remove();
        return nullptr;
    }
    outcome(true, {});
    return std::make_unique<TextOutputStream>(std::move(file));
}

std::unique_ptr<TextOutputStream> FolderItem::SaveTextFile(Access access) const {
    if (QFileInfo(m_path).isDir()) {
        outcome(false, qt_error_string(EISDIR));
        return nullptr;
    }
    auto file = std::make_unique<QSaveFile>(m_path);
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly)) {
        outcome(false, file->errorString());
        return nullptr;
    }
    if (access == Access::OwnerOnly && ::fchmod(file->handle(), 0600) != 0) {
        outcome(false, systemReason());
        file->cancelWriting();
        return nullptr;
    }
    outcome(true, {});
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
