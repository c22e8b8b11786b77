#pragma once

#include "framework/result.h"

#include <QString>

// Zelvorin's own settings, from "settings.ini" in the bundle's Resources folder (INI format):
// the store's encryption key, the master password a new store starts with, and the update
// site. None of them is written into the program. They are read once, at start, before anything
// else happens; a missing file or entry stops the start (see Zelvorin::Event_Open).
namespace Settings {

// The settings file's name in the Resources folder.
QString FileName();

// Reads the settings file at `path`. On success the values below are set. Otherwise the result's
// message, for the user, names the file and what is missing, never a value, and the values stay
// empty.
fw::Result Load(const QString& path);

// The store's encryption key. Never shown, logged or stored anywhere else.
const QString& DatabaseKey();
// The master password a newly created store starts with, and the login window's hint.
const QString& DefaultMasterPassword();
// The update site's base address, e.g. "https://www.zelvorin.example" (no trailing path). The
// update check asks it only when it is an https address.
const QString& UpdateSiteUrl();

} // namespace Settings
