#pragma once

#include "framework/database.h"

#include <QString>
#include <cstdint>
#include <memory>

// The program-wide globals. Besides the window accessors and the notices of SheetChanges they are
// the only channel through which the windows share data. Everything starts zeroed (0, the empty
// text) until its writer sets it.
namespace Module1 {

// The store object. None (null) until the first run creates the store or the first login window
// opens; each login window puts a new one here. Every operation connects it, works and closes it.
extern std::shared_ptr<fw::Database> Db;

// The master password as read from the store by the latest login window (its stored hash).
extern QString MasterPassword;

// Preferences, loaded from prefs.txt at start and written back by SavePrefs.
extern std::int32_t PrefsTipsTicked;      // not 0: the tips window opens after a login
extern std::int32_t PrefsMainWindowWidth; // main window size in pixels
extern std::int32_t PrefsMainWindowHeight;
extern QString PrefsSheet5Name;   // caption of the fifth sheet's tab
extern QString PrefsSheet5Field1; // headings of columns 1 to 4 of the fifth sheet's list
extern QString PrefsSheet5Field2;
extern QString PrefsSheet5Field3;
extern QString PrefsSheet5Field4;
extern QString PrefsListboxSize; // decimal text: the text size of the five sheet lists

// Key of the entry last handed to an edit dialog. 64 bits wide like the store's keys: a store
// written by another tool may hold keys beyond the 32-bit range.
extern qint64 sjs;

// Heading k (1 to 4) of the fifth sheet, as a reference to its global.
QString& PrefsSheet5Field(int k);

// Drops what the text and object globals hold, at the end of a run.
void ReleaseGlobals();

} // namespace Module1
