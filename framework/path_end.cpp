#include "framework/path_end.h"

#include "framework/textfunctions.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace fw {
namespace {

// As many links as the system follows for one path before it gives up with "too many levels".
constexpr int kMostLinks = 40;

FileId idOf(const struct stat& info) {
    return FileId{quint64(info.st_dev), quint64(info.st_ino)};
}

QString systemReason(int error) {
    return qt_error_string(error);
}

QString pathChanged() {
    return QStringLiteral("The path changed while it was followed.");
}

// The parts of a path or a link's text, last first, so that the next part is at the back.
void pushParts(std::vector<QString>& pending, const QString& text) {
    const QStringList parts = text.split(u'/', Qt::SkipEmptyParts);
    for (auto part = parts.crbegin(); part != parts.crend(); ++part)
        pending.push_back(*part);
}

// The parent of a path without links: one name less. The root is its own parent.
QString parentOf(const QString& real) {
    const qsizetype slash = real.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : real.left(slash);
}

QString join(const QString& folder, const QString& name) {
    return folder == u"/" ? folder + name : folder + u'/' + name;
}

void closeFolder(const int* fd) {
    if (*fd >= 0)
        ::close(*fd);
    delete fd;
}

// A name for the new file beside the end, hidden and not yet taken. It is of one short length
// whatever the end's name: the end may have the longest name the file system takes, and a name
// made from it would be longer still.
QByteArray hiddenName() {
    return ".zelvorin-" +
           QByteArray::number(QRandomGenerator::system()->generate64(), 36).rightJustified(13, '0');
}

// Whether the link at `link`, in `folder`, whose text is `text`, may be followed by that text. A
// link of the process folder (/proc) is the system's own: what it leads to is held by the system,
// and its text only describes it ("/home/u/notes (deleted)", "pipe:[123]"), so followed by its
// text it could lead to another file. Such a link is followed only when its text is a path to the
// very thing it leads to.
bool procLinkIsAPath(const QString& folder, const QByteArray& link, const QByteArray& text) {
    struct statfs where {};
    if (::statfs(QFile::encodeName(folder).constData(), &where) != 0 ||
        where.f_type != PROC_SUPER_MAGIC)
        return true;
    const QByteArray target = text.startsWith('/') ? text : QFile::encodeName(folder) + '/' + text;
    struct stat byLink {};
    struct stat byText {};
    return ::stat(link.constData(), &byLink) == 0 && ::stat(target.constData(), &byText) == 0 &&
           idOf(byLink) == idOf(byText);
}

} // namespace

std::optional<FileId> IdOf(const FolderItem& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path.AbsolutePath()).constData(), &info) != 0)
        return std::nullopt;
    return idOf(info);
}

