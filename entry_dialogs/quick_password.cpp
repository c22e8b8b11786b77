/*
 * Builds a 15-character password by splitting PasswordAlphabet at its commas and appending one
 * entry per pass, each picked on its own by index from fw::Random.
 */
#include "entry_dialogs/quick_password.h"

#include "app/password_alphabet.h"
#include "framework/random.h"
#include "framework/textfunctions.h"

namespace entry_dialogs {

QString MakeQuickPassword() {
    const fw::Random random;
    const QStringList symbols =
        fw::Split(QString::fromLatin1(PasswordAlphabet), QStringLiteral(","));
    QString result;
    for (int i = 0; i < 15; ++i)
        result += symbols.at(random.InRange(0, 61));
    return result;
}

} // namespace entry_dialogs
