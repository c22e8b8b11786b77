#pragma once

// The files Zelvorin keeps for itself: the store and what the engine keeps beside it, the lock
// file, prefs.txt, the backups, settings.ini and the rest of the bundle's Resources folder. What
// the user chooses to write (an export) never replaces one of them: the store would lose what it
// keeps, and the others would hold the user's secrets in the clear, where the program overwrites
// them or reads them as its own.

#include "framework/folderitem.h"

#include <QString>
#include <optional>

// The lock file that keeps a second Zelvorin of the same user from starting ($HOME/.Zelvorin.lock).
// Only a running Zelvorin's lock on it counts, never what it holds.
QString InstanceLockPath();

namespace OwnFiles {

// Which of Zelvorin's own files `file` is, for a sentence "The chosen file is ...": "the database
// in use", "Zelvorin's lock file (.Zelvorin.lock)", ...; nullopt when it is none of them. A file
// is one of them by any path that leads to it (a symbolic link, a hard link, a path through a
// linked folder), and a file that does not exist yet is one when its name and folder are those
// of one of them.
std::optional<QString> Which(const fw::FolderItem& file);

} // namespace OwnFiles
