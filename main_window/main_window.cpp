/*
 * Builds and runs the main window: the tab panel holds one list per sheet of SheetCatalogue, each
 * wired by its sheet index to the shared fill, selection and edit handlers, with the toolbar and a
 * font-size row below. Opening restores the saved size, the fifth sheet's name and the text size
 * from Module1's preferences, then centres the window. Closing drops the sheet-change
 * subscriptions, empties the clipboard and saves the preferences. The slider's range is narrowed
 * to 13 to 20 at its Open, and each change of its value resizes the text of all the lists. Menu
 * entries are looked up by name on the window's menu bar.
 */
#include "main_window/main_window.h"

#include "app/globals.h"
#include "app/preferences.h"
#include "app/sheet_catalogue.h"
#include "framework/application.h"
#include "framework/desktop.h"
#include "framework/textfunctions.h"
#include "main_window/menu_bar.h"

// --- controls ----------------------------------------------------------------------------------

fw::Listbox& DazadizuDed::SheetList(int sheet) {
    // Any index outside 0 to SheetCount - 1 throws rather than reaching past the end of
    // m_sheetLists.
    if (sheet < 0 || sheet >= SheetCatalogue::SheetCount)
        throw fw::NilObjectError(
            QStringLiteral("the main window has no list for sheet %1").arg(sheet));
    return *m_sheetLists[static_cast<std::size_t>(sheet)];
}

int DazadizuDed::CurrentSheet() {
    // The tab value is the zero-based index of the tab shown, the same numbering SetTabPanel gives
    // each sheet's list.
    return TabPanel1().Value();
}

// --- building ----------------------------------------------------------------------------------

void DazadizuDed::Layout() {
    SetMenuBar(&MenuBar1::instance());
    ApplyProperties({.title = QStringLiteral("Zelvorin"),
                     .width = 1024,
                     .height = 600,
                     .minWidth = 1024,
                     .minHeight = 600,
                     .placement = 2,
                     .closeButton = false,
                     .minimizeButton = true,
                     .maximizeButton = true,
                     .resizeable = true});
}

void DazadizuDed::CreateControls() {
    _CreateControls0();
    FollowSheetChanges();
}

void DazadizuDed::_CreateControls0() {
    auto anchorAll = [](fw::Control& c) {
        c.SetLockLeft(true);
        c.SetLockTop(true);
        c.SetLockRight(true);
        c.SetLockBottom(true);
    };
    auto anchorLeftBottom = [](fw::Control& c) {
        c.SetLockLeft(true);
        c.SetLockTop(false);
        c.SetLockRight(false);
        c.SetLockBottom(true);
    };

    auto& tabs = Add(m_tabPanel1, QStringLiteral("TabPanel1"), 20, -1, 984, 549);
    anchorAll(tabs);
    QStringList captions;
    for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet)
        captions << SheetCatalogue::sheet(sheet).fixedTabCaption;
    tabs.SetCaptions(captions);
    tabs.SetBold(true);
    tabs.SetTextFont(QStringLiteral("System"));
    tabs.SetValue(0);
    tabs.Change = [this] { TabPanel1_Change(); };

    for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet) {
        const QString name = QStringLiteral("Listbox") + QString::number(sheet + 1);
        // The list of sheet k is named Listbox(k+1): sheet 0 gets Listbox1 and sheet 4 gets
        // Listbox5.
        auto& list = Add(m_sheetLists[static_cast<std::size_t>(sheet)], name, 30, 38, 964, 496);
        anchorAll(list);
        list.SetTabPanel(tabs, sheet);
        list.SetColumnCount(SheetCatalogue::sheet(sheet).columnCount());
        list.SetTextFont(QStringLiteral("System"));
        // Each lambda captures its sheet by value, so one set of member functions serves all the
        // lists.
        list.Open = [this, sheet] { FillSheetList(sheet); };
        list.Change = [this, sheet] { ApplySelectionRule(sheet); };
        list.DoubleClick = [this, sheet] { HandEntryToEditDialog(sheet); };
    }
    // Only the first list, the web-login sheet, gets a mouse-down handler, and its return value
    // goes back to the list.
    Listbox1().MouseDown = [this](int x, int y) { return Listbox1_MouseDown(x, y); };

    auto& toolbar = Add(m_mainToolbar1, QStringLiteral("MainToolbar1"));
    toolbar.Action = [this](fw::ToolItem& item) { MainToolbar1_Action(item); };

    auto& label1 = Add(m_label1, QStringLiteral("Label1"), 30, 560, 73, 20);
    anchorLeftBottom(label1);
    label1.SetText(QStringLiteral("Font Size"));
    label1.SetAlignment(1);

    auto& slider = Add(m_slider1, QStringLiteral("Slider1"), 106, 559, 131, 23);
    anchorLeftBottom(slider);
    // This 0 to 100 range is replaced by 13 to 20 in Slider1_Open.
    slider.SetMinimum(0);
    slider.SetMaximum(100);
    slider.SetValue(0);
    slider.SetLineStep(1);
    slider.SetPageStep(20);
    slider.Open = [this] { Slider1_Open(); };
    slider.ValueChanged = [this] { Slider1_ValueChanged(); };

    auto& label2 = Add(m_label2, QStringLiteral("Label2"), 247, 559, 28, 20);
    label2.SetTextSize(13);
    anchorLeftBottom(label2);
    // The label starts at 13, the lowest text size, until Event_Open shows the saved value.
    label2.SetText(QStringLiteral("13"));
    label2.SetAlignment(0);
}

