#pragma once

#include "framework/folderitem.h"

#include <optional>

// The bundle's Resources folder: "Resources" in the parent of the folder that holds the
// executable. Looked up anew at every call, never remembered; no item when a step of the way has
// none (the folder itself may be missing: Child gives an item for an existing parent folder).
std::optional<fw::FolderItem> ResourcesFolder();
