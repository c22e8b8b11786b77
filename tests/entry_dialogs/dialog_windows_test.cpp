// The ten entry-dialog windows as built: size, frame, fonts, captions and what is hidden.
#include "app/globals.h"
#include "app/sheet_catalogue.h"
#include "entry_dialogs/add/add_entry_dialog.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"
#include "support/fixture.h"

namespace {

struct WindowCase {
    bool edit;
    // The sheet index, 0 to 4, chooses which dialog opens and also names the case through
    // SheetCatalogue.
    int sheet;
    int width, height;
    const char* heading;
    // The number of TextField controls the dialog must have, numbered from 1, so
    // TextField<fields+1> must be missing; it is 8 only for the bank sheet (index 2).
    int fields;
    const char* generate; // the "Generate a Password" button, or null
    const char* ok;       // the copy well's "OK" label, or null
};

class DialogWindows : public zt::ZelvorinTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    // Every still-open window is closed before the base teardown runs, so a case that fails midway
    // does not leave its dialog open for the next case.
    void TearDown() override {
        for (fw::Window* w : fw::OpenWindows())
            w->Close();
        zt::ZelvorinTest::TearDown();
    }
    // Only edit and sheet are read here; the rest of the case is used by the assertions.
    static fw::Window& open(const WindowCase& c) {
        return c.edit ? entry_dialogs::EditEntryDialogOf(c.sheet)
                      : entry_dialogs::AddEntryDialogOf(c.sheet);
    }
};

TEST_P(DialogWindows, AreBuiltAsLaidOut) {
    const WindowCase c = GetParam();
    // The user's names for the fifth sheet never reach its dialogs.
    Module1::PrefsSheet5Name = QStringLiteral("Cards");
    Module1::PrefsSheet5Field1 = QStringLiteral("Card");
    // The dialog is opened only after the fifth sheet's names are set, so that building it could
    // pick them up if it read them.
    fw::Window& w = open(c);

    EXPECT_EQ(w.Title(),
              c.edit ? QStringLiteral("Data Edit Window") : QStringLiteral("Data Insert Window"));
    EXPECT_EQ(w.Width(), c.width);
    EXPECT_EQ(w.Height(), c.height);
    EXPECT_EQ(w.Frame(), 8);
    EXPECT_FALSE(w.Resizeable());
    EXPECT_TRUE(w.CloseButton());

    auto& heading = w.Get<fw::Label>(QStringLiteral("Label1"));
    EXPECT_EQ(heading.Text(), QString::fromUtf8(c.heading));
    EXPECT_TRUE(heading.Bold());
    EXPECT_EQ(heading.TextSize(), 14);
    EXPECT_EQ(heading.Alignment(), 1);

    // The caption for field k is Label<k+1> because Label1 is the heading; on the bank dialogs,
    // fields 1 to 8 pair with Label2 to Label9.
    for (int k = 1; k <= c.fields; ++k) {
        auto& field = entry_dialogs::Field(w, k);
        EXPECT_TRUE(field.Text().isEmpty());
        EXPECT_FALSE(field.Password()) << k; // secrets are shown as typed
        EXPECT_EQ(field.TextSize(), 0);
        auto& caption = w.Get<fw::Label>(QStringLiteral("Label%1").arg(k + 1));
        // Every caption ends with a carriage return, which the caption test below drops with
        // chopped(1) before it compares.
        EXPECT_TRUE(caption.Text().endsWith(QLatin1Char('\r'))) << k;
        EXPECT_EQ(caption.Alignment(), 2);
        // Each caption ends 12 to the left of its field.
        EXPECT_EQ(caption.Left() + caption.Width() + 12, field.Left()) << k;
    }
    // With 4 fields, for example, TextField5 must not exist, so the field count is exact and not a
    // minimum.
    EXPECT_EQ(w.FindControl(QStringLiteral("TextField%1").arg(c.fields + 1)), nullptr);

    auto& action = w.Get<fw::PushButton>(QStringLiteral("PushButton1"));
    EXPECT_EQ(action.Caption(), c.edit ? QStringLiteral("Update") : QStringLiteral("Save Data"));
    EXPECT_TRUE(action.Default());
    EXPECT_FALSE(action.Cancel());
    EXPECT_EQ(w.Get<fw::PushButton>(QStringLiteral("PushButton2")).Caption(),
              QStringLiteral("Close"));

    // Only the web and Other dialogs name a generate button, and it must sit below field 4.
    if (c.generate) {
        auto& generate = w.Get<fw::PushButton>(QString::fromLatin1(c.generate));
        EXPECT_TRUE(generate.Bold());
        EXPECT_EQ(generate.TextSize(), 11);
        EXPECT_GT(generate.Top(), entry_dialogs::Field(w, 4).Top()); // under the field it fills
    }
    // A named OK label means the dialog has a copy well; without one, the well must be absent.
    if (c.ok) {
        auto& ok = w.Get<fw::Label>(QString::fromLatin1(c.ok));
        EXPECT_FALSE(ok.Visible());
        EXPECT_EQ(ok.TextSize(), 10);
        EXPECT_FALSE(w.Get<fw::ImageWell>(QStringLiteral("ImageWell1")).Image().IsNil());
    } else {
        EXPECT_EQ(w.FindControl(QStringLiteral("ImageWell1")), nullptr);
    }
}

