#pragma once

// The files Zelvorin keeps for itself: the store and whatever lies in its folder, the lock file,
// prefs.txt, the backups, and the bundle (the bin folder that holds the program and the Resources
// folder beside it, settings.ini among its files). What the user chooses to write (an export)
// never replaces one of them, nor is made among them: the store would lose what it keeps, and
// the others would hold the user's secrets in the clear, where the program overwrites them, plays
// them back into the store (a journal beside it) or reads them as its own (a backup).

#include "framework/path_end.h"

#include <QString>
#include <optional>

// The lock file that keeps a second Zelvorin of the same user from starting ($HOME/.Zelvorin.lock).
// Only a running Zelvorin's lock on it counts, never what it holds.
QString InstanceLockPath();

namespace OwnFiles {

// Why `end` (where a chosen path leads, followed once) is no place for the user's file: a
// sentence naming which of Zelvorin's own files it is ("The chosen file is the database in
// use."), or which of Zelvorin's folders a new file there would be made in; nullopt when it is
// none of them. An existing file is one of them by any name it has (a hard link); a name not
// there yet is judged by the folder it would be made in, which is where its path really leads.
// Where that cannot be told (a folder above the end's cannot be gone up to, or a file with
// another name may lie in a folder of Zelvorin's that cannot be looked into), the sentence says
// so: the end is no place for the user's file either.
std::optional<QString> Claim(const fw::PathEnd& end);

} // namespace OwnFiles
