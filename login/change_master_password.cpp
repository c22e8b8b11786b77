/*
 * Runs the master password dialog as three rows revealed one at a time. Every control is created
 * hidden, and Event_Open shows only the first row. Its OK checks the typed password against
 * Module1::MasterPassword. The second row's OK refuses an empty new password, and the third row's
 * OK compares the repeat with it before storing a hash through Store::WritePasswordHash. Each
 * passed row is disabled as the next appears. A failed check, a mismatch or any Cancel closes the
 * window.
 */
#include "login/change_master_password.h"

#include "app/globals.h"
#include "app/master_password_hash.h"
#include "app/store.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"

namespace {

// The texts of one row's label; rows 2 and 3 ask the same question.
const QString kCurrentPrompt = QStringLiteral("Please type current Master Password:");
const QString kNewPrompt = QStringLiteral("Please type NEW Master Password:");

} // namespace

void w_MasterPassword::Layout() {
    // A dialog in front of the main window, which it blocks while it is open: Lock Screen cannot
    // leave it behind over the login window.
    ApplyProperties({.title = QStringLiteral("Master Password Window"),
                     .width = 679,
                     .height = 144,
                     .frame = 8,
                     .backColor = 0x464646});
}

void w_MasterPassword::CreateControls() {
    _CreateControls0();
}

void w_MasterPassword::_CreateControls0() {
    // All three helpers create their control hidden; Event_Open and the OK handlers reveal the
    // controls row by row.
    const auto addPrompt = [this](fw::ControlRef<fw::Label>& ref, const char* name, int top,
                                  const QString& text) {
        auto& label = Add(ref, QString::fromLatin1(name), 10, top, 259, 20);
        label.SetTextUnit(0);
        label.SetVisible(false);
        label.SetText(text);
        label.SetBold(true);
        label.SetTextColor(0xffffff);
        label.SetAlignment(2);
    };
    const auto addField = [this](fw::ControlRef<fw::TextField>& ref, const char* name, int top) {
        auto& field = Add(ref, QString::fromLatin1(name), 275, top, 239, 22);
        field.SetTextUnit(0);
        field.SetVisible(false);
        field.SetPassword(true);
    };
    const auto addButton = [this](fw::ControlRef<fw::PushButton>& ref, const char* name, int left,
                                  int top, int height, const QString& caption,
                                  std::function<void()> action) {
        auto& button = Add(ref, QString::fromLatin1(name), left, top, 60, height);
        button.SetTextUnit(0);
        button.SetVisible(false);
        button.SetCaption(caption);
        button.Action = std::move(action);
    };
    const QString ok = QStringLiteral("OK");
    const QString cancel = QStringLiteral("Cancel");

    // The rows sit at tops near 40, 72 and 104. In each row the prompt runs from x 10 to 269 and
    // the field from 275 to 514, with OK at 525 and Cancel at 597.
    addPrompt(m_label1, "Label1", 40, kCurrentPrompt);
    addPrompt(m_label2, "Label2", 72, kNewPrompt);
    addField(m_textField1, "TextField1", 39);
    addField(m_textField2, "TextField2", 71);
    addButton(m_pushButton1, "PushButton1", 525, 38, 21, ok, [this] { PushButton1_Action(); });
    // Only row one's OK starts as the default; PushButton2 and PushButton4 take the default when
    // their rows appear.
    PushButton1().SetDefault(true);
    addButton(m_pushButton2, "PushButton2", 525, 71, 21, ok, [this] { PushButton2_Action(); });
    addButton(m_pushButton3, "PushButton3", 597, 39, 20, cancel, [this] { PushButton3_Action(); });
    addPrompt(m_label3, "Label3", 104, kNewPrompt);
    addField(m_textField3, "TextField3", 103);
    addButton(m_pushButton4, "PushButton4", 525, 103, 20, ok, [this] { PushButton4_Action(); });
    addButton(m_pushButton5, "PushButton5", 597, 71, 20, cancel, [this] { PushButton5_Action(); });
    addButton(m_pushButton6, "PushButton6", 597, 103, 20, cancel, [this] { PushButton6_Action(); });

    auto& heading = Add(m_label4, QStringLiteral("Label4"), 158, 7, 355, 20);
    heading.SetTextSize(16);
    heading.SetTextUnit(0);
    heading.SetText(QStringLiteral("MASTER PASSWORD SCREEN"));
    heading.SetBold(true);
    heading.SetUnderline(true);
    heading.SetTextColor(0xffffff);
    heading.SetAlignment(1);
}

