#pragma once

// Files and folders.
//
// A FolderItem names one place in the file system by its absolute path; the place need not exist.
// It is a small value: copy it freely.
//
// "No item" is std::nullopt. Every call that may yield no item returns std::optional<FolderItem>:
//   - Child(name) on a folder that does not exist (or on a file) gives no item; on an existing
//     folder it gives an item whether or not the child exists. The first-run test relies on this.
//   - Parent() of the root gives no item.
//   - GetFolderItem(path) gives no item for an empty or relative path, or when the folder that
//     would hold the item does not exist.
// Check before use (`if (auto store = home.Child("Zelvorin")) …`); never dereference an empty one.
//
// Every operation that can fail returns a Result (result.h) whose failure carries the system's
// reason ("No space left on device", "Permission denied"), or no message when the system gave
// none; the caller puts its own heading above it. One that hands back a value (the bytes, a text
// stream) returns a ResultOr of it.
//
// Test seam: ExecutableFile() is the running program's own file. Tests point it elsewhere with
// SetExecutableFilePath(path) and restore it with SetExecutableFilePath({}). The test fixture
// (tests/support/fixture.cpp) points it at its fixture bundle's bin/Zelvorin in every test, so
// ExecutableFile().Parent()->Parent()->Child("Resources") is the fixture's Resources folder.
// SpecialFolder::UserHome() follows $HOME, which the fixture also points at a temporary folder.

#include "framework/result.h"
#include "framework/textstream.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace fw {

// What a file was at one moment: which file it was (device and inode), how long, and when its
// bytes or attributes last changed. A write to the file, or another file put at its path, gives
// another stamp.
struct FileStamp {
    quint64 device = 0, inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0, modifiedNanoseconds = 0;
    qint64 changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

class FolderItem {
public:
    // An item for `absolutePath`, cleaned: no "." parts, no trailing "/", and no ".." but one
    // the system cannot climb. A ".." climbs from where the folder before it really is, as the
    // system climbs: after a linked folder, the folder above where the link leads, not the one
    // above the link's name. One after a name that is missing or is no folder is kept, so that
    // what uses the path fails as the system would.
    explicit FolderItem(const QString& absolutePath);

    // The item called `name` inside this folder; no item when this folder does not exist or is
    // not a folder, or when `name` is not a plain name (empty, ".", "..", or holding a "/").
    std::optional<FolderItem> Child(const QString& name) const;
    // The enclosing folder; no item for the root.
    std::optional<FolderItem> Parent() const;

    QString Name() const;
    // The path text; GetFolderItem(AbsolutePath()) gives this item back.
    QString AbsolutePath() const { return m_path; }
    bool Exists() const;
    bool IsFolder() const;
    // Size in bytes of an existing file, 0 otherwise.
    qint64 Length() const;
    // Done when this item is a regular file (or a symbolic link to one) that can be opened for
    // reading. Otherwise the failure says what it is instead ("It is a folder, not a file.", a
    // pipe, a device, a socket) or why no file is reached (a loop of symbolic links, a link to
    // nothing, a name that is not valid UTF-8 text) or cannot be opened. Nothing here waits: a
    // pipe or a device is told by its type, before anything opens it. Every call below that
    // reads a file (the copy, the reads, the text file) opens it this same way and fails with
    // the same words.
    Result IsReadableFile() const;
    // True when this item and `other` are one and the same file however their paths differ: a
    // symbolic link, a hard link or a path through a linked folder leads to the same device and
    // inode. False when either does not exist.
    bool IsSameFileAs(const FolderItem& other) const;
    // The stamp of the regular file here (a symbolic link is followed); nothing when there is
    // none.
    std::optional<FileStamp> Stamp() const;

    // Who may read a new file or enter a new folder: everyone the user's umask allows, or the user
    // alone (for what holds secrets).
    enum class Access { Default, OwnerOnly };

    // Makes this folder (its parent must exist), with `access` when it is new (0700 for OwnerOnly,
    // whatever the umask). Done when the folder exists afterwards.
    Result CreateAsFolder(Access access = Access::Default) const;
    // Removes this file, or this folder when it is empty. Done when it is gone afterwards.
    Result Delete() const;
    // Copies this file's bytes to `destination`, replacing a file there. The copy is written to a
    // temporary file beside the destination, flushed, checked for size and then renamed over it,
    // so the destination is either the old file or a complete copy — never a partial one. A
    // symbolic link at the destination is replaced by the copy, not followed. The copy is the
    // user's alone (0600) whatever the umask or the mode of a file it replaces: the files this
    // program copies are stores. Done only when the complete copy is in place.
    // With `unchangedSince`, the file must be the one of that stamp, unchanged, both when it is
    // opened and once it is copied; otherwise nothing is copied and the failure says the file
    // changed. So the copy holds what was looked at then, and no byte more.
    Result CopyFileTo(const FolderItem& destination,
                      const std::optional<FileStamp>& unchangedSince = std::nullopt) const;
    // Renames this file over `destination` (same file system), replacing a file there in one step.
    Result MoveFileTo(const FolderItem& destination) const;