// Five add and five edit dialogs, one per sheet; only the Software Purchases dialogs differ in
// width (638 add, 647 edit), and only its add heading ends in a carriage return.
INSTANTIATE_TEST_SUITE_P(
    TenDialogs, DialogWindows,
    ::testing::Values(
        WindowCase{false, 0, 600, 222, "Web Logins Sheet (New Entry)", 4, "PushButton3", nullptr},
        WindowCase{false, 1, 600, 222, "Email or FTP Accounts Sheet (New Entry)", 4, nullptr,
                   nullptr},
        WindowCase{false, 2, 600, 341, "Bank Accounts and PIN's (New Entry)", 8, nullptr, nullptr},
        WindowCase{false, 3, 638, 222, "Software Purchases (New Entry)\r", 4, nullptr, nullptr},
        WindowCase{false, 4, 600, 222, "Other Sheet (New Entry)", 4, "PushButton3", nullptr},
        WindowCase{true, 0, 600, 222, "Web Logins", 4, "PushButton4", "Label7"},
        WindowCase{true, 1, 600, 222, "Email or FTP Accounts", 4, nullptr, "Label6"},
        WindowCase{true, 2, 600, 341, "Bank Accounts and PIN's", 8, nullptr, nullptr},
        WindowCase{true, 3, 647, 222, "Software Purchases", 4, nullptr, "Label6"},
        WindowCase{true, 4, 600, 222, "Other", 4, "PushButton3", nullptr}),
    // Each case is named by the dialog and its sheet's table ("add_web", "edit_soft").
    [](const ::testing::TestParamInfo<WindowCase>& named) {
        // gtest needs parameter names that are unique and made of letters, digits and underscores,
        // so each sheet's table name must be one too.
        const WindowCase& c = named.param;
        return (c.edit ? "edit_" : "add_") + SheetCatalogue::sheet(c.sheet).table.toStdString();
    });

// A sheet's add and edit dialogs caption its fields alike.
TEST_F(DialogWindows, AddAndEditCaptionTheSheetsFieldsAlike) {
    // One caption list per sheet, indexed by sheet; its length, 4 or 8, sets how many Label
    // controls are read.
    const std::vector<QStringList> captions = {
        {"URL (Website):", "Name/More Info:", "Username:", "Password:"},
        {"Incoming Mail Server:", "Email or FTP Address:", "Username:", "Password:"},
        {"Bank:", "Sort Code:", "Account Number:", "Card Type:", "Valid From:", "Expiry:",
         "3 Digit Code:", "Card PIN:"},
        {"License Key/Code:", "Licensed To:", "Software Name:", "Website/Other Info:"},
        {"Info 1:", "Info 2:", "Info 3:", "Info 4:"},
    };
    for (int sheet = 0; sheet < 5; ++sheet) {
        for (bool edit : {false, true}) {
            // Only edit and sheet matter to open, so the size, heading and field values are left
            // zero or empty.
            fw::Window& w = open(WindowCase{edit, sheet, 0, 0, "", 0, nullptr, nullptr});
            QStringList shown;
            for (int k = 1; k <= captions[sheet].size(); ++k)
                shown << w.Get<fw::Label>(QStringLiteral("Label%1").arg(k + 1)).Text().chopped(1);
            EXPECT_EQ(shown, captions[sheet]) << sheet << (edit ? " edit" : " add");
            // Each dialog is closed before the next opens, so the ten windows are checked one at a
            // time.
            w.Close();
        }
    }
}

