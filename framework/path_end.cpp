#include "framework/path_end.h"

#include "framework/textfunctions.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <unordered_map>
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

// The mount table's line for one mount: its number and its parent's, its file system's device,
// and where the mount's root and the place it is mounted on are.
struct Mount {
    quint64 id = 0, parent = 0;
    QByteArray device, root, mountPoint;
};

// A field of the mount table as the system has it: a space, tab, line end and backslash in a
// name are written as \040, \011, \012 and \134; every other byte stands for itself.
QByteArray unescaped(const QByteArray& field) {
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            bytes += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                          (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return bytes;
}

std::optional<QByteArray>& mountTableForTesting() {
    static std::optional<QByteArray> text;
    return text;
}

std::optional<QString>& processRootForTesting() {
    static std::optional<QString> folder;
    return folder;
}

std::function<void()>& beforeHoldingForTesting() {
    static std::function<void()> act;
    return act;
}

// This process's mount table (/proc/self/mountinfo), read whole at one moment. It has a line for
// each mount whose mount point the process's root reaches.
class MountTable {
public:
    MountTable() {
        QByteArray text;
        if (mountTableForTesting()) {
            text = *mountTableForTesting();
            m_read = true;
        } else {
            const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            std::array<char, 65536> chunk{};
            ssize_t got = 0;
            while ((got = ::read(fd, chunk.data(), chunk.size())) > 0)
                text.append(chunk.data(), qsizetype(got));
            m_read = got == 0;
            ::close(fd);
        }
        // "id parent major:minor root mount-point …"
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            bool numbered = fields.size() >= 5;
            Mount mount;
            if (numbered) {
                bool parented = false;
                mount.id = fields[0].toULongLong(&numbered);
                mount.parent = fields[1].toULongLong(&parented);
                numbered = numbered && parented;
            }
            if (!numbered)
                continue;
            mount.device = fields[2];
            mount.root = unescaped(fields[3]);
            mount.mountPoint = unescaped(fields[4]);
            m_byId.emplace(mount.id, m_mounts.size());
            m_mounts.push_back(std::move(mount));
        }
    }
    bool read() const { return m_read; }
    const std::vector<Mount>& mounts() const { return m_mounts; }

    // The line of the mount numbered `id`; null when there is none.
    const Mount* find(quint64 id) const {
        const auto found = m_byId.find(id);
        return found == m_byId.end() ? nullptr : &m_mounts[found->second];
    }

private:
    std::vector<Mount> m_mounts;
    // Where each mount's line is in m_mounts, by its number: a table may have thousands.
    std::unordered_map<quint64, std::size_t> m_byId;
    bool m_read = false;
};

// Where `path` (a path with no link on it, from the process's root) lies in the file system of
// `mount`, which holds it; nothing when the path is not below the mount's mount point.
std::optional<FileSystemPlace> placeIn(const Mount& mount, const QByteArray& path) {
    QByteArray below;
    if (mount.mountPoint == "/")
        below = path;
    else if (path == mount.mountPoint || path.startsWith(mount.mountPoint + '/'))
        below = path.mid(mount.mountPoint.size());
    else
        return std::nullopt;
    if (below == "/")
        below.clear();
    QByteArray inFileSystem = mount.root;
    if (inFileSystem == "/" && !below.isEmpty())
        inFileSystem.clear();
    return FileSystemPlace{mount.device, inFileSystem + below};
}

// What the system says of `name` in `folder` (of `folder` itself when `name` is empty), with the
// mount that holds it; nothing when it cannot say which mount that is.
std::optional<struct statx> statxOf(int folder, const char* name, unsigned want = 0) {
    struct statx info {};
    const int flags = (*name ? 0 : AT_EMPTY_PATH) | AT_SYMLINK_NOFOLLOW;
    if (::statx(folder, name, flags, STATX_INO | STATX_MNT_ID | want, &info) != 0 ||
        !(info.stx_mask & STATX_MNT_ID))
        return std::nullopt;
    return info;
}

FileId idOf(const struct statx& info) {
    return FileId{quint64(makedev(info.stx_dev_major, info.stx_dev_minor)), quint64(info.stx_ino)};
}

