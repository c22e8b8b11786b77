#pragma once

#include <QString>

namespace entry_dialogs {

// The 62 symbols a quick password is drawn from, comma-separated: "A" to "Z", "a" to "z", then
// the digits "1" to "9" and "0".
extern const QString PasswordAlphabet;

// A fresh 15-character password, each character drawn on its own from PasswordAlphabet with
// the framework's cryptographic random source.
QString MakeQuickPassword();

} // namespace entry_dialogs
