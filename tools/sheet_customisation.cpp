#include "tools/sheet_customisation.h"

#include "app/globals.h"
#include "app/preferences.h"
#include "app/sheet_catalogue.h"
#include "app/sheet_changes.h"

namespace {

constexpr int PairCount = 5;

// The global of pair i: the sheet's name, then headings 1 to 4.
QString& PairGlobal(int i) {
    return i == 0 ? Module1::PrefsSheet5Name : Module1::PrefsSheet5Field(i);
}

QString PairDefault(int i) {
    return i == 0 ? SheetCatalogue::DefaultSheet5Name() : SheetCatalogue::DefaultSheet5Field(i);
}

} // namespace

void wCustomise::Layout() {
    // In front of the main window, which it blocks while it is open.
    ApplyProperties({.title = QStringLiteral("Customise the 'Other' Sheet"),
                     .width = 424,
                     .height = 356,
                     .frame = 8});
}

void wCustomise::CreateControls() {
    _CreateControls0();
}

void wCustomise::_CreateControls0() {
    auto& intro = Add(m_label1, QStringLiteral("Label1"), 18, 8, 387, 84);
    intro.SetTextSize(16);
    intro.SetTextUnit(0);
    intro.SetText(QStringLiteral("\r"));
    intro.SetBold(true);
    intro.SetMultiline(true);
    intro.SetAlignment(1);

    auto& nameLabel = Add(m_label2, QStringLiteral("Label2"), 20, 107, 110, 20);
    nameLabel.SetTextUnit(0);
    nameLabel.SetText(QStringLiteral("Sheet Name:"));
    nameLabel.SetAlignment(2);

    auto& name = Add(m_pairFields[0], QStringLiteral("TextField1"), 138, 106, 250, 22);
    name.SetTextUnit(0);
    name.SetPassword(false);
    // A sheet name or heading is kept in prefs.txt, which keeps no more of a line.
    name.SetLimitText(PrefsTextLimit);

    Add(m_separator1, QStringLiteral("Separator1"), 20, 145, 384, 4);

    constexpr int rowTop[4] = {165, 199, 233, 267};
    for (int k = 1; k <= 4; ++k) {
        auto& heading = Add(m_pairFields[k], QStringLiteral("TextField%1").arg(k + 1), 138,
                            rowTop[k - 1], 250, 22);
        heading.SetTextUnit(0);
        heading.SetPassword(false);
        heading.SetLimitText(PrefsTextLimit);
    }
    for (int k = 1; k <= 4; ++k) {
        auto& label = Add(m_columnLabels[k - 1], QStringLiteral("Label%1").arg(k + 2), 20,
                          rowTop[k - 1] + 1, 110, 20);
        label.SetTextUnit(0);
        label.SetText(QStringLiteral("Column%1:").arg(k));
        label.SetAlignment(2);
    }

    auto& save = Add(m_pushButton1, QStringLiteral("PushButton1"), 318, 314, 86, 22);
    save.SetTextUnit(0);
    save.SetCaption(QStringLiteral("Save"));
    save.SetDefault(true);
    save.Action = [this] { PushButton1_Action(); };

    auto& cancel = Add(m_pushButton2, QStringLiteral("PushButton2"), 222, 314, 86, 22);
    cancel.SetTextUnit(0);
    cancel.SetCaption(QStringLiteral("Cancel"));
    cancel.Action = [this] { PushButton2_Action(); };
}

fw::TextField& wCustomise::PairField(int i) {
    return *m_pairFields.at(static_cast<std::size_t>(i));
}

void wCustomise::Event_Open() {
    Label1().SetText(
        QStringLiteral(
            "Here you can add your own customisation to sheet number 5 presently called '") +
        Module1::PrefsSheet5Name + QStringLiteral("'. You can also add custom column names."));
    // An empty text shows its default, and the global takes it at once, however the dialog ends.
    for (int i = 0; i < PairCount; ++i) {
        if (!PairGlobal(i).isEmpty()) {
            PairField(i).SetText(PairGlobal(i));
        } else {
            PairField(i).SetText(PairDefault(i));
            PairGlobal(i) = PairField(i).Text();
        }
    }
}

// "Save": the texts as typed, an empty one as its default, into the globals; the open main
// window shows them on its fifth tab and list before the dialog closes. The preferences file
// follows with the next SavePrefs.
void wCustomise::PushButton1_Action() {
    for (int i = 0; i < PairCount; ++i) {
        const QString typed = PairField(i).Text();
        PairGlobal(i) = typed.isEmpty() ? PairDefault(i) : typed;
    }
    SheetChanges::Notify(SheetChanges::SheetRenamed{4});
    wCustomise::instance().Close();
}

// "Cancel": what was typed is dropped.
void wCustomise::PushButton2_Action() {
    wCustomise::instance().Close();
}
