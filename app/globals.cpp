/*
 * Defines the program-wide globals, all starting at zero or empty text, plus a numbered accessor
 * for the four sheet-5 headings and the release of the text and object globals at the end of a
 * run.
 */
#include "app/globals.h"

#include <cstdlib>

namespace Module1 {

std::shared_ptr<fw::Database> Db;
QString MasterPassword;
std::int32_t PrefsTipsTicked = 0;
std::int32_t PrefsMainWindowWidth = 0;
std::int32_t PrefsMainWindowHeight = 0;
QString PrefsSheet5Name;
QString PrefsSheet5Field1;
QString PrefsSheet5Field2;
QString PrefsSheet5Field3;
QString PrefsSheet5Field4;
QString PrefsListboxSize;
qint64 sjs = 0;

// Returns a reference, so SavePrefs can write a default through it into the matching global.
QString& PrefsSheet5Field(int k) {
    switch (k) {
    case 1:
        return PrefsSheet5Field1;
    case 2:
        return PrefsSheet5Field2;
    case 3:
        return PrefsSheet5Field3;
    case 4:
        return PrefsSheet5Field4;
    }
    std::abort(); // there are four headings; anything else is a programming error
}

// The number globals (the tips flag, the window size and sjs) keep their values; only texts and
// the store object are dropped.
void ReleaseGlobals() {
    Db.reset();
    MasterPassword.clear();
    PrefsSheet5Name.clear();
    PrefsSheet5Field1.clear();
    PrefsSheet5Field2.clear();
    PrefsSheet5Field3.clear();
    PrefsSheet5Field4.clear();
    PrefsListboxSize.clear();
}

} // namespace Module1
