#pragma once

#include "framework/folderitem.h"

#include <cstdint>

// The preferences file "prefs.txt" in the folder "Zelvorin Backup" of the user's home folder:
// nine lines, read once at start into the Prefs globals of Module1 and written back whole by
// SavePrefs.
//
//   1 PrefsTipsTicked        "1"      4 PrefsSheet5Name    "Other"
//   2 PrefsMainWindowWidth   "1101"   5-8 PrefsSheet5Field1..4 "Info 1".."Info 4"
//   3 PrefsMainWindowHeight  "634"    9 PrefsListboxSize   "13"

// "Zelvorin Backup" in the home folder, made for the user alone when it is missing (it holds the
// store's backup copies as well as prefs.txt); a failure, with the system's reason, when it is not
// there and cannot be made.
fw::ResultOr<fw::FolderItem> BackupFolder();
// Where "Zelvorin Backup" and prefs.txt in it belong, whether or not they exist; nothing is made.
fw::FolderItem BackupFolderPlace();
fw::FolderItem PrefsFilePlace();
// Where the lines are written before they replace prefs.txt ("prefs.txt.new" beside it); a file
// there is removed before every save.
fw::FolderItem PrefsTemporaryPlace();

// The most characters a line of prefs.txt keeps, a sheet-5 caption or heading above all: the
// customisation dialog's fields hold no more, so nothing typed there is lost. It is far more than
// a tab or a column heading can show. A longer line is cut to it, both when read and when written.
constexpr int PrefsTextLimit = 32767;

// Creates "Zelvorin Backup" when it is missing, writes prefs.txt with the nine defaults when it is
// missing, then reads the nine lines into the globals (numbers through Val, saturated to 32 bits;
// lines cut to PrefsTextLimit; missing lines read as empty texts). Each line is cut alone: a
// longer one (never written by SavePrefs), wherever it stands, costs no more memory than one of
// PrefsTextLimit characters, and the lines after it read as they are. Nothing after the ninth
// line is read. Zelvorin::WritePrefs runs it once per start.
void LoadPrefs();

// Writes the nine globals to prefs.txt, after replacing an empty sheet-5 caption or heading by its
// default in the globals too; each as one line of at most PrefsTextLimit characters. The file is
// written to a temporary file that replaces prefs.txt only when complete, and "Zelvorin Backup" is
// made again if it has gone. Returns whether the file was written; nobody is told otherwise (the
// preferences are not worth a message at exit).
//
// The main window's width, height and font-size slider belong in the file as they stand when it
// closes. The main window passes them in (its Close event and the toolbar's Quit); SavePrefs
// itself never asks for the main window, so the login window's Quit, which has none open, calls
// it without them and writes the globals as they stand — building a main window, and loading
// every secret, just to read its size would be wrong before anyone has logged in.
bool SavePrefs();
bool SavePrefs(std::int32_t mainWindowWidth, std::int32_t mainWindowHeight,
               std::int32_t slider1Value);
