/*
 * Builds the ten entry dialog layouts as plain data, an add and an edit layout for each sheet.
 * Each layout is a title, a size, a field count and a list of control rows in the order the dialog
 * will create them. Small helpers make the rows: a heading, the fields, their captions, buttons
 * whose role sets both caption and handler, and a copy well with its hidden OK label. Each array
 * is built once on first request and lives for the rest of the program. ControlName gives the name
 * that a row's kind and number stand for.
 */
#include "entry_dialogs/entry_dialog_layouts.h"

#include <QStringList>
#include <array>

namespace entry_dialogs {
namespace {

// The captions of each sheet's fields, in field order. The fifth sheet's stay fixed whatever the
// user names it.
const QStringList& fieldCaptions(int sheet) {
    // Built on the first call and indexed by sheet; entry k-1 of a list is the caption of field k.
    static const std::array<QStringList, 5> captions = {
        QStringList{QStringLiteral("URL (Website):"), QStringLiteral("Name/More Info:"),
                    QStringLiteral("Username:"), QStringLiteral("Password:")},
        QStringList{QStringLiteral("Incoming Mail Server:"),
                    QStringLiteral("Email or FTP Address:"), QStringLiteral("Username:"),
                    QStringLiteral("Password:")},
        QStringList{QStringLiteral("Bank:"), QStringLiteral("Sort Code:"),
                    QStringLiteral("Account Number:"), QStringLiteral("Card Type:"),
                    QStringLiteral("Valid From:"), QStringLiteral("Expiry:"),
                    QStringLiteral("3 Digit Code:"), QStringLiteral("Card PIN:")},
        QStringList{QStringLiteral("License Key/Code:"), QStringLiteral("Licensed To:"),
                    QStringLiteral("Software Name:"), QStringLiteral("Website/Other Info:")},
        QStringList{QStringLiteral("Info 1:"), QStringLiteral("Info 2:"), QStringLiteral("Info 3:"),
                    QStringLiteral("Info 4:")},
    };
    // std::array::at throws std::out_of_range for a sheet outside 0..4.
    return captions.at(static_cast<std::size_t>(sheet));
}

// The caption a button of this role shows.
QString buttonCaption(ControlRole role) {
    // The roles that have no button, None and CopyWell, fall through to an empty caption.
    switch (role) {
    case ControlRole::SaveNewEntry:
        return QStringLiteral("Save Data");
    case ControlRole::UpdateEntry:
        return QStringLiteral("Update");
    case ControlRole::Close:
        return QStringLiteral("Close");
    case ControlRole::GeneratePassword:
        return QStringLiteral("Generate a Password");
    case ControlRole::GoToWebsite:
        return QStringLiteral("Go to Website");
    case ControlRole::None:
    case ControlRole::CopyWell:
        break;
    }
    return QString();
}

ControlLayout control(ControlKind kind, int number, const QString& text, int left, int top,
                      int width, int height, int tabIndex) {
    // Sets only these members; alignment, bold, textSize, role, visibility and the rest keep
    // whatever ControlLayout defaults to.
    ControlLayout c;
    c.kind = kind;
    c.number = number;
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.tabIndex = tabIndex;
    return c;
}

ControlLayout heading(const QString& text, int left, int top, int width, int height) {
    // The heading is always Label1 with tab index 0, which is why captions start at Label2.
    ControlLayout c = control(ControlKind::Label, 1, text, left, top, width, height, 0);
    c.bold = true;
    c.textSize = 14;
    c.alignment = Alignment::Centre;
    return c;
}

// Text field k (1-based) at the given place; fields are 22 high and take tab stops 1 upwards.
ControlLayout field(int k, int left, int top, int width) {
    return control(ControlKind::TextField, k, QString(), left, top, width, 22, k);
}

// Holds a caption's position and size, in the order control() takes them.
struct Place {
    int left, top, width, height;
};

// The captions of the sheet's fields at their places, place k for field k (1-based): each is
// Label(k + 1), right-aligned, its stored text ending in a carriage return; captions take tab
// stops 9 upwards.
void addCaptions(std::vector<ControlLayout>& controls, int sheet,
                 const std::vector<Place>& places) {
    const QStringList& texts = fieldCaptions(sheet);
    // The number of places sets how many captions are made, and each index must exist in the
    // sheet's caption list.
    for (int k = 1; k <= static_cast<int>(places.size()); ++k) {
        const Place& p = places[static_cast<std::size_t>(k - 1)];
        // For example, sheet 0 with k = 2 gives Label3, "Name/More Info:" followed by a carriage
        // return, at (20, 88), 120 by 23, with tab index 10.
        ControlLayout c = control(ControlKind::Label, k + 1, texts.at(k - 1) + QLatin1Char('\r'),
                                  p.left, p.top, p.width, p.height, 8 + k);
        c.alignment = Alignment::Right;
        controls.push_back(c);
    }
}

ControlLayout button(int number, ControlRole role, int left, int top, int width, int tab) {
    // Buttons are 30 high; the caption comes from the role, so a role without a caption gives an
    // empty one.
    ControlLayout c =
        control(ControlKind::PushButton, number, buttonCaption(role), left, top, width, 30, tab);
    c.role = role;
    return c;
}

ControlLayout generateButton(int number, int left, int top, int tab) {
    // This button is always 155 wide and bold at size 11; the caller picks its number, so it
    // becomes PushButton3 or PushButton4.
    ControlLayout c = button(number, ControlRole::GeneratePassword, left, top, 155, tab);
    c.bold = true;
    c.textSize = 11;
    return c;
}

ControlLayout copyWell(int left, int top, int height, int tab) {
    // The well is always ImageWell1 and 38 wide, which is the control DialogControls::well() looks
    // up.
    ControlLayout c = control(ControlKind::ImageWell, 1, QString(), left, top, 38, height, tab);
    c.role = ControlRole::CopyWell;
    return c;
}

// The hidden "OK" label on a copy well; its place is given in window coordinates.
ControlLayout okLabel(int number, int left, int top) {
    ControlLayout c =
        control(ControlKind::Label, number, QStringLiteral("OK"), left, top, 19, 20, 0);
    c.textSize = 10;
    c.visible = false;
    c.onCopyWell = true;
    return c;
}

// The copy well, its "OK" label and the field the well copies.
void addCopyWell(DialogLayout& d, int copyField, const ControlLayout& well,
                 const ControlLayout& ok) {
    // The well is pushed before its label so that it exists when the label is parented to it.
    d.controls.push_back(well);
    d.controls.push_back(ok);
    d.copyField = copyField;
    // CopyWellPressed reads copyField and okLabel from the layout to know which field to copy and
    // which label to show.
    d.okLabel = ok.number;
}

DialogLayout window(int sheet, bool edit, const QString& title, int width, int height,
                    int fieldCount) {
    // sheet, edit and fieldCount drive the handlers; fieldCount is how many fields are trimmed and
    // stored.
    DialogLayout d;
    d.sheet = sheet;
    d.edit = edit;
    d.title = title;
    d.width = width;
    d.height = height;
    d.fieldCount = fieldCount;
    return d;
}

// The four fields shared by the 600-wide windows whose fields begin at 152.
void addFourFields(std::vector<ControlLayout>& controls, int left, int width,
                   std::array<int, 4> tops = {59, 89, 119, 148}) {
    // With the default tops the fields sit 30, 30 and 29 apart; field k goes at tops[k-1].
    for (int k = 1; k <= 4; ++k)
        controls.push_back(field(k, left, tops[k - 1], width));
}

void addBankFieldsAndCaptions(std::vector<ControlLayout>& c) {
    // Eight fields at left 152, each 428 wide, so each one ends at 580.
    const int tops[8] = {59, 89, 119, 148, 178, 207, 237, 267};
    for (int k = 1; k <= 8; ++k)
        c.push_back(field(k, 152, tops[k - 1], 428));
    addCaptions(c, 2,
                {{40, 59, 100, 22},
                 {40, 88, 100, 23},
                 {20, 118, 120, 23},
                 {40, 147, 100, 23},
                 {40, 177, 100, 23},
                 {40, 207, 100, 22},
                 {40, 236, 100, 23},
                 {40, 266, 100, 23}});
}

// Each add layout has a heading, its fields and their captions, Save Data as PushButton1 and Close
// as PushButton2. Sheets 0 and 4 also get Generate a Password as PushButton3.
std::array<DialogLayout, 5> makeAddLayouts() {
    const QString title = QStringLiteral("Data Insert Window");
    const ControlRole save = ControlRole::SaveNewEntry;
    const ControlRole close = ControlRole::Close;
    std::array<DialogLayout, 5> d;

    d[0] = window(0, false, title, 600, 222, 4);
    {
        auto& c = d[0].controls;
        c.push_back(heading(QStringLiteral("Web Logins Sheet (New Entry)"), 175, 20, 250, 20));
        addFourFields(c, 152, 428);
        addCaptions(c, 0,
                    {{40, 59, 100, 22}, {20, 88, 120, 23}, {70, 118, 70, 23}, {70, 147, 70, 23}});
        // Save and Close take tab indexes 17 and 18, after the captions' 10 to 13; the generate
        // button takes 19.
        c.push_back(button(1, save, 424, 182, 156, 17));
        c.push_back(button(2, close, 500, 20, 80, 18));
        c.push_back(generateButton(3, 152, 174, 19));
        // By name, then by the sheet's own sort column (Name/More Info).
        d[0].sortsAfterSave = {1, 2};
    }

    d[1] = window(1, false, title, 600, 222, 4);
    {
        auto& c = d[1].controls;
        c.push_back(
            heading(QStringLiteral("Email or FTP Accounts Sheet (New Entry)"), 124, 25, 352, 20));
        // Fields start at 171 and are 409 wide, so they end at 580 like the rows that start at 152
        // and are 428 wide.
        addFourFields(c, 171, 409);
        addCaptions(c, 1,
                    {{19, 59, 140, 22}, {11, 88, 148, 23}, {39, 118, 120, 23}, {39, 147, 120, 23}});
        c.push_back(button(1, save, 424, 182, 156, 17));
        c.push_back(button(2, close, 500, 20, 80, 18));
    }

    d[2] = window(2, false, title, 600, 341, 8);
    {
        auto& c = d[2].controls;
        c.push_back(
            heading(QStringLiteral("Bank Accounts and PIN's (New Entry)"), 138, 20, 324, 20));
        addBankFieldsAndCaptions(c);
        // This is the only save button with lockLeft set to false; every other row keeps the
        // default.
        ControlLayout saveButton = button(1, save, 424, 301, 156, 17);
        saveButton.lockLeft = false;
        c.push_back(saveButton);
        c.push_back(button(2, close, 500, 20, 80, 18));
    }

    d[3] = window(3, false, title, 638, 222, 4);
    {
        auto& c = d[3].controls;
        // This heading's text ends in a carriage return and it is 27 high, unlike the other
        // headings.
        c.push_back(heading(QStringLiteral("Software Purchases (New Entry)\r"), 163, 20, 312, 27));
        // The window is 638 wide, so the fields run from 184 to 612, and both buttons are moved
        // right by 32.
        addFourFields(c, 184, 428);
        addCaptions(c, 3,
                    {{44, 59, 128, 22}, {72, 88, 100, 23}, {52, 118, 120, 23}, {28, 147, 144, 23}});
        c.push_back(button(1, save, 456, 182, 156, 17));
        c.push_back(button(2, close, 532, 20, 80, 18));
    }

    d[4] = window(4, false, title, 600, 222, 4);
    {
        auto& c = d[4].controls;
        c.push_back(heading(QStringLiteral("Other Sheet (New Entry)"), 189, 20, 222, 20));
        addFourFields(c, 152, 428);
        addCaptions(c, 4,
                    {{12, 59, 128, 22}, {40, 88, 100, 23}, {87, 118, 53, 23}, {93, 147, 47, 23}});
        c.push_back(button(1, save, 424, 182, 156, 17));
        c.push_back(button(2, close, 500, 20, 80, 18));
        c.push_back(generateButton(3, 152, 174, 19));
    }
    // Sheets 1 to 4 sort by one column after a save: sheet 3 by column 3, the others by column 1.
    d[1].sortsAfterSave = {1};
    d[2].sortsAfterSave = {1};
    d[3].sortsAfterSave = {3};
    d[4].sortsAfterSave = {1};
    return d;
}

// The edit layouts mirror the add ones, with Update in place of Save Data. Sheets 0, 1 and 3 add a
// copy well and its OK label, and none of these layouts sets sortsAfterSave.
std::array<DialogLayout, 5> makeEditLayouts() {
    const QString title = QStringLiteral("Data Edit Window");
    const ControlRole update = ControlRole::UpdateEntry;
    const ControlRole close = ControlRole::Close;
    std::array<DialogLayout, 5> d;

    d[0] = window(0, true, title, 600, 222, 4);
    {
        auto& c = d[0].controls;
        c.push_back(heading(QStringLiteral("Web Logins"), 196, 21, 208, 20));
        // Field 1 is 304 wide, ending at 436, which leaves room for Go to Website from 448 to 580.
        c.push_back(field(1, 132, 59, 304));
        c.push_back(field(2, 132, 89, 448));
        c.push_back(field(3, 132, 119, 448));
        c.push_back(field(4, 132, 147, 448));
        addCaptions(c, 0,
                    {{8, 59, 112, 22}, {0, 88, 120, 23}, {43, 118, 77, 23}, {49, 147, 71, 23}});
        c.push_back(button(1, update, 424, 182, 156, 17));
        c.push_back(button(2, close, 500, 13, 80, 18));
        // Go to Website takes number 3 here, so Generate a Password is PushButton4 on this dialog.
        c.push_back(button(3, ControlRole::GoToWebsite, 448, 51, 132, 19));
        c.push_back(generateButton(4, 132, 175, 20));
        // The well copies field 4; its OK label, Label7, sits at (20, 149) over the well at (8,
        // 136).
        addCopyWell(d[0], 4, copyWell(8, 136, 48, 22), okLabel(7, 20, 149));
    }

    d[1] = window(1, true, title, 600, 222, 4);
    {
        auto& c = d[1].controls;
        c.push_back(heading(QStringLiteral("Email or FTP Accounts"), 196, 21, 208, 20));
        addFourFields(c, 171, 409);
        addCaptions(c, 1,
                    {{19, 59, 140, 22}, {11, 88, 148, 23}, {69, 118, 90, 23}, {81, 147, 78, 23}});
        // "Update" is the default button only: Escape must never save.
        c.push_back(button(1, update, 424, 182, 156, 17));
        c.push_back(button(2, close, 500, 20, 80, 18));
        // Here the OK label is Label6, the first number after the four captions Label2 to Label5.
        addCopyWell(d[1], 4, copyWell(29, 136, 51, 19), okLabel(6, 41, 149));
    }

    d[2] = window(2, true, title, 600, 341, 8);
    {
        auto& c = d[2].controls;
        c.push_back(heading(QStringLiteral("Bank Accounts and PIN's"), 196, 21, 208, 20));
        addBankFieldsAndCaptions(c);
        // Unlike the bank add layout's save button, this Update button keeps the default lockLeft.
        c.push_back(button(1, update, 424, 301, 156, 17));
        c.push_back(button(2, close, 500, 20, 80, 18));
    }

    // The window is 647 wide: fields run from 199 to 627, and Update at 471 and Close at 547 are
    // each 47 to the right of the 600-wide layouts.
    d[3] = window(3, true, title, 647, 222, 4);
    {
        auto& c = d[3].controls;
        c.push_back(heading(QStringLiteral("Software Purchases"), 243, 21, 208, 20));
        addFourFields(c, 199, 428);
        addCaptions(c, 3,
                    {{59, 59, 128, 22}, {87, 88, 100, 23}, {59, 118, 128, 23}, {35, 147, 152, 23}});
        c.push_back(button(1, update, 471, 182, 156, 17));
        c.push_back(button(2, close, 547, 20, 80, 18));
        // On this sheet the well copies field 1, the licence key, and sits at top 48 beside it.
        addCopyWell(d[3], 1, copyWell(17, 48, 49, 19), okLabel(6, 29, 61));
    }

    d[4] = window(4, true, title, 600, 222, 4);
    {
        auto& c = d[4].controls;
        c.push_back(heading(QStringLiteral("Other"), 196, 21, 208, 20));
        addFourFields(c, 152, 428);
        addCaptions(c, 4,
                    {{12, 59, 128, 22}, {40, 88, 100, 23}, {20, 118, 120, 23}, {20, 147, 120, 23}});
        c.push_back(button(1, update, 424, 182, 156, 17));
        c.push_back(button(2, close, 500, 20, 80, 18));
        // Generate sits at top 175 here, one lower than in the add layout for this sheet.
        c.push_back(generateButton(3, 152, 175, 19));
    }
    return d;
}

} // namespace

QString ControlName(ControlKind kind, int number) {
    // Label is the fallback prefix, so a kind not listed below also names a Label; for example
    // (PushButton, 3) gives PushButton3.
    const char* prefix = "Label";
    switch (kind) {
    case ControlKind::TextField:
        prefix = "TextField";
        break;
    case ControlKind::PushButton:
        prefix = "PushButton";
        break;
    case ControlKind::ImageWell:
        prefix = "ImageWell";
        break;
    case ControlKind::Label:
        break;
    }
    return QString::fromLatin1(prefix) + QString::number(number);
}

const DialogLayout& addDialogLayout(int sheet) {
    // Built once on the first call and kept for the program's life, so dialogs and handlers may
    // hold references to it; at() throws for a sheet outside 0..4.
    static const std::array<DialogLayout, 5> layouts = makeAddLayouts();
    return layouts.at(static_cast<std::size_t>(sheet));
}

const DialogLayout& editDialogLayout(int sheet) {
    // Works the same way as addDialogLayout, but for the edit layouts.
    static const std::array<DialogLayout, 5> layouts = makeEditLayouts();
    return layouts.at(static_cast<std::size_t>(sheet));
}

} // namespace entry_dialogs