// Why a folder's place cannot be told, with the system's reason where it gave one.
Result cannotTell(int error) {
    return Result::Failed(error ? systemReason(error) : QString());
}

// Lists the folder open at `fd` (which this takes) into `found`, as FilesIn says.
void listInto(int fd, bool deep, const std::function<bool(const QString&)>& takes,
              FilesFound& found) {
    DIR* const folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        found.complete = false;
        return;
    }
    const int held = ::dirfd(folder);
    for (;;) {
        errno = 0;
        const dirent* const entry = ::readdir(folder);
        if (!entry) {
            if (errno != 0)
                found.complete = false;
            break;
        }
        const char* const name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat info {};
        if (::fstatat(held, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since it was listed: nothing to find there.
            if (errno != ENOENT)
                found.complete = false;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (!deep)
                continue;
            const int inner = ::openat(held, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner < 0)
                found.complete = false;
            else
                listInto(inner, deep, takes, found);
            continue;
        }
        if (!takes(QFile::decodeName(name)))
            continue;
        // A link stands for the file it leads to; one that leads nowhere, or to a folder, for
        // no file.
        if (S_ISLNK(info.st_mode) &&
            (::fstatat(held, name, &info, 0) != 0 || S_ISDIR(info.st_mode)))
            continue;
        found.files.push_back(idOf(info));
    }
    ::closedir(folder);
}

} // namespace

bool FileSystemPlace::IsOrLiesWithin(const FileSystemPlace& folder) const {
    if (device != folder.device)
        return false;
    return path == folder.path || folder.path == "/" || path.startsWith(folder.path + '/');
}

namespace {

// Which folder is at `path` (a path with no link on it, from the process's root, of any length),
// and in which mount; nothing when a part of it is a link now or cannot be gone through.
std::optional<struct statx> folderAt(const QByteArray& path) {
    int folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& name : path.split('/')) {
        if (folder < 0 || name.isEmpty())
            continue;
        const int inner =
            ::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        folder = inner;
    }
    if (folder < 0)
        return std::nullopt;
    std::optional<struct statx> info = statxOf(folder, "");
    ::close(folder);
    return info;
}

} // namespace

ResultOr<std::vector<ShownPart>> PartsShownIn(const FolderItem& folder) {
    const QByteArray path = QFile::encodeName(folder.AbsolutePath());
    std::array<char, PATH_MAX> real{};
    if (!::realpath(path.constData(), real.data()))
        return cannotTell(errno);
    const std::optional<struct statx> info = statxOf(AT_FDCWD, real.data());
    if (!info)
        return cannotTell(errno);
    const MountTable table;
    if (!table.read())
        return cannotTell(errno);
    const Mount* const mount = table.find(info->stx_mnt_id);
    const std::optional<FileSystemPlace> place =
        mount ? placeIn(*mount, QByteArray(real.data())) : std::nullopt;
    if (!place)
        return cannotTell(0);
    std::vector<ShownPart> parts{{*place, idOf(*info)}};
    // A mount whose mount point lies within a part shown here shows its own part here too, and so
    // on down: until no other mount does. A mount whose parent has no line is mounted above the
    // process's root, out of its reach.
    const std::vector<Mount>& mounts = table.mounts();
    std::vector<bool> shown(mounts.size(), false);
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < mounts.size(); ++i) {
            const Mount* const parent = shown[i] ? nullptr : table.find(mounts[i].parent);
            const std::optional<FileSystemPlace> at =
                parent ? placeIn(*parent, mounts[i].mountPoint) : std::nullopt;
            if (!at || std::none_of(parts.begin(), parts.end(), [&at](const ShownPart& part) {
                    return at->IsOrLiesWithin(part.top);
                }))
                continue;
            shown[i] = more = true;
            // Its top is the folder its mount point shows, unless another mount hides it there.
            const std::optional<struct statx> top = folderAt(mounts[i].mountPoint);
            parts.push_back({FileSystemPlace{mounts[i].device, mounts[i].root},
                             top && top->stx_mnt_id == mounts[i].id
                                 ? std::optional<FileId>(idOf(*top))
                                 : std::nullopt});
        }
    }
    return parts;
}

