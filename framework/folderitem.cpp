#include "framework/folderitem.h"

#include "framework/textfunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fw {
namespace {

QString cleanAbsolute(const QString& path) {
    // (QFileInfo would tidy the ".." parts away by name already.)
    const QString absolute = path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;
    // Tidied by names alone, "sub/../x" is a sibling of "sub"; through a linked "sub" the
    // system finds "x" beside where the link leads. So the part up to the last ".." is followed
    // as the system follows it, and only the rest is tidied by name.
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    const qsizetype up = parts.lastIndexOf(QStringLiteral(".."));
    if (up < 0)
        return QDir::cleanPath(absolute);
    if (const std::optional<QString> real =
            detail::RealPathOf(u'/' + parts.first(up + 1).join(u'/')))
        return QDir::cleanPath(*real + u'/' + parts.sliced(up + 1).join(u'/'));
    // The system cannot climb it (a name before it is missing, or no folder): the ".." parts
    // stay, so that whatever uses the path fails as the system does, rather than reaching a
    // file the path never led to.
    QStringList kept;
    for (const QString& part : parts) {
        if (part != u".")
            kept << part;
    }
    return u'/' + kept.join(u'/');
}

QString& executableOverride() {
    static QString path;
    return path;
}

QString systemReason() {
    return qt_error_string(errno);
}

// Why a path that should name a file does not.
QString missingFileReason(const QString& path) {
    return qt_error_string(QFileInfo(path).isDir() ? EISDIR : ENOENT);
}

} // namespace

namespace detail {

QString NotAFileReason(unsigned mode) {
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

} // namespace detail

namespace {

// When the first part of `path` that is not there was given by a name that is not its own: a name
// that is not valid UTF-8 is shown (and handed back by the file dialog) with U+FFFD in place of
// its bad bytes, and that text, written back, names nothing. Found by looking for an entry of the
// folder above whose name reads as the same text; nothing when there is none.
std::optional<QString> unreadableNameReason(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString at = folder + parts[i];
        struct stat info {};
        if (::lstat(QFile::encodeName(at).constData(), &info) == 0) {
            folder = at + u'/';
            continue;
        }
        if (errno != ENOENT || !parts[i].contains(QChar::ReplacementCharacter))
            return std::nullopt;
        DIR* const dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return std::nullopt;
        bool found = false;
        while (const dirent* entry = ::readdir(dir)) {
            if (QFile::decodeName(entry->d_name) == parts[i]) {
                found = true;
                break;
            }
        }
        ::closedir(dir);
        if (!found)
            return std::nullopt;
        if (i + 1 == parts.size())
            return QStringLiteral("Its name is not valid UTF-8 text, so it cannot be opened by "
                                  "that name. Rename it, then choose it again.");
        return QStringLiteral("The name of the folder \"") + parts[i] +
               QStringLiteral("\" on its way is not valid UTF-8 text, so it cannot be opened by "
                              "that name. Rename the folder, then choose the file again.");
    }
    return std::nullopt;
}

} // namespace

namespace detail {

QString UnreachableReason(const QString& path, int error) {
    if (error == ELOOP)
        return QStringLiteral("Its symbolic links lead round in a loop and never reach a file.");
    if (error == ENOENT) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode))
            return QStringLiteral("It is a symbolic link to something that does not exist.");
        if (std::optional<QString> reason = unreadableNameReason(path))
            return *reason;
    }
    return qt_error_string(error);
}

} // namespace detail