// --- opening and closing -----------------------------------------------------------------------

void DazadizuDed::Event_Open() {
    // Nothing is selected yet in the web-login list the window opens on, so nothing can be
    // edited, deleted or opened.
    ApplySelectionRule(0);

    // Every entry menu_bar.cpp gives a handler is enabled; menuEntry throws when the bar lacks
    // one.
    MenuBar1::ForEachCommand(
        [this](const QString& name, MenuBar1::Handler) { menuEntry(name).Enable(); });

    // Sizes outside the window's limits, or larger than the screen, are brought inside them by
    // the window itself.
    DazadizuDed& self = DazadizuDed::instance();
    self.SetSizeWithinScreen(Module1::PrefsMainWindowWidth, Module1::PrefsMainWindowHeight);
    // Tab 4 is the fifth sheet, whose caption comes from the preferences, not from the catalogue's
    // fixed caption.
    self.TabPanel1().SetCaption(4, Module1::PrefsSheet5Name);

    // The slider keeps the text size inside its range of 13 to 20.
    Slider1().SetValue(fw::ToInt32(fw::Val(Module1::PrefsListboxSize)));
    // The label reads the slider after SetValue, so a saved size the slider brought inside its
    // range shows as brought in: a saved "25" shows as 20.
    Label2().SetText(fw::Str(Slider1().Value()));
    ApplyTextSize();

    const fw::Screen screen(0);
    // Centred on the first screen, then lowered by 20 pixels: a 600-high window on a 1080-high
    // screen gets a top of 240 + 20 = 260.
    const double top = (double(screen.Height()) / 2 - double(Height()) / 2) + 20;
    SetTop(fw::ToInt32(top));
    const double left = double(screen.Width()) / 2 - double(Width()) / 2;
    SetLeft(fw::ToInt32(left));
}

void DazadizuDed::Event_Close() {
    // A closed window shows no more changes, though it lives on until its handlers return.
    m_sheetChanges.clear();
    fw::Clipboard().SetText(QString());
    DazadizuDed& self = DazadizuDed::instance();
    SavePrefs(self.Width(), self.Height(), Slider1().Value());
}

// --- font size ---------------------------------------------------------------------------------

void DazadizuDed::Slider1_Open() {
    Slider1().SetMaximum(20);
    Slider1().SetMinimum(13);
}

void DazadizuDed::Slider1_ValueChanged() {
    // The lists and the label both read the slider's current value, so their order here does not
    // matter.
    ApplyTextSize();
    Label2().SetText(fw::Str(Slider1().Value()));
}

void DazadizuDed::ApplyTextSize() {
    for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet)
        SheetList(sheet).SetTextSize(fw::ToSingle(double(Slider1().Value())));
}

// --- menu entries ------------------------------------------------------------------------------

fw::MenuItem& DazadizuDed::menuEntry(const QString& name) {
    // With no menu bar set, or no entry of that name, the lookup gives null and a NilObjectError
    // is thrown instead of returning a reference to nothing.
    fw::MenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(name) : nullptr;
    if (!item)
        throw fw::NilObjectError(QStringLiteral("No menu entry ") + name);
    return *item;
}

fw::MenuItem& DazadizuDed::CommandsLockScreen() {
    return menuEntry(QStringLiteral("CommandsLockScreen"));
}

fw::MenuItem& DazadizuDed::FileQuit() {
    return menuEntry(QStringLiteral("FileQuit"));
}
