#include "framework/filelock.h"

#include <QByteArray>
#include <QFile>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// The whole file, however long it grows. An open-file-description lock ("OFD") belongs to the
// opening, not to the process: it is not dropped when some other descriptor of the same file is
// closed, and two openings in one process exclude each other as two processes do.
struct flock wholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    range.l_pid = 0; // must be 0 for OFD locks
    return range;
}

QString withError(const char* what, int error) {
    return QString::fromLatin1(what) + qt_error_string(error) + QLatin1Char('.');
}

// What a path that is not a plain file holds, said for an alert.
QString notAFile(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder, not a file.");
    if (S_ISLNK(mode))
        return QStringLiteral("is a symbolic link, not a file.");
    return QStringLiteral("is not a plain file.");
}

// Whether the file open at `fd` (at `path`, described by `info`) is this name's alone: it has no
// other name, and no other file is mounted over this one (a bind mount keeps one link, but its
// mount is not its folder's). Where the system cannot tell mounts apart, only the names count.
bool ownFile(int fd, const struct stat& info, const QByteArray& path) {
    if (info.st_nlink > 1)
        return false;
    struct statx file {};
    struct statx folder {};
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray parent = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &file) != 0 ||
        ::statx(AT_FDCWD, parent.constData(), 0, STATX_MNT_ID, &folder) != 0 ||
        !(file.stx_mask & folder.stx_mask & STATX_MNT_ID))
        return true;
    return file.stx_mnt_id == folder.stx_mnt_id;
}

} // namespace

FileLock::FileLock(const QString& path) : m_path(path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat found {};
    const bool exists = ::lstat(name.constData(), &found) == 0;
    // Anything but a plain file is left unopened: opening a device may do something by itself.
    if (exists && !S_ISREG(found.st_mode)) {
        m_reason = notAFile(found.st_mode);
        return;
    }
    // O_NOFOLLOW and O_NONBLOCK keep what may have been put there since from being followed or
    // waited on; fstat below then refuses it.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP || error == EISDIR) {
            m_reason = notAFile(error == ELOOP ? S_IFLNK : S_IFDIR);
        } else if (!exists || error == EROFS) {
            m_state = State::CannotBeMade;
            m_reason = withError("cannot be made: ", error);
        } else {
            m_reason = withError("cannot be opened: ", error);
        }
        return;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        m_reason = notAFile(opened.st_mode);
        ::close(fd);
        return;
    }
    struct flock range = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES) {
            m_state = State::HeldElsewhere;
        } else {
            m_reason = withError("cannot be locked: ", error);
        }
        return;
    }
    m_fd = fd;
    m_state = State::Held;
    // A file that also has another name (a snapshot tool's hard link), or another file mounted
    // over this name, is that other file too: emptying it and writing a process number into it
    // would destroy whatever it holds there. It is locked as it is, and says nothing of who holds
    // it.
    if (!ownFile(fd, opened, name))
        return;
    // Whatever an earlier holder (or anything else) left in the file goes. A file that cannot be
    // written to now (a full disk) still holds the lock; it only does not say by whom.
    const QByteArray holder = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const auto written = ::pwrite(fd, holder.constData(), holder.size(), 0);
    }
}

bool FileLock::Locks(const QString& path) const {
    struct stat locked {};
    struct stat there {};
    return m_state == State::Held && ::fstat(m_fd, &locked) == 0 &&
           ::lstat(QFile::encodeName(path).constData(), &there) == 0 && S_ISREG(there.st_mode) &&
           there.st_dev == locked.st_dev && there.st_ino == locked.st_ino;
}

FileLock::~FileLock() {
    Release();
}

void FileLock::Release() {
    if (m_fd >= 0) {
        // Closing the only descriptor of this opening drops its lock.
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_state == State::Held)
        m_state = State::Released;
}

qint64 FileLock::Holder(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    qint64 holder = 0;
    struct stat info {};
    struct flock probe = wholeFile(F_WRLCK);
    // F_OFD_GETLK only reports a lock that would conflict; it takes none.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 &&
        probe.l_type != F_UNLCK) {
        // A file with other names, or mounted from another, holds another file's bytes, never
        // its holder's number.
        if (!ownFile(fd, info, QFile::encodeName(path))) {
            ::close(fd);
            return -1;
        }
        std::array<char, 32> text{};
        const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
        bool ok = false;
        const qint64 pid =
            QByteArray(text.data(), got > 0 ? qsizetype(got) : 0).trimmed().toLongLong(&ok);
        holder = ok && pid > 0 ? pid : -1;
    }
    ::close(fd);
    return holder;
}

} // namespace fw