namespace {

// Where a path's walk ended: a real folder (no link on its path) and a name in it.
struct Walked {
    QString folder;
    QString name; // empty for the root
    bool exists = true;
    bool throughLinks = false;
};

// Walks `absolute` as the system does, part by part: each symbolic link's text from the real
// folder the link stands in, ".." from the real folder reached so far.
ResultOr<Walked> walk(const QString& absolute) {
    Walked end;
    std::vector<QString> pending;
    pushParts(pending, absolute);
    // The real folder reached so far: no symbolic link anywhere on it.
    QString real = QStringLiteral("/");
    bool named = false; // the end's name was reached; until then the end is `real` itself
    int links = 0;
    const auto onTheWay = [&end](int error, const QString& at) {
        QString reason = detail::UnreachableReason(at, error);
        if (end.throughLinks)
            reason += EndOfLine() + QStringLiteral("The symbolic link leads to: ") + at;
        return Result::Failed(reason);
    };
    while (!pending.empty() && !named) {
        const QString part = pending.back();
        pending.pop_back();
        if (part == u".")
            continue;
        if (part == u"..") {
            // `real` holds no link, so its parent by name is its parent in fact.
            real = parentOf(real);
            continue;
        }
        const QString at = join(real, part);
        const QByteArray encoded = QFile::encodeName(at);
        struct stat found {};
        if (::lstat(encoded.constData(), &found) != 0) {
            const int error = errno;
            // A name not there yet ends the path: a new file is made there. On the way, the
            // system could not go on either.
            if (error != ENOENT || !pending.empty())
                return onTheWay(error, at);
            end.exists = false;
            named = true;
        } else if (S_ISLNK(found.st_mode)) {
            if (++links > kMostLinks)
                return onTheWay(ELOOP, at);
            // Room for the longest text a link can hold, whatever it was changed to meanwhile.
            std::array<char, PATH_MAX + 1> text{};
            const ssize_t length = ::readlink(encoded.constData(), text.data(), text.size());
            // A link that is no link a moment later was replaced meanwhile (by a folder, a file).
            if (length < 0 && errno == EINVAL)
                return Result::Failed(pathChanged());
            if (length < 0 || std::size_t(length) >= text.size())
                return onTheWay(length < 0 ? errno : ENAMETOOLONG, at);
            const QByteArray bytes(text.data(), qsizetype(length));
            if (!procLinkIsAPath(real, encoded, bytes))
                return Result::Failed(
                    QStringLiteral("It leads through a link of the system's process folder "
                                   "(/proc) whose text is not the path of what it leads to. "
                                   "Choose the file by its own path.") +
                    EndOfLine() + at);
            const QString target = QFile::decodeName(bytes);
            // A text that is not UTF-8 comes back from a QString as another name, which would
            // be followed instead of the link's.
            if (QFile::encodeName(target) != bytes)
                return Result::Failed(
                    QStringLiteral("A symbolic link on its way leads to a name that is not valid "
                                   "UTF-8 text, so it cannot be followed by that name:") +
                    EndOfLine() + at);
            end.throughLinks = true;
            // The link's text goes on from the folder the link stands in, which is `real`.
            if (target.startsWith(u'/'))
                real = QStringLiteral("/");
            pushParts(pending, target);
            continue;
        } else if (pending.empty()) {
            named = true;
        } else if (!S_ISDIR(found.st_mode)) {
            return onTheWay(ENOTDIR, at);
        }
        if (named) {
            end.folder = real;
            end.name = part;
        } else {
            real = at;
        }
    }
    if (!named) {
        // The path ended on a folder reached by "." or "..", or on the root: that folder is the
        // end, in its own parent.
        end.name = real == u"/" ? QString() : real.mid(real.lastIndexOf(u'/') + 1);
        end.folder = parentOf(real);
    }
    return end;
}

} // namespace

namespace detail {

std::optional<QString> RealPathOf(const QString& absolute) {
    const ResultOr<Walked> end = walk(absolute);
    if (!end.ok() || !end->exists)
        return std::nullopt;
    return end->name.isEmpty() ? end->folder : join(end->folder, end->name);
}

} // namespace detail

