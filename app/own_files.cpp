#include "app/own_files.h"

#include "app/preferences.h"
#include "app/settings.h"
#include "app/store.h"
#include "framework/database.h"
#include "framework/textfunctions.h"
#include "resources/resources_folder.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// One of Zelvorin's own files, or a folder of them.
struct Place {
    std::optional<fw::FolderItem> folder;
    // One file of that folder; empty: the files of it that `names` takes.
    QString name;
    std::function<bool(const QString&)> names;
    // The folders within `folder` are ours too, at any depth.
    bool within = false;
    // What a file of it is ("the database in use"), for "The chosen file is ...".
    QString what;
    // The sentence for a name not there yet; empty: the same as for a file there.
    QString whereNew;
};

// By name in any case: on a file system that folds case, "PREFS.TXT.NEW" is that very file.
bool takes(const Place& place, const QString& name) {
    return place.name.isEmpty() ? place.names(name)
                                : name.compare(place.name, Qt::CaseInsensitive) == 0;
}

// Whether `name` is one the engine keeps beside the database file `database`: its journal, its
// log or the log's shared memory.
bool isEngineFileOf(const QString& name, const QString& database) {
    for (const QString& suffix : fw::Database::EngineFileSuffixes()) {
        if (name.compare(database + suffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// What can be told of whether a place holds the end.
enum class Verdict {
    No,
    Yes,
    // Whether the end's folder lies within the place's cannot be told.
    CannotTellWhere,
    // The place could not be looked into whole, and the end is a file that may be one of its
    // files by another name.
    CannotTellWhichFile,
};

// Whether `end` is a file of `place`, or a name where one would be made. `ancestry` is what the
// end's folder lies in.
Verdict holds(const Place& place, const fw::PathEnd& end,
              const fw::ResultOr<fw::Ancestry>& ancestry) {
    if (!place.folder)
        return Verdict::No;
    const std::optional<fw::FileId> folder = fw::IdOf(*place.folder);
    if (!folder || !place.folder->IsFolder())
        return Verdict::No;
    // Where it is: in that folder (or one within it), under a name the place takes, whether or
    // not the file is there now (after a removal the program makes it again).
    if (takes(place, end.Name())) {
        if (end.FolderId() == *folder)
            return Verdict::Yes;
        if (place.within) {
            // Told by what the folders above the end's are, never by listing ours: a folder of
            // ours that cannot be listed still holds what is within it. What ours shows may also
            // be shown elsewhere, which no folder above the end's may be: a folder within ours
            // bound at another place, or another file system mounted within ours and bound
            // there too. The end is then below the top of a part ours shows, or below a mount
            // whose root lies within such a part.
            if (!ancestry.ok())
                return Verdict::CannotTellWhere;
            const std::vector<fw::FileId>& above = ancestry->folders;
            if (std::find(above.begin(), above.end(), *folder) != above.end())
                return Verdict::Yes;
            const fw::ResultOr<std::vector<fw::ShownPart>> ours = fw::PartsShownIn(*place.folder);
            if (!ours.ok())
                return Verdict::CannotTellWhere;
            for (const fw::ShownPart& part : *ours) {
                if (part.id && std::find(above.begin(), above.end(), *part.id) != above.end())
                    return Verdict::Yes;
                for (const fw::FileSystemPlace& mount : ancestry->mounts) {
                    if (mount.IsOrLiesWithin(part.top))
                        return Verdict::Yes;
                }
            }
        }
    }
    // What it is: another name for one of them.
    if (!end.Exists())
        return Verdict::No;
    if (!place.name.isEmpty()) {
        const fw::FolderItem file(place.folder->AbsolutePath() + u'/' + place.name);
        return fw::IdOf(file) == end.Id() ? Verdict::Yes : Verdict::No;
    }
    const fw::FilesFound files = fw::FilesIn(
        *place.folder, place.within, [&place](const QString& name) { return takes(place, name); });
    if (std::find(files.files.begin(), files.files.end(), *end.Id()) != files.files.end())
        return Verdict::Yes;
    // A file with one name, and no other mounted on it, is no other name of anything.
    if (!files.complete && end.MayBeAnotherFilesName())
        return Verdict::CannotTellWhichFile;
    return Verdict::No;
}

} // namespace

QString InstanceLockPath() {
    return fw::SpecialFolder::UserHome().AbsolutePath() + QStringLiteral("/.Zelvorin.lock");
}

std::optional<QString> OwnFiles::Claim(const fw::PathEnd& end) {
    const auto any = [](const QString&) { return true; };
    const auto isDatabase = [](const QString& name) {
        return name.endsWith(QStringLiteral(".rsd"), Qt::CaseInsensitive);
    };
    const std::optional<fw::FolderItem> store = Store::StoreFile();
    const std::optional<fw::FolderItem> storeFolder = store ? store->Parent() : std::nullopt;
    const fw::FolderItem lock(InstanceLockPath());
    const fw::FolderItem prefs = PrefsFilePlace();
    const fw::FolderItem prefsTemporary = PrefsTemporaryPlace();
    const std::optional<fw::FolderItem> backups = BackupFolderPlace();
    const std::optional<fw::FolderItem> resources = ResourcesFolder();
    const std::optional<fw::FolderItem> bin = fw::ExecutableFile().Parent();
    // The engine keeps the store's journal and log beside the file the store's path leads to,
    // which may be elsewhere when the store is a symbolic link.
    const std::optional<QString> realStore =
        store ? fw::detail::RealPathOf(store->AbsolutePath()) : std::nullopt;
    const std::optional<fw::FolderItem> realStoreFolder =
        realStore ? fw::FolderItem(*realStore).Parent() : std::nullopt;
    const QString realStoreName = realStore ? fw::FolderItem(*realStore).Name() : QString();
    const auto wouldBeIn = [](const std::optional<fw::FolderItem>& folder, const QString& what) {
        return QStringLiteral("The chosen file would be in ") + what + QStringLiteral(" (") +
               (folder ? folder->AbsolutePath() : QString()) + QStringLiteral(").");
    };
    // The first place that holds the end names it: the named files before the folders that hold
    // them.
    const std::vector<Place> places = {
        {storeFolder,
         store ? store->Name() : QString(),
         {},
         false,
         QStringLiteral("the database in use"),
         {}},
        {storeFolder,
         {},
         any,
         true,
         QStringLiteral("a file Zelvorin keeps beside the database in use"),
         wouldBeIn(storeFolder, QStringLiteral("the folder Zelvorin keeps its database in"))},
        {realStoreFolder,
         {},
         [&realStoreName](const QString& name) { return isEngineFileOf(name, realStoreName); },
         false,
         QStringLiteral("where the database engine keeps the changes of the database in use"),
         {}},
        {lock.Parent(),
         lock.Name(),
         {},
         false,
         QStringLiteral("Zelvorin's lock file (.Zelvorin.lock)"),
         {}},
        {prefs.Parent(),
         prefs.Name(),
         {},
         false,
         QStringLiteral("Zelvorin's preferences file (prefs.txt)"),
         {}},
        {prefsTemporary.Parent(),
         prefsTemporary.Name(),
         {},
         false,
         QStringLiteral("where Zelvorin writes its preferences before they replace prefs.txt"),
         {}},
        // What the restore offers: every database file in the backups' folder.
        {backups,
         {},
         isDatabase,
         false,
         QStringLiteral("a backup of the database"),
         wouldBeIn(backups, QStringLiteral("Zelvorin's backups folder, under a name Restore "
                                           "offers as a backup of the database"))},
        // The engine's files beside one, which would keep it from being restored.
        {backups,
         {},
         [&isDatabase](const QString& name) {
             const QString database = name.left(name.lastIndexOf(u'-'));
             return isDatabase(database) && isEngineFileOf(name, database);
         },
         false,
         QStringLiteral("where the database engine would keep an unfinished change of a backup, "
                        "which would keep that backup from being restored"),
         {}},
        {resources,
         Settings::FileName(),
         {},
         false,
         QStringLiteral("Zelvorin's settings file (") + Settings::FileName() + QLatin1Char(')'),
         {}},
        {resources,
         {},
         any,
         true,
         QStringLiteral("one of Zelvorin's program files (in its Resources folder)"),
         wouldBeIn(resources, QStringLiteral("Zelvorin's Resources folder, which holds its "
                                             "program files"))},
        {bin,
         {},
         any,
         true,
         QStringLiteral("one of Zelvorin's program files (in its bin folder)"),
         wouldBeIn(bin, QStringLiteral("Zelvorin's bin folder, which holds the program"))},
    };
    const fw::ResultOr<fw::Ancestry> ancestry = end.FolderAncestry();
    // What cannot be told of one place is said only when no place is known to hold the end.
    std::optional<QString> unknown;
    for (const Place& place : places) {
        switch (holds(place, end, ancestry)) {
        case Verdict::No:
            continue;
        case Verdict::Yes:
            if (!end.Exists() && !place.whereNew.isEmpty())
                return place.whereNew;
            return QStringLiteral("The chosen file is ") + place.what + QLatin1Char('.');
        case Verdict::CannotTellWhere:
            if (!unknown) {
                unknown = QStringLiteral("Zelvorin cannot tell whether the chosen place lies "
                                         "within its own folders.");
                if (!ancestry.ok() && !ancestry.message().isEmpty())
                    *unknown += fw::EndOfLine() + ancestry.message();
            }
            continue;
        case Verdict::CannotTellWhichFile:
            if (!unknown)
                unknown = QStringLiteral(
                    "Zelvorin cannot tell whether the chosen file is one of its own files under "
                    "another name: the file has more than one name, and not every folder of "
                    "Zelvorin's could be looked into.");
            continue;
        }
    }
    return unknown;
}
