#pragma once

#include <QString>

// The sixteen help texts, one per help topic, each read from "<item name>.txt" in the bundle's
// Resources folder the first time it is asked for and held for the rest of the run. Each file is
// tried once per run: a missing Resources folder or file gives the empty text from then on.
QString General_Information();
QString Adding_New_Entries();
QString Editing_Entries();
QString Deleting_Entries();
QString Backup_Database();
QString Changing_The_Master_Password();
QString Website_Button();
QString Import_Database_From_Spreadsheet();
QString Quit_And_Lock_Screen();
QString Delete_Whole_Sheet();
QString Restore_Database();
QString Password_Generator();
QString Text_Size();
QString Sheet_Customisation();
QString Export_A_CSV_File();
QString Getting_Started();

// At the end of a run: every held text back to empty.
void ReleaseHelpTexts();

// Test seam: every text as at the start of a run, neither held nor tried yet. A test process makes
// many runs; the program makes one and never calls this.
void ForgetHelpTextsForTesting();