ResultOr<PathEnd> PathEnd::Follow(const FolderItem& path) {
    const ResultOr<Walked> walked = walk(path.AbsolutePath());
    if (!walked.ok())
        return Result(walked);
    const QString real = walked->folder;
    const QString name = walked->name;
    bool exists = walked->exists;
    PathEnd end;
    end.m_throughLinks = walked->throughLinks;
    end.m_name = name;
    end.m_path = name.isEmpty() ? real : join(real, name);
    const auto failed = [](int error) { return Result::Failed(systemReason(error)); };

    // The end's folder is held from here on: what is judged of the end, and what is written, is
    // in this folder, whatever its path leads to later.
    const int folder =
        ::open(QFile::encodeName(real).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return failed(errno);
    end.m_folder = std::shared_ptr<const int>(new int(folder), closeFolder);
    struct stat folderInfo {};
    if (::fstat(folder, &folderInfo) != 0)
        return failed(errno);
    end.m_folderId = idOf(folderInfo);
    // What is at the end, looked at in the held folder; a link put there since the path was
    // followed would lead elsewhere, and is not followed a second time.
    struct stat atEnd {};
    if (name.isEmpty()) {
        atEnd = folderInfo;
    } else if (::fstatat(folder, QFile::encodeName(name).constData(), &atEnd,
                         AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return failed(errno);
        exists = false;
    } else if (S_ISLNK(atEnd.st_mode) || !exists) {
        return Result::Failed(pathChanged());
    }
    if (exists) {
        end.m_id = idOf(atEnd);
        end.m_mode = atEnd.st_mode;
    }
    return end;
}

ResultOr<TextOutputStream> PathEnd::SaveTextFile(FolderItem::Access access) const {
    if (Exists() && !S_ISREG(m_mode)) {
        QString reason = S_ISDIR(m_mode) ? systemReason(EISDIR) : detail::NotAFileReason(m_mode);
        if (m_throughLinks)
            reason += EndOfLine() + QStringLiteral("The symbolic link leads to: ") + m_path;
        return Result::Failed(reason);
    }
    const int folder = *m_folder;
    const QByteArray name = QFile::encodeName(m_name);
    // The mode the new file is made with: the user's alone, or the replaced file's, or what the
    // umask allows.
    const bool ownerOnly = access == FolderItem::Access::OwnerOnly;
    const mode_t mode = ownerOnly ? 0600 : Exists() ? mode_t(m_mode & 07777) : 0666;
    // Made without a name where the file system can; else under a hidden one, named and removed
    // below.
    QByteArray hidden;
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int tries = 0; fd < 0 && tries < 100; ++tries) {
            hidden = hiddenName();
            fd = ::openat(folder, hidden.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd < 0)
        return Result::Failed(systemReason(errno));
    // Before the stream has it: the file goes, under whatever name it has.
    const auto abandon = [&](const QString& reason) {
        ::close(fd);
        if (!hidden.isEmpty())
            ::unlinkat(folder, hidden.constData(), 0);
        return Result::Failed(reason);
    };
    // Narrowed before the first byte is written, whatever the umask; the replaced file's mode
    // is kept whole, as the umask may have taken from it.
    if ((ownerOnly || Exists()) && ::fchmod(fd, mode) != 0)
        return abandon(systemReason(errno));
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return abandon(file->errorString());
    // Closing: the lines are kept only when every one was written, and then take the end's
    // name in the held folder in one step.
    const PathEnd end = *this;
    auto finish = [end, fd, name, hidden](bool keep) -> Result {
        const int held = *end.m_folder;
        QByteArray named = hidden;
        const auto discard = [&](int error) {
            if (!named.isEmpty())
                ::unlinkat(held, named.constData(), 0);
            return Result::Failed(error ? systemReason(error) : QString());
        };
        if (!keep)
            return discard(0);
        if (::fsync(fd) != 0)
            return discard(errno);
        // What is at the end's name now must be what was followed: a pipe or a link put there
        // meanwhile is not replaced.
        struct stat now {};
        const bool present = ::fstatat(held, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (present != end.Exists() || (present && idOf(now) != *end.Id())) {
            static_cast<void>(discard(0));
            return Result::Failed(QStringLiteral("What was at the chosen file's place changed "
                                                 "while the lines were written."));
        }
        if (named.isEmpty()) {
            // The unnamed file gets a hidden name for the moment it takes to rename it.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
            for (int tries = 0; named.isEmpty() && tries < 100; ++tries) {
                const QByteArray candidate = hiddenName();
                if (::linkat(AT_FDCWD, self.constData(), held, candidate.constData(),
                             AT_SYMLINK_FOLLOW) == 0)
                    named = candidate;
                else if (errno != EEXIST)
                    return discard(errno);
            }
            if (named.isEmpty())
                return discard(EEXIST);
        }
        if (::renameat(held, named.constData(), held, name.constData()) != 0)
            return discard(errno);
        return Result::Done();
    };
    return TextOutputStream(std::move(file), std::move(finish));
}

} // namespace fw