    // The file's bytes, or only its first `maxBytes` when that is not negative; a failure when
    // missing or unreadable.
    ResultOr<QByteArray> ReadAllBytes(qint64 maxBytes = -1) const;
    // The file (or its first `maxBytes`, as above) as a text stream positioned at its start.
    ResultOr<TextInputStream> OpenAsTextFile(qint64 maxBytes = -1) const;
    // The file's first `count` lines (fewer when it has fewer), decoded from UTF-8, each without
    // its line end (LF, CR LF or CR, read as TextInputStream reads them). Of a line longer than
    // `mostLineBytes` bytes only that many are kept and the rest of it is passed over, so a line
    // of any length costs no more memory than that and the lines after it read as they are.
    // Nothing after the `count`-th line end is read, nor more than the file held when opened.
    ResultOr<QStringList> ReadLines(int count, qsizetype mostLineBytes) const;
    // The whole file when it holds at most `mostBytes`: a larger one (also one that grows past
    // the limit while it is read) is a failure saying the file is too large. The bytes are read
    // into one buffer of the file's size, not grown to it.
    ResultOr<QByteArray> ReadAllBytesWithin(qint64 mostBytes) const;
    // A new empty text file here, replacing an existing one. What is written lands in this name's
    // own file: a symbolic link here is not followed, a pipe is not waited on, and a file that
    // also has other names (hard links) is not emptied; each of those is a failure saying what
    // is here. OwnerOnly makes it 0600 whatever the umask, also when it replaces a file of
    // another mode.
    ResultOr<TextOutputStream> CreateTextFile(Access access = Access::Default) const;
    // (A text file that replaces what a path leads to is PathEnd::SaveTextFile, path_end.h: the
    // end is followed once, and what is checked of it is what is replaced.)

    bool operator==(const FolderItem& other) const { return m_path == other.m_path; }

private:
    QString m_path;
};

namespace detail {
// Writes all of `bytes` to the open descriptor; a failure carries the system's reason.
Result WriteAll(int fd, const QByteArray& bytes);
// What is at a path that is there but is no regular file (its st_mode), in words the user knows:
// "It is a folder, not a file.", a pipe, a device, a socket.
QString NotAFileReason(unsigned mode);
// Why no file could be had at `path`, where looking at it or opening it failed with `error`: the
// system's reason, unless what is there is better named in the user's words (a loop of symbolic
// links, a link to nothing, a name that is not UTF-8 text).
QString UnreachableReason(const QString& path, int error);
// The path without links that an absolute path leads to, followed as the system follows it (see
// PathEnd, path_end.h); nothing when it leads to nothing.
std::optional<QString> RealPathOf(const QString& absolute);
} // namespace detail

// The item for an absolute path text; no item for an empty or relative path, or when the folder
// that would hold it does not exist.
std::optional<FolderItem> GetFolderItem(const QString& path);

namespace SpecialFolder {
// The user's home folder: $HOME when it names one by an absolute path; otherwise (unset, empty or
// relative, as in a stripped environment) the home folder the system's user database records.
// Never "/" unless $HOME says so, nor the folder the program was started in. Fails, saying why,
// when neither names a folder by an absolute path other than "/", or when the folder's name is
// not UTF-8 text (it would come back from a QString as another name).
ResultOr<FolderItem> FindUserHome();
// FindUserHome()'s folder. When there is none, "/dev/null": no folder, so nothing is found in it
// and nothing can be made in it. Start-up asks FindUserHome() first and ends when it fails.
FolderItem UserHome();
// Test seam: the user database records `folder` as the user's home (nullopt: it knows no such
// user), until UseRecordedHomeFolderOfTheSystem().
void SetRecordedHomeFolder(std::optional<QByteArray> folder);
void UseRecordedHomeFolderOfTheSystem();
// The user's desktop folder (it may not exist).
FolderItem Desktop();
} // namespace SpecialFolder

// The running program's executable file (see the test seam above).
FolderItem ExecutableFile();
// Test seam: makes ExecutableFile() return the item for `path`; an empty path restores the real
// one.
void SetExecutableFilePath(const QString& path);

} // namespace fw
