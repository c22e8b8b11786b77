#pragma once

#include <QString>

namespace entry_dialogs {

// A fresh 15-character password, each character drawn on its own from PasswordAlphabet with
// the framework's cryptographic random source.
QString MakeQuickPassword();

} // namespace entry_dialogs
