#pragma once

// Message boxes. Both forms are modal: the calling handler waits until the box is dismissed.
//
//   MsgBox(text)                 an alert with one OK button; returns 1.
//   MsgBox(text, buttons, title) buttons = button set + icon:
//                                  button set 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore,
//                                  3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel;
//                                  icon 16 stop, 32 question, 48 caution, 64 note.
//                                The program's question is AskYesNo(text), below. Returns the
//                                button pressed:
//                                1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
//                                Closing the box without a button gives Cancel (2) where there is
//                                one, else No (7), else OK (1).
//
// Texts are shown as given (line ends included). Tests: see seams.h (scripted answers; every text
// recorded).

#include <QString>

namespace fw {

// Yes and No buttons (4) with the question icon (32): the form of every question the program asks.
constexpr int MsgBoxYesNoQuestion = 4 + 32;

constexpr int MsgBoxYes = 6;
constexpr int MsgBoxNo = 7;

int MsgBox(const QString& text);
int MsgBox(const QString& text, int buttons, const QString& title = QString());

// The program's question: MsgBox(text, MsgBoxYesNoQuestion) with no title. True when the user
// answers Yes; No and closing the box are both No.
bool AskYesNo(const QString& question);

} // namespace fw