namespace {

// The one way a file is opened to be read: what is at `path` is looked at first, and only a
// regular file (or a link to one) is opened, without waiting (a pipe put there since would
// otherwise hold the program until someone writes to it), then looked at again as opened. Every
// failure names what is there instead, or why nothing is. `info` receives what was opened.
ResultOr<int> openPlainFile(const QString& path, struct stat& info) {
    const QByteArray encoded = QFile::encodeName(path);
    if (::stat(encoded.constData(), &info) != 0)
        return Result::Failed(detail::UnreachableReason(path, errno));
    if (!S_ISREG(info.st_mode))
        return Result::Failed(detail::NotAFileReason(info.st_mode));
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Result::Failed(detail::UnreachableReason(path, errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Result::Failed(detail::NotAFileReason(info.st_mode));
    }
    return fd;
}

FileStamp stampOf(const struct stat& info) {
    return FileStamp{quint64(info.st_dev),         quint64(info.st_ino),
                     qint64(info.st_size),         qint64(info.st_mtim.tv_sec),
                     qint64(info.st_mtim.tv_nsec), qint64(info.st_ctim.tv_sec),
                     qint64(info.st_ctim.tv_nsec)};
}

// The file at `path`, opened by openPlainFile, as a QFile that closes it.
ResultOr<std::unique_ptr<QFile>> openForReading(const QString& path, struct stat& info,
                                                QIODevice::OpenMode mode = QIODevice::ReadOnly) {
    const ResultOr<int> fd = openPlainFile(path, info);
    if (!fd.ok())
        return Result(fd);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(*fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(*fd);
        return Result::Failed(file->errorString());
    }
    return ResultOr<std::unique_ptr<QFile>>(std::move(file));
}

} // namespace

namespace detail {

// Straight to the descriptor, past Qt's buffering: a failed write keeps the system's reason
// (Qt's own file classes report only "Unknown error").
Result WriteAll(int fd, const QByteArray& bytes) {
    for (const char* data = bytes.constData(); data < bytes.constEnd();) {
        const ssize_t written = ::write(fd, data, size_t(bytes.constEnd() - data));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Result::Failed(written < 0 ? systemReason() : QString());
        data += written;
    }
    return Result::Done();
}

} // namespace detail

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

Result FolderItem::IsReadableFile() const {
    struct stat info {};
    const ResultOr<int> fd = openPlainFile(m_path, info);
    if (!fd.ok())
        return Result(fd);
    ::close(*fd);
    return Result::Done();
}

bool FolderItem::IsSameFileAs(const FolderItem& other) const {
    struct stat mine {};
    struct stat theirs {};
    return ::stat(QFile::encodeName(m_path).constData(), &mine) == 0 &&
           ::stat(QFile::encodeName(other.m_path).constData(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

std::optional<FileStamp> FolderItem::Stamp() const {
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stampOf(info);
}

Result FolderItem::CreateAsFolder(Access access) const {
    const QByteArray path = QFile::encodeName(m_path);
    if (::mkdir(path.constData(), access == Access::OwnerOnly ? 0700 : 0777) == 0) {
        // The umask may take more away, never add: the owner keeps full access.
        if (access == Access::OwnerOnly)
            ::chmod(path.constData(), 0700);
        return Result::Done();
    }
    const QString reason = systemReason();
    return QFileInfo(m_path).isDir() ? Result::Done() : Result::Failed(reason);
}

Result FolderItem::Delete() const {
    const QFileInfo info(m_path);
    const bool removed =
        info.isDir() && !info.isSymLink() ? QDir().rmdir(m_path) : QFile::remove(m_path);
    const QString reason = removed ? QString() : systemReason();
    const bool gone = !QFileInfo(m_path).exists() && !QFileInfo(m_path).isSymLink();
    return gone ? Result::Done() : Result::Failed(reason);
}

Result FolderItem::CopyFileTo(const FolderItem& destination,
                              const std::optional<FileStamp>& unchangedSince) const {
    const auto changed = [] {
        return Result::Failed(QStringLiteral("The file changed while it was copied."));
    };
    struct stat info {};
    ResultOr<std::unique_ptr<QFile>> opened = openForReading(m_path, info);
    if (!opened.ok())
        return Result(opened);
    if (unchangedSince && stampOf(info) != *unchangedSince)
        return changed();
    QFile& source = **opened;
    // A new temporary file beside the destination, renamed over it only when complete. A
    // symbolic link at the destination is replaced, never followed: the copy goes where it is
    // asked to, not over whatever other file a link there names (QSaveFile would follow it).
    QTemporaryFile target(destination.m_path + QStringLiteral(".XXXXXX"));
    if (!target.open())
        return Result::Failed(target.errorString());
    // Narrowed before the first byte, whatever the umask.
    if (::fchmod(target.handle(), 0600) != 0)
        return Result::Failed(systemReason());
    qint64 copied = 0;
    QByteArray chunk;
    // No more than the file held when it was opened: a file that keeps growing is not copied
    // without end.
    while (copied <= info.st_size && !(chunk = source.read(1 << 16)).isEmpty()) {
        if (Result written = detail::WriteAll(target.handle(), chunk); !written.ok())
            return written;
        copied += chunk.size();
    }
    if (source.error() != QFileDevice::NoError)
        return Result::Failed(source.errorString());
    if (copied != info.st_size || copied != source.size())
        return changed();
    // Written to meanwhile, even where its length stayed: the copy may mix old and new bytes.
    if (struct stat after{}; unchangedSince && (::fstat(source.handle(), &after) != 0 ||
                                                stampOf(after) != *unchangedSince))
        return changed();
    if (::fsync(target.handle()) != 0)
        return Result::Failed(systemReason());
    if (std::rename(QFile::encodeName(target.fileName()).constData(),
                    QFile::encodeName(destination.m_path).constData()) != 0)
        return Result::Failed(systemReason());
    target.setAutoRemove(false); // it is the destination now
    return Result::Done();
}

Result FolderItem::MoveFileTo(const FolderItem& destination) const {
    if (!QFileInfo(m_path).isFile())
        return Result::Failed(missingFileReason(m_path));
    const bool moved = std::rename(QFile::encodeName(m_path).constData(),
                                   QFile::encodeName(destination.m_path).constData()) == 0;
    return moved ? Result::Done() : Result::Failed(systemReason());
}

ResultOr<QByteArray> FolderItem::ReadAllBytes(qint64 maxBytes) const {
    struct stat info {};
    ResultOr<std::unique_ptr<QFile>> opened = openForReading(m_path, info);
    if (!opened.ok())
        return Result(opened);
    QFile& file = **opened;
    QByteArray contents = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return Result::Failed(file.errorString());
    return contents;
}

ResultOr<QByteArray> FolderItem::ReadAllBytesWithin(qint64 mostBytes) const {
    struct stat info {};
    ResultOr<std::unique_ptr<QFile>> opened =
        openForReading(m_path, info, QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (!opened.ok())
        return Result(opened);
    QFile& file = **opened;
    const qint64 expected = file.size();
    if (expected > mostBytes)
        return Result::Failed(qt_error_string(EFBIG));
    // Read into one buffer of the file's size, not grown to it.
    QByteArray contents(qsizetype(expected), Qt::Uninitialized);
    qint64 got = 0;
    for (qint64 read = 1; read > 0 && got < expected; got += read) {
        read = file.read(contents.data() + got, expected - got);
        if (read < 0)
            return Result::Failed(file.errorString());
    }
    if (got < expected) {
        contents.truncate(qsizetype(got));
    } else {
        // A file that has grown since its size was taken is read on, as far as the limit allows.
        char more[1 << 16];
        qint64 read;
        while ((read = file.read(more, sizeof more)) > 0) {
            if (contents.size() + read > mostBytes)
                return Result::Failed(qt_error_string(EFBIG));
            contents.append(more, qsizetype(read));
        }
        if (read < 0)
            return Result::Failed(file.errorString());
    }
    return contents;
}

ResultOr<TextInputStream> FolderItem::OpenAsTextFile(qint64 maxBytes) const {
    const ResultOr<QByteArray> contents = ReadAllBytes(maxBytes);
    if (!contents.ok())
        return Result(contents);
    return TextInputStream(*contents);
}

ResultOr<QStringList> FolderItem::ReadLines(int count, qsizetype mostLineBytes) const {
    struct stat info {};
    const ResultOr<int> opened = openPlainFile(m_path, info);
    if (!opened.ok())
        return Result(opened);
    const int fd = *opened;
    const auto closeIt = qScopeGuard([fd] { ::close(fd); });
    QStringList lines;
    QByteArray line;      // the kept bytes of the line being read
    bool inLine = false;  // a byte of it was seen
    bool afterCr = false; // the last line ended in CR: an LF next belongs to that line end
    std::vector<char> buffer(std::size_t(1) << 16);
    char* const chunk = buffer.data();
    // No more than the file held when it was opened: one that keeps growing is not read on.
    for (off_t at = 0; lines.size() < count && at < info.st_size;) {
        // A hole in the file is zeros, which end no line: passed over without reading it.
        if (line.size() >= mostLineBytes) {
            const off_t data = ::lseek(fd, at, SEEK_DATA);
            if (data < 0 && errno == ENXIO)
                break; // a hole up to the end
            if (data > at) {
                at = data;
                inLine = true;
                continue;
            }
        }
        const ssize_t got = ::pread(
            fd, chunk, std::size_t(std::min<off_t>(off_t(buffer.size()), info.st_size - at)), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Result::Failed(systemReason());
        if (got == 0)
            break;
        at += got;
        for (ssize_t i = 0; i < got && lines.size() < count;) {
            if (afterCr && chunk[i] == '\n') {
                afterCr = false;
                ++i;
                continue;
            }
            afterCr = false;
            // The next line end, CR or LF, or the end of what was read.
            const char* const from = chunk + i;
            const char* lf =
                static_cast<const char*>(std::memchr(from, '\n', std::size_t(got - i)));
            const char* const stop = lf ? lf : chunk + got;
            const char* cr =
                static_cast<const char*>(std::memchr(from, '\r', std::size_t(stop - from)));
            const ssize_t end = (cr ? cr : stop) - chunk;
            // Of a line longer than the limit, the rest is passed over.
            const qsizetype room = std::max<qsizetype>(0, mostLineBytes - line.size());
            line.append(from, std::min<qsizetype>(end - i, room));
            inLine = inLine || end > i;
            i = end;
            if (end < got) {
                lines << QString::fromUtf8(line);
                line.clear();
                inLine = false;
                afterCr = chunk[end] == '\r';
                ++i;
            }
        }
    }
    // A last line without a line end.
    if (lines.size() < count && inLine)
        lines << QString::fromUtf8(line);
    return lines;
}

ResultOr<TextOutputStream> FolderItem::CreateTextFile(Access access) const {
    if (QFileInfo(m_path).isDir())
        return Result::Failed(qt_error_string(EISDIR));
    // Opened before it is emptied, so that what is found here can be looked at first.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          access == Access::OwnerOnly ? 0600 : 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            return Result::Failed(QStringLiteral("It is a symbolic link, not a file."));
        // A pipe that nobody reads: opening it to write would otherwise wait for a reader.
        if (errno == ENXIO)
            return Result::Failed(detail::NotAFileReason(S_IFIFO));
        return Result::Failed(systemReason());
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    QString refusal;
    if (known && (S_ISFIFO(st.st_mode) || S_ISDIR(st.st_mode) || S_ISSOCK(st.st_mode)))
        refusal = detail::NotAFileReason(st.st_mode);
    else if (known && S_ISREG(st.st_mode) && st.st_nlink > 1)
        refusal = QStringLiteral("It is a file that also has other names (hard links).");
    // Emptied, blocking again, and (OwnerOnly) narrowed before the first byte is written, so no
    // secret is ever readable by others.
    else if (!known || (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) ||
             ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
             (access == Access::OwnerOnly && ::fchmod(fd, 0600) != 0))
        refusal = systemReason();
    if (!refusal.isEmpty()) {
        ::close(fd);
        return Result::Failed(refusal);
    }
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Result::Failed(file->errorString());
    }
    return TextOutputStream(std::move(file));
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

namespace {

// What the user database records for the user, as the test seam or the system says.
struct RecordedHome {
    bool overridden = false;
    std::optional<QByteArray> folder;
};

RecordedHome& recordedHomeOverride() {
    static RecordedHome recorded;
    return recorded;
}

std::optional<QByteArray> recordedHome() {
    if (recordedHomeOverride().overridden)
        return recordedHomeOverride().folder;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : std::size_t(1) << 14);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return std::nullopt;
    return QByteArray(found->pw_dir);
}

} // namespace

ResultOr<FolderItem> FindUserHome() {
    // Qt takes a missing $HOME for "/" and a relative one from wherever the program was started:
    // the store would be made there, and an ordinary start later would not find it. The user
    // database's "/" is what it records for a user without a home folder of their own.
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
        const std::optional<QByteArray> recorded = recordedHome();
        if (!recorded || !recorded->startsWith('/') ||
            QDir::cleanPath(QFile::decodeName(*recorded)) == u"/")
            return Result::Failed(
                QStringLiteral("No home folder is known for this user: HOME does not name one by "
                               "an absolute path, and the system's user database records none."));
        home = *recorded;
    }
    // Every path is a QString here, and a name that is not UTF-8 does not come back from one as
    // it went in: the program would work in another folder, or in none.
    const QString name = QFile::decodeName(home);
    if (QFile::encodeName(name) != home)
        return Result::Failed(QStringLiteral("The home folder's name is not UTF-8 text, so "
                                             "Zelvorin cannot use it:") +
                              EndOfLine() + name);
    return FolderItem(name);
}

FolderItem UserHome() {
    ResultOr<FolderItem> home = FindUserHome();
    // A device is no folder: nothing is found in it, and nothing can be made in it.
    return home.ok() ? *home : FolderItem(QStringLiteral("/dev/null"));
}

void SetRecordedHomeFolder(std::optional<QByteArray> folder) {
    recordedHomeOverride() = {true, std::move(folder)};
}

void UseRecordedHomeFolderOfTheSystem() {
    recordedHomeOverride() = {};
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
