#pragma once

// Where a path leads.
//
// A path may pass through symbolic links, and a link's text may climb out of the folder it
// stands in ("sub/../../x"). The system follows such a text from the folder the link really
// stands in, after that folder's own links: through a linked "sub", ".." climbs from where "sub"
// leads, not from where its name stands. Tidying a path by its names alone gives another file.
//
// PathEnd::Follow gives the one answer to "where does this path lead", followed as the system
// follows it. Whatever must agree about a path asks it once and keeps the answer: the check of
// what the path names and the write that replaces it work on the same end, in the same folder
// (held open from the moment the path was followed), so they can never disagree, whatever is
// changed on the way meanwhile.

#include "framework/folderitem.h"
#include "framework/result.h"
#include "framework/textstream.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fw {

// Which file or folder something is, whatever path leads to it: its device and inode.
struct FileId {
    quint64 device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
};

// The identity of what `path` names, its links followed; nothing when nothing is there.
std::optional<FileId> IdOf(const FolderItem& path);

// Where a folder lies in the file system that holds it: that file system's device (as the mount
// table names it, "major:minor") and the folder's path from the file system's own root, in the
// bytes the system has. A mount shows a folder of a file system at another place, or many: from
// every one of them this answer is the same.
struct FileSystemPlace {
    QByteArray device;
    QByteArray path;
    // Whether this is `folder` or lies within it, at any depth.
    bool IsOrLiesWithin(const FileSystemPlace& folder) const;
};

// A part of a file system that a folder shows: where the part's top lies in its file system, and
// which folder that top is, where a path still reaches it (a mount hidden under another has none).
struct ShownPart {
    FileSystemPlace top;
    std::optional<FileId> id;
};

// What `folder` (its links followed) shows: its own file system from the folder down, first, and
// the part every mount within it shows (another file system, or a folder bound there), at any
// depth, also within such a part wherever else that part is mounted. Whatever lies within one of
// these parts lies within the folder, through whichever mount it is reached: a file system
// mounted within the folder is the folder's wherever else it is bound. A failure says why it
// cannot be told.
ResultOr<std::vector<ShownPart>> PartsShownIn(const FolderItem& folder);

// What a folder lies in, found by going up from it as the system goes up (each "..", also out of
// a mount into the folder it is mounted on) to the process's own root. No folder is listed and
// no path is spelt out on the way, so it is told whatever cannot be listed and whatever the
// length of the path. Above the process's root nothing is reachable: in a chroot into a folder
// that is no mount's root, the mount table has no line for the mount that holds that root, and
// none is needed.
struct Ancestry {
    // The folder itself first, the root last.
    std::vector<FileId> folders;
    // For each mount on the way up, where its root lies in its file system: a folder anywhere
    // below that root may be shown there.
    std::vector<FileSystemPlace> mounts;
};

// The identities of the files in `folder` whose names `takes` (and with `deep`, of the files in
// every folder within it, at any depth), a symbolic link counted as the file it leads to. Listed
// by the names' bytes in folders held open, so every name is found as the system has it.
struct FilesFound {
    std::vector<FileId> files;
    // False when a folder there could not be opened or listed: a file there may be missing.
    bool complete = true;
};
FilesFound FilesIn(const FolderItem& folder, bool deep,
                   const std::function<bool(const QString&)>& takes);

namespace detail {
// Test seams for what a test cannot make: SetMountTableForTesting(text) has the mount table read
// as `text` instead of /proc/self/mountinfo, and SetProcessRootForTesting(folder) takes `folder`
// for the process's root instead of "/" (together: a chroot into a folder that is no mount's
// root). SetBeforeHoldingForTesting(act) runs `act` after a path is followed and before the
// folder it ended in is held (a path changed meanwhile). nullopt or nullptr restores each.
void SetMountTableForTesting(std::optional<QByteArray> text);
void SetProcessRootForTesting(std::optional<QString> folder);
void SetBeforeHoldingForTesting(std::function<void()> act);
} // namespace detail

class PathEnd {
public:
    // Follows `path` as the system does: each symbolic link's text from the real folder the link
    // stands in (from the root when it is absolute), ".." from the real folder reached so far. The
    // end is the last name reached once no link is left: an existing file, folder or other thing,
    // or a name that is not there yet (also where a link leads to nothing). Fails, saying why,
    // when the links lead round in a loop, when a folder on the way is missing, is no folder or
    // cannot be searched, or when a link's text is not UTF-8 (every path here is text, and such
    // a name would come back from it as another); and when what was followed changed before its
    // folder was held, saying the path changed.
    static ResultOr<PathEnd> Follow(const FolderItem& path);

    // The end's own path: a real folder and a name, with no symbolic link anywhere on it.
    FolderItem Item() const { return FolderItem(m_path); }
    // The end's name in its folder; empty for the root.
    QString Name() const { return m_name; }
    // Whether any symbolic link was followed to reach the end.
    bool ThroughLinks() const { return m_throughLinks; }
    // Whether something is at the end; a link at the end was followed, so it is never a link.
    bool Exists() const { return m_id.has_value(); }
    // What is at the end; nothing when nothing is there.
    std::optional<FileId> Id() const { return m_id; }
    // The folder that holds the end, as it was when the path was followed.
    FileId FolderId() const { return m_folderId; }
    // What the folder that holds the end lies in (see Ancestry); a failure says why it cannot be
    // told.
    ResultOr<Ancestry> FolderAncestry() const;
    // Whether the file at the end may be another file's too: a plain file with more than one
    // name (a hard link), or one mounted at the end's name; also where that cannot be told.
    bool MayBeAnotherFilesName() const;

    // A text file whose lines replace the end in one step when the stream is closed without a
    // failed write; otherwise what was there stays as it was. Until then the lines are in a file
    // without a name (where the file system has them; else a hidden name beside the end), so a
    // program killed while writing leaves nothing behind. The file is made in the folder held
    // since the path was followed, under the end's name: so a symbolic link on the way stays and
    // the file it leads to is replaced. Only a file is replaced: a folder, a pipe, a socket or a
    // device at the end is a failure saying what it is (and, after a link, where the link
    // leads), and is left as it is; so is anything put at the end's name since it was followed.
    // OwnerOnly makes the file 0600 whatever the umask; otherwise it keeps the mode of the file
    // it replaces.
    ResultOr<TextOutputStream>
    SaveTextFile(FolderItem::Access access = FolderItem::Access::Default) const;

private:
    PathEnd() = default;

    QString m_path;
    QString m_name;
    bool m_throughLinks = false;
    std::optional<FileId> m_id;
    unsigned m_mode = 0; // st_mode of what is at the end
    FileId m_folderId;
    // The end's folder, open (O_PATH) since it was reached, shared by the copies of this end.
    std::shared_ptr<const int> m_folder;
};

} // namespace fw