// The dialogs' accessors reach their controls by kind and number, kept as the layouts made them:
// each accessor gives the control of its own name, on every dialog that declares it.
template <class K> void expectNamed(fw::Window& w, K& control, const char* name) {
    // Addresses are compared, so the accessor must return the very control the window holds under
    // that name, not another one with equal contents; the title and name label any failure.
    EXPECT_EQ(&control, &w.Get<K>(QString::fromLatin1(name))) << w.Title().toStdString() << name;
}

// The accessors shared by all ten dialogs are checked here, and the dialog is returned still open
// so the caller can check its own extras and then close it.
template <class D> D& openWithCommonAccessors() {
    D& d = D::instance();
    expectNamed(d, d.Label1(), "Label1");
    expectNamed(d, d.Label2(), "Label2");
    expectNamed(d, d.Label3(), "Label3");
    expectNamed(d, d.Label4(), "Label4");
    expectNamed(d, d.Label5(), "Label5");
    expectNamed(d, d.TextField1(), "TextField1");
    expectNamed(d, d.TextField2(), "TextField2");
    expectNamed(d, d.TextField3(), "TextField3");
    expectNamed(d, d.TextField4(), "TextField4");
    expectNamed(d, d.PushButton1(), "PushButton1");
    expectNamed(d, d.PushButton2(), "PushButton2");
    return d;
}

// The bank dialogs add fields 5 to 8 and their captions Label6 to Label9, and this helper closes
// the dialog itself.
template <class D> void expectBankAccessors() {
    D& d = openWithCommonAccessors<D>();
    expectNamed(d, d.TextField5(), "TextField5");
    expectNamed(d, d.TextField6(), "TextField6");
    expectNamed(d, d.TextField7(), "TextField7");
    expectNamed(d, d.TextField8(), "TextField8");
    expectNamed(d, d.Label6(), "Label6");
    expectNamed(d, d.Label7(), "Label7");
    expectNamed(d, d.Label8(), "Label8");
    expectNamed(d, d.Label9(), "Label9");
    d.Close();
}

// The extras checked per dialog match the parameter table above: PushButton3 or PushButton4 where
// a generate button is named, and ImageWell1 with Label6 or Label7 where a copy well is.
TEST_F(DialogWindows, EveryAccessorGivesTheControlOfItsName) {
    {
        // Each braced block limits d to one dialog, so it cannot be used after that dialog is
        // closed.
        auto& d = openWithCommonAccessors<w_insert_tab0>();
        expectNamed(d, d.PushButton3(), "PushButton3");
        d.Close();
    }
    openWithCommonAccessors<w_insert_tab1>().Close();
    expectBankAccessors<w_insert_tab2>();
    openWithCommonAccessors<w_insert_tab3>().Close();
    {
        auto& d = openWithCommonAccessors<w_insert_tab4>();
        expectNamed(d, d.PushButton3(), "PushButton3");
        d.Close();
    }
    {
        auto& d = openWithCommonAccessors<w_edit_tab0>();
        expectNamed(d, d.PushButton3(), "PushButton3");
        expectNamed(d, d.PushButton4(), "PushButton4");
        expectNamed(d, d.ImageWell1(), "ImageWell1");
        expectNamed(d, d.Label7(), "Label7");
        d.Close();
    }
    {
        auto& d = openWithCommonAccessors<w_edit_tab1>();
        expectNamed(d, d.ImageWell1(), "ImageWell1");
        expectNamed(d, d.Label6(), "Label6");
        d.Close();
    }
    expectBankAccessors<w_edit_tab2>();
    {
        auto& d = openWithCommonAccessors<w_edit_tab3>();
        expectNamed(d, d.ImageWell1(), "ImageWell1");
        expectNamed(d, d.Label6(), "Label6");
        d.Close();
    }
    {
        auto& d = openWithCommonAccessors<w_edit_tab4>();
        expectNamed(d, d.PushButton3(), "PushButton3");
        d.Close();
    }
}

} // namespace
