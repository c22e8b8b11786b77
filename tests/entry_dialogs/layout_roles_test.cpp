// What an entry dialog's control does comes from its layout row's role, not from its name or
// place: a dialog built from a made-up layout whose buttons carry the roles under other names.
#include "entry_dialogs/entry_dialog.h"
#include "framework/random.h"
#include "support/fixture.h"
#include "support/user_driver.h"

namespace {

using entry_dialogs::ControlKind;
using entry_dialogs::ControlLayout;
using entry_dialogs::ControlRole;
using entry_dialogs::DialogLayout;

ControlLayout row(ControlKind kind, int number, int top, ControlRole role = ControlRole::None) {
    ControlLayout c;
    c.kind = kind;
    c.number = number;
    c.top = top;
    c.width = 100;
    c.height = 22;
    c.role = role;
    return c;
}

// Generate under PushButton1, the store role under PushButton5, Close under PushButton7 and a
// button with no role at all.
const DialogLayout& shuffledLayout() {
    static const DialogLayout layout = [] {
        DialogLayout d;
        d.title = QStringLiteral("Shuffled");
        d.width = 300;
        d.height = 200;
        d.fieldCount = 4;
        for (int k = 1; k <= 4; ++k)
            d.controls.push_back(row(ControlKind::TextField, k, k));
        d.controls.push_back(row(ControlKind::PushButton, 1, 40, ControlRole::GeneratePassword));
        d.controls.push_back(row(ControlKind::PushButton, 2, 70));
        d.controls.push_back(row(ControlKind::PushButton, 5, 100, ControlRole::SaveNewEntry));
        d.controls.push_back(row(ControlKind::PushButton, 7, 130, ControlRole::Close));
        return d;
    }();
    return layout;
}

class ShuffledDialog : public entry_dialogs::EntryDialog<ShuffledDialog> {
public:
    ShuffledDialog() : EntryDialog(shuffledLayout()) {}
};

class LayoutRolesTest : public zt::ZelvorinTest {
protected:
    void TearDown() override {
        zt::CloseEveryWindow();
        zt::ZelvorinTest::TearDown();
    }
};

TEST_F(LayoutRolesTest, EachButtonDoesWhatItsRowsRoleSays) {
    fw::SetRandomSourceForTesting([](std::int32_t, std::int32_t) { return 0; });
    ShuffledDialog& dialog = ShuffledDialog::instance();
    auto button = [&](const char* name) -> fw::PushButton& {
        return dialog.Get<fw::PushButton>(QString::fromLatin1(name));
    };

    // The storing row is the default button whatever its name; the others are not.
    EXPECT_TRUE(button("PushButton5").Default());
    EXPECT_FALSE(button("PushButton1").Default());
    // A button without a role does nothing.
    EXPECT_FALSE(button("PushButton2").Action);

    zt::ClickButton(button("PushButton1"));
    EXPECT_EQ(dialog.TextField4().Text(), QString(15, QLatin1Char('A')));
    EXPECT_TRUE(dialog.TextField3().Text().isEmpty());
    EXPECT_TRUE(ShuffledDialog::isOpen());

    zt::ClickButton(button("PushButton7"));
    EXPECT_FALSE(ShuffledDialog::isOpen());
}

} // namespace