FilesFound FilesIn(const FolderItem& folder, bool deep,
                   const std::function<bool(const QString&)>& takes) {
    FilesFound found;
    const int fd = ::open(QFile::encodeName(folder.AbsolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        found.complete = false;
    else
        listInto(fd, deep, takes, found);
    return found;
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

    if (beforeHoldingForTesting())
        beforeHoldingForTesting()();
    // The end's folder is held from here on: what is judged of the end, and what is written, is
    // in this folder, whatever its path leads to later.
    const int folder =
        ::open(QFile::encodeName(real).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // The walk found a folder at each name of `real`, and no link: one gone, or no folder or a
    // link now, was changed since.
    if (folder < 0 && (errno == ENOENT || errno == ENOTDIR || errno == ELOOP))
        return Result::Failed(pathChanged());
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

ResultOr<Ancestry> PathEnd::FolderAncestry() const {
    const MountTable table;
    if (!table.read())
        return cannotTell(errno);
    // The top of the way up: nothing above it is reachable.
    const std::optional<struct statx> root = statxOf(
        AT_FDCWD,
        QFile::encodeName(processRootForTesting().value_or(QStringLiteral("/"))).constData());
    if (!root)
        return cannotTell(errno);
    Ancestry found;
    // Each folder on the way is held while its parent is opened from it.
    int folder = ::fcntl(*m_folder, F_DUPFD_CLOEXEC, 0);
    if (folder < 0)
        return cannotTell(errno);
    const auto giveUp = [&folder](int error) {
        ::close(folder);
        return cannotTell(error);
    };
    std::optional<struct statx> here = statxOf(folder, "");
    if (!here)
        return giveUp(errno);
    for (;;) {
        found.folders.push_back(idOf(*here));
        if (idOf(*here) == idOf(*root) && here->stx_mnt_id == root->stx_mnt_id) {
            // The mount that holds the process's root has no line when that root is not the
            // mount's own (a chroot into a plain folder): what of it lies above the root is out
            // of reach, and what lies below is told by the folders on the way.
            if (const Mount* const mount = table.find(here->stx_mnt_id))
                found.mounts.push_back(FileSystemPlace{mount->device, mount->root});
            break;
        }
        const int parent = ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0)
            return giveUp(errno);
        const std::optional<struct statx> above = statxOf(parent, "");
        if (!above) {
            const int error = errno;
            ::close(parent);
            return giveUp(error);
        }
        // Below the process's root, ".." is the folder itself only at the top of a mount taken
        // out of the tree.
        const bool top = idOf(*above) == idOf(*here) && above->stx_mnt_id == here->stx_mnt_id;
        if (top || above->stx_mnt_id != here->stx_mnt_id) {
            const Mount* const mount = table.find(here->stx_mnt_id);
            if (!mount) {
                ::close(parent);
                return giveUp(0);
            }
            found.mounts.push_back(FileSystemPlace{mount->device, mount->root});
        }
        ::close(folder);
        folder = parent;
        if (top)
            break;
        here = above;
    }
    ::close(folder);
    return found;
}

bool PathEnd::MayBeAnotherFilesName() const {
    if (!Exists() || !S_ISREG(m_mode))
        return false;
    const std::optional<struct statx> file =
        statxOf(*m_folder, QFile::encodeName(m_name).constData(), STATX_NLINK);
    const std::optional<struct statx> folder = statxOf(*m_folder, "");
    return !file || !folder || !(file->stx_mask & STATX_NLINK) || file->stx_nlink > 1 ||
           file->stx_mnt_id != folder->stx_mnt_id;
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

namespace detail {

void SetMountTableForTesting(std::optional<QByteArray> text) {
    mountTableForTesting() = std::move(text);
}

void SetProcessRootForTesting(std::optional<QString> folder) {
    processRootForTesting() = std::move(folder);
}

void SetBeforeHoldingForTesting(std::function<void()> act) {
    beforeHoldingForTesting() = std::move(act);
}

} // namespace detail

} // namespace fw
