/*
 * Shows a modal message box whose button set and icon are packed into one integer, and returns the
 * integer code paired with the pressed button. With test seams installed no box appears: a
 * one-button set answers with its own code, otherwise a scripted answer or the dismiss code is
 * used, and each message is recorded.
 */
#include "framework/msgbox.h"

#include "framework/detail.h"
#include "framework/seams.h"
#include "framework/window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace fw {
namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int code;
};

// Any unlisted value, 0 included, gives a lone Ok; each set's first entry becomes the default
// button.
std::vector<ButtonChoice> buttonSet(int set) {
    switch (set) {
    case 1:
        return {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
    case 2:
        return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
    case 3:
        return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
    case 4:
        return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
    case 5:
        return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}};
    default:
        return {{QMessageBox::Ok, 1}};
    }
}

// Picks the first of codes 2, 7, 1 present in the set, else the first button's code; e.g. Yes/No
// gives 7, Abort/Retry/Ignore gives 3.
int dismissCode(const std::vector<ButtonChoice>& choices) {
    for (int wanted : {2, 7, 1})
        for (const ButtonChoice& c : choices)
            if (c.code == wanted)
                return wanted;
    return choices.front().code;
}

// Any other value, 0 included, shows no icon.
QMessageBox::Icon iconFor(int icon) {
    switch (icon) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MsgBox(const QString& text) {
    return MsgBox(text, 0, QString());
}

bool AskYesNo(const QString& question) {
    return MsgBox(question, MsgBoxYesNoQuestion, QString()) == MsgBoxYes;
}

int MsgBox(const QString& text, int buttons, const QString& title) {
    // E.g. 0x24 gives set 4 (Yes/No) and icon 32 (Question); other bits do not affect the box but
    // stay in the record.
    const int set = buttons & 0x0f;
    const int icon = buttons & 0x70;
    const std::vector<ButtonChoice> choices = buttonSet(set);

    MessageRecord record{text, buttons, title, 0};
    if (TestSeams::Installed()) {
        // A single-button box consumes no scripted answer.
        if (choices.size() == 1) {
            record.answer = choices.front().code;
        } else {
            const std::optional<int> scripted = TestSeams::NextAnswer(record);
            record.answer = scripted ? *scripted : dismissCode(choices);
        }
        TestSeams::RecordMessage(record);
        return record.answer;
    }

    Window* front = detail::frontWindow(nullptr);
    QMessageBox box(iconFor(icon), title, text, QMessageBox::NoButton,
                    front ? front->widget() : nullptr);
    for (const ButtonChoice& c : choices)
        box.addButton(c.button);
    box.setDefaultButton(choices.front().button);
    box.exec();
    // A result that matches no button in the set falls to the dismiss code.
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonChoice& c : choices)
        if (c.button == pressed)
            return c.code;
    return dismissCode(choices);
}

} // namespace fw