// Shows just the first row: its prompt, field, OK and Cancel.
void w_MasterPassword::Event_Open() {
    Label1().SetVisible(true);
    TextField1().SetVisible(true);
    PushButton1().SetVisible(true);
    PushButton3().SetVisible(true);
}

void w_MasterPassword::PushButton1_Action() {
    // Checking a typed password against such a hash could take hours: it is never tried.
    if (IsTooCostlyToCheck(Module1::MasterPassword)) {
        // The user is told why and that nothing changed before the window closes.
        fw::MsgBox(QStringLiteral("The master password in the database is kept with a cost far "
                                  "beyond Zelvorin's own: no password can be checked against "
                                  "it.") +
                   fw::EndOfLine() + QStringLiteral("Master Password has not changed"));
        w_MasterPassword::instance().Close();
        return;
    }
    // Exact: case counts and nothing is trimmed.
    if (!VerifyMasterPassword(TextField1().Text(), Module1::MasterPassword)) {
        fw::MsgBox(QStringLiteral("You entered the wrong password"));
        w_MasterPassword::instance().Close();
        return;
    }
    // A correct password reveals row two and disables row one, so the password already checked
    // cannot be edited or checked again.
    Label2().SetVisible(true);
    TextField2().SetVisible(true);
    TextField2().SetFocus();
    PushButton2().SetVisible(true);
    PushButton2().SetDefault(true);
    PushButton5().SetVisible(true);
    Label1().SetEnabled(false);
    TextField1().SetEnabled(false);
    PushButton1().SetEnabled(false);
    PushButton3().SetEnabled(false);
}

void w_MasterPassword::PushButton2_Action() {
    // Only an empty text is refused: a password of blanks is a password.
    if (TextField2().Text().isEmpty()) {
        fw::MsgBox(QStringLiteral("NEW Master Password cannot be blank"));
        return;
    }
    Label3().SetVisible(true);
    TextField3().SetVisible(true);
    TextField3().SetFocus();
    PushButton4().SetVisible(true);
    PushButton4().SetDefault(true);
    PushButton6().SetVisible(true);
    // Disabling TextField2 keeps the new password fixed once it has passed. PushButton4_Action
    // therefore compares and stores the same text that was checked here.
    Label2().SetEnabled(false);
    TextField2().SetEnabled(false);
    PushButton2().SetEnabled(false);
}

void w_MasterPassword::PushButton4_Action() {
    const QString password = TextField2().Text();
    // On any difference the window closes before hashing, so nothing is written.
    if (fw::StrComp(password, TextField3().Text(), 0) != 0) {
        fw::MsgBox(QStringLiteral("Passwords did not match....") + fw::EndOfLine() +
                   QStringLiteral("Master Password has not changed"));
        w_MasterPassword::instance().Close();
        return;
    }

    // Stored as a salted hash of the password exactly as typed, never the password itself.
    const QString hash = HashMasterPassword(password);
    const fw::Result written = Store::WritePasswordHash(hash);
    // When the store could not be connected the window stays in this step, so "OK" can be
    // tried again.
    if (!fw::ShowIfFailed(written) && !written.attempted())
        return;
    w_MasterPassword::instance().Close();
    if (written.ok())
        fw::MsgBox(QStringLiteral("OK...Master Password changed.") + fw::EndOfLine() +
                   QStringLiteral("On next login use your new password"));
}

// Each of the three Cancel buttons closes the dialog without writing anything.
void w_MasterPassword::PushButton3_Action() {
    w_MasterPassword::instance().Close();
}

void w_MasterPassword::PushButton5_Action() {
    w_MasterPassword::instance().Close();
}

void w_MasterPassword::PushButton6_Action() {
    w_MasterPassword::instance().Close();
}
