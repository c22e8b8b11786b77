/*
 * Goes two folders up from the executable and returns that folder's "Resources" child; a missing
 * parent gives no item.
 */
#include "resources/resources_folder.h"

std::optional<fw::FolderItem> ResourcesFolder() {
    const auto binFolder = fw::ExecutableFile().Parent();
    if (!binFolder)
        return std::nullopt;
    const auto bundle = binFolder->Parent();
    if (!bundle)
        return std::nullopt;
    return bundle->Child(QStringLiteral("Resources"));
}
