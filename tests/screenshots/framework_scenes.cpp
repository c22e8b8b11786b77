// A small window with one of each framework control, to check how they draw.
#include "framework/controls.h"
#include "framework/listbox.h"
#include "framework/menu.h"
#include "framework/toolbar.h"
#include "framework/window.h"
#include "support/screenshots.h"

namespace {

// Layout sets the window's frame and CreateControls adds the controls. Layout takes no arguments,
// so the menu bar reaches it through the static bar.
class ControlSampler : public fw::WindowOf<ControlSampler> {
public:
    // This must point at a live menu bar before instance() is called, because Layout reads it when
    // the window is built.
    static fw::MenuBar* bar;

protected:
    void Layout() override {
        SetMenuBar(bar);
        SetTitle("Framework controls");
        SetWidth(640);
        SetHeight(420);
        SetResizeable(true);
    }
    void CreateControls() override {
        auto& toolbar = Add<fw::Toolbar>("Toolbar1");
        int n = 0;
        // `*caption` is false only for the empty caption, which gets style 5 where every other
        // button gets style 0.
        for (const char* caption : {"Quit", "Lock Screen", "", "New", "Edit", "Delete"}) {
            auto* item = new fw::ToolButton;
            // The buttons are named Item0 to Item5 in caption order, so Item4 is "Edit".
            item->SetName(QStringLiteral("Item%1").arg(n++));
            item->SetStyle(*caption ? 0 : 5);
            item->SetCaption(caption);
            toolbar.Append(item);
        }
        // One disabled button, so the shot shows how a disabled button draws.
        toolbar.Item("Item4").SetEnabled(false);

        // Locked right and bottom, the panel grows with the window. The listbox below does the
        // same, so both stretch together.
        auto& tabs = Add<fw::TabPanel>("TabPanel1", 10, 4, 400, 300);
        tabs.SetCaptions({"Web Logins", "Email", "Other"});
        tabs.SetLockRight(true);
        tabs.SetLockBottom(true);
        auto& list = Add<fw::Listbox>("Listbox1", 18, 40, 384, 256);
        // The listbox belongs to the first page of the tabs. Its position is still given in window
        // coordinates, inside the panel's 10, 4, 400 by 300 area.
        list.SetTabPanel(tabs, 0);
        list.SetLockRight(true);
        list.SetLockBottom(true);
        list.SetColumnCount(4);
        // The code column gets 0% and takes no width. The other three share the listbox's width.
        list.SetColumnWidths("0%, 40%, 30%, 30%");
        for (int c = 0; c < 4; ++c)
            list.SetHeading(c, QStringList({"Code", "Name", "User", "Password"})[c]);
        const QStringList names = {"example.org", "mail.example.net", "shop.example.com"};
        for (int i = 0; i < names.size(); ++i) {
            // AddRow fills column 0 with a 1-based number, and the remaining cells are then set on
            // LastIndex, the row just added.
            list.AddRow(QString::number(i + 1));
            list.SetCell(list.LastIndex(), 1, names[i]);
            list.SetCell(list.LastIndex(), 2, "user" + QString::number(i));
            list.SetCell(list.LastIndex(), 3, "secret");
        }
        list.SetSortedColumn(1);
        // The selection is set after the sort, so its index refers to the sorted order.
        list.Sort();
        list.SetListIndex(1);

        auto& group = Add<fw::GroupBox>("GroupBox1", 420, 4, 210, 150);
        group.SetCaption("Password Options");
        // Controls in the right-hand column unlock left and lock right, so they keep their
        // distance from the right edge when the window widens.
        group.SetLockLeft(false);
        group.SetLockRight(true);
        auto& box = Add<fw::CheckBox>("CheckBox1", 430, 30, 190, 20);
        box.SetCaption("Upper case");
        box.SetValue(true);
        // Placing the box in the group does not change how it is positioned: 430, 30 is still in
        // window coordinates, inside the group at 420, 4.
        box.SetParentControl(group);
        auto& field = Add<fw::TextField>("TextField1", 430, 60, 190, 22);
        field.SetText("plain text");
        field.SetParentControl(group);
        auto& masked = Add<fw::TextField>("TextField2", 430, 90, 190, 22);
        masked.SetText("masked");
        masked.SetPassword(true);
        masked.SetParentControl(group);
        // The casts give the initializer list one element type, because box, field and masked are
        // different control classes.
        for (fw::Control* c : {static_cast<fw::Control*>(&box), static_cast<fw::Control*>(&field),
                               static_cast<fw::Control*>(&masked)}) {
            c->SetLockLeft(false);
            c->SetLockRight(true);
        }

        auto& rect = Add<fw::Rectangle>("Rectangle1", 420, 170, 210, 60);
        rect.SetFillColor(0xcccccc);
        rect.SetBorderWidth(0);
        rect.SetLockLeft(false);
        rect.SetLockRight(true);
        auto& heading = Add<fw::Label>("Label1", 430, 180, 190, 24);
        heading.SetText("Heading\r");
        heading.SetTextSize(16);
        heading.SetBold(true);
        heading.SetParentControl(rect);
        heading.SetLockLeft(false);
        heading.SetLockRight(true);
        auto& red = Add<fw::Label>("Label2", 430, 240, 190, 20);
        red.SetText("OK saved");
        red.SetTextColor(0xff0000);
        red.SetAlignment(2);
        red.SetLockLeft(false);
        red.SetLockRight(true);

        Add<fw::Separator>("Separator1", 10, 312, 620, 4).SetLockRight(true);
        auto& slider = Add<fw::Slider>("Slider1", 10, 330, 200, 24);
        slider.SetMaximum(20);
        slider.SetMinimum(13);
        // The value 15 lies inside the range 13 to 20 set just above.
        slider.SetValue(15);
        auto& button = Add<fw::PushButton>("PushButton1", 520, 330, 110, 28);
        button.SetCaption("Save");
        button.SetDefault(true);
        button.SetLockLeft(false);
        button.SetLockRight(true);
    }
};
// This stays null until the scene sets it, just before it builds the window.
fw::MenuBar* ControlSampler::bar = nullptr;

} // namespace

ZELVORIN_SCREENSHOT(framework_controls) {
    // The bar lives on the scene's stack. The window is closed before the scene returns and the
    // bar goes away.
    fw::MenuBar bar;
    // Each item takes its name first and its caption second.
    bar.Append(new fw::MenuItem("FileMenu", "&File"));
    bar.Append(new fw::MenuItem("EditMenu", "&Edit"));
    bar.Append(new fw::MenuItem("CommandsMenu", "&Commands"));
    ControlSampler::bar = &bar;
    ControlSampler& w = ControlSampler::instance();
    zt::savePng(w.widget(), outDir, "framework_controls");
    w.Close();
}
