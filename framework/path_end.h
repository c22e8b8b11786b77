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

#include <QString>
#include <memory>
#include <optional>

namespace fw {

// Which file or folder something is, whatever path leads to it: its device and inode.
struct FileId {
    quint64 device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
};

// The identity of what `path` names, its links followed; nothing when nothing is there.
std::optional<FileId> IdOf(const FolderItem& path);

class PathEnd {
public:
    // Follows `path` as the system does: each symbolic link's text from the real folder the link
    // stands in (from the root when it is absolute), ".." from the real folder reached so far. The
    // end is the last name reached once no link is left: an existing file, folder or other thing,
    // or a name that is not there yet (also where a link leads to nothing). Fails, saying why,
    // when the links lead round in a loop, when a folder on the way is missing, is no folder or
    // cannot be searched, or when a link's text is not UTF-8 (every path here is text, and such
    // a name would come back from it as another).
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
