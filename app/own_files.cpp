#include "app/own_files.h"

#include "app/preferences.h"
#include "app/settings.h"
#include "app/store.h"
#include "resources/resources_folder.h"

#include <QDir>
#include <functional>
#include <vector>

namespace {

// A folder and which of its files are ours: one name, or every name `names` takes.
struct Place {
    std::optional<fw::FolderItem> folder;
    QString name; // empty: the names `names` takes
    std::function<bool(const QString&)> names;
    QString what;
};

bool takes(const Place& place, const QString& name) {
    return place.name.isEmpty() ? place.names(name) : name == place.name;
}

bool isIn(const fw::FolderItem& file, const Place& place) {
    if (!place.folder || !place.folder->IsFolder())
        return false;
    // Where it is: in that folder, by whatever path, under one of its names (also before it
    // exists, as after a removal the program makes it again).
    if (const auto parent = file.Parent();
        parent && takes(place, file.Name()) && parent->IsSameFileAs(*place.folder))
        return true;
    // What it is: another name for one of them.
    if (!file.Exists())
        return false;
    const QStringList names =
        place.name.isEmpty()
            ? QDir(place.folder->AbsolutePath())
                  .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            : QStringList{place.name};
    for (const QString& name : names) {
        const auto own = place.folder->Child(name);
        if (own && takes(place, name) && file.IsSameFileAs(*own))
            return true;
    }
    return false;
}

} // namespace

QString InstanceLockPath() {
    return fw::SpecialFolder::UserHome().AbsolutePath() + QStringLiteral("/.Zelvorin.lock");
}

std::optional<QString> OwnFiles::Which(const fw::FolderItem& file) {
    const auto any = [](const QString&) { return true; };
    const std::optional<fw::FolderItem> store = Store::StoreFile();
    const fw::FolderItem lock(InstanceLockPath());
    const fw::FolderItem prefs = PrefsFilePlace();
    const std::optional<fw::FolderItem> resources = ResourcesFolder();
    // The first place that takes the file names it: the named files before the folders that
    // hold them.
    const std::vector<Place> places = {
        {store ? store->Parent() : std::nullopt,
         store ? store->Name() : QString(),
         {},
         QStringLiteral("the database in use")},
        {store ? store->Parent() : std::nullopt,
         {},
         any,
         QStringLiteral("a file Zelvorin keeps beside the database in use")},
        {lock.Parent(), lock.Name(), {}, QStringLiteral("Zelvorin's lock file (.Zelvorin.lock)")},
        {prefs.Parent(),
         prefs.Name(),
         {},
         QStringLiteral("Zelvorin's preferences file (prefs.txt)")},
        // What the restore offers: every database file in the backups' folder.
        {BackupFolderPlace(),
         {},
         [](const QString& name) {
             return name.endsWith(QStringLiteral(".rsd"), Qt::CaseInsensitive);
         },
         QStringLiteral("a backup of the database")},
        {resources,
         Settings::FileName(),
         {},
         QStringLiteral("Zelvorin's settings file (") + Settings::FileName() + QLatin1Char(')')},
        {resources,
         {},
         any,
         QStringLiteral("one of Zelvorin's program files (in its Resources folder)")},
    };
    for (const Place& place : places) {
        if (isIn(file, place))
            return place.what;
    }
    return std::nullopt;
}
