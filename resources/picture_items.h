#pragma once

#include "framework/picture.h"

// The program's pictures and its one sound, each a file of the bundle's Resources folder, asked
// for by name from anywhere. A picture is read at its first ask and then held and shared for the
// rest of the run; while its file gives no picture (missing, unreadable) it is a nil picture and
// the next ask looks again. The sound is decoded at its first ask and held, decoded, for the
// rest of the run, so later logins need its file no more; a file that is missing or does not
// decode gives nil, and is not tried again in that run.

// Icons of the main window's toolbar.
fw::Picture thequitbutton();
fw::Picture lock_go();
fw::Picture world();
fw::Picture page_add();
fw::Picture page_edit();
fw::Picture page_delete();
fw::Picture database_save();
fw::Picture database_refresh();
fw::Picture export_excel();
fw::Picture table_import();
fw::Picture change_password();
fw::Picture setting_tools();
fw::Picture help();

// The login window's backdrop.
fw::Picture vaultscreen41();
// The copy-to-clipboard well of the edit dialogs ("clipboard.png").
fw::Picture clipboard1();
// The tips window's banner ("didyouknow.jpg") and its 25 tips ("tip1.gif" to "tip25.gif").
fw::Picture didyouknow();
fw::Picture tip1();
fw::Picture tip2();
fw::Picture tip3();
fw::Picture tip4();
fw::Picture tip5();
fw::Picture tip6();
fw::Picture tip7();
fw::Picture tip8();
fw::Picture tip9();
fw::Picture tip10();
fw::Picture tip11();
fw::Picture tip12();
fw::Picture tip13();
fw::Picture tip14();
fw::Picture tip15();
fw::Picture tip16();
fw::Picture tip17();
fw::Picture tip18();
fw::Picture tip19();
fw::Picture tip20();
fw::Picture tip21();
fw::Picture tip22();
fw::Picture tip23();
fw::Picture tip24();
fw::Picture tip25();
// The help centre's logo ("logo-small.png") and the About box's.
fw::Picture logosmall();
fw::Picture zelvorin_small();

// The sound played after a correct master password ("lock.mp3"); nil when the one try of the
// run found no sound in it.
fw::Sound lock();

// At the end of a run: the held sound is dropped.
void ReleaseSound();

// Test seam: every picture and the sound as at the start of a run, neither held nor tried yet. A
// test process makes many runs; the program makes one and never calls this.
void ForgetPicturesAndSoundForTesting();
