#pragma once

#include "app/sheet_catalogue.h"
#include "app/sheet_changes.h"
#include "framework/controls.h"
#include "framework/listbox.h"
#include "framework/menu.h"
#include "framework/window.h"
#include "main_window/main_toolbar.h"

#include <array>
#include <optional>
#include <vector>

// The main window: the five sheets as tabs of TabPanel1, one list per sheet (Listbox1 to
// Listbox5), the toolbar MainToolbar1, the font-size row (Label1, Slider1, Label2) and the menu
// bar MenuBar1. While it is open its lists follow every change to a sheet notified through
// SheetChanges; the windows that make those changes never name it.
class DazadizuDed : public fw::WindowOf<DazadizuDed> {
public:
    // Controls.
    fw::TabPanel& TabPanel1() { return *m_tabPanel1; }
    fw::Listbox& Listbox1() { return *m_sheetLists[0]; }
    fw::Listbox& Listbox2() { return *m_sheetLists[1]; }
    fw::Listbox& Listbox3() { return *m_sheetLists[2]; }
    fw::Listbox& Listbox4() { return *m_sheetLists[3]; }
    fw::Listbox& Listbox5() { return *m_sheetLists[4]; }
    MainToolbar& MainToolbar1() { return *m_mainToolbar1; }
    fw::Label& Label1() { return *m_label1; }
    fw::Slider& Slider1() { return *m_slider1; }
    fw::Label& Label2() { return *m_label2; }

    // The list of sheet `sheet` (0 to 4): Listbox1 to Listbox5.
    fw::Listbox& SheetList(int sheet);
    // The sheet shown now: the tab panel's value.
    int CurrentSheet();

    // Empties the sheet's list and fills it again from its table, sorted by the sheet's sort
    // column, with no row selected.
    void ReloadSheetList(int sheet);
    // After a new row went into the sheet's table under `key`, holding `values`: the list gets it
    // as its last row and is sorted as the sheet's add dialog asks, keeping its selection.
    void ShowAddedRow(int sheet, qint64 key, const QStringList& values);
    // After one row of the sheet's table was updated (the row with key `key`, now holding
    // `values`): the list ends exactly as ReloadSheetList would leave it, but only that row is
    // rewritten and moved. When the list does not hold the row, or the update did not change
    // exactly one row, the list is reloaded instead.
    void ShowUpdatedRow(int sheet, qint64 key, const QStringList& values, bool oneRowChanged);
    // After the row under `key` left the sheet's table: the list loses it and no row is selected.
    void ShowDeletedRow(int sheet, qint64 key);
    // After the sheet's table was emptied: so is its list.
    void ShowEmptiedSheet(int sheet);
    // The sheet's tab caption and list headings as they stand now.
    void ShowSheetNames(int sheet);

    // Hands the selected row of the sheet's list to the sheet's edit dialog: shows the dialog,
    // fills its fields with the row's cells, then sets Module1::sjs to the row's key. Nothing
    // happens when no row is selected or its key cell is not a whole number.
    void HandEntryToEditDialog(int sheet);

    // Event handlers of the controls.
    // Each sheet's list fills itself at its Open, applies the selection rule at each change and
    // hands its entry to the edit dialog at a double click (bound in _CreateControls0).
    void TabPanel1_Change();
    bool Listbox1_MouseDown(int x, int y);
    void MainToolbar1_Action(fw::ToolItem& item);
    void Slider1_Open();
    void Slider1_ValueChanged();

    // Two entries of the window's menu bar, found by the names the menu table gives them.
    fw::MenuItem& CommandsLockScreen();
    fw::MenuItem& FileQuit();

    // Toolbar commands, one per push-button item (main_toolbar.cpp names each item's command).
    void QuitCommand();
    void LockScreenCommand();
    void WebsiteCommand();
    void NewEntryCommand();
    void EditEntryCommand();
    void DeleteEntryCommand();
    void ExportCSVCommand();
    void ImportCSVAdvisingBackup();
    void ShowPasswordGenerator();
    void ShowCustomisation();
    void ShowHelp();

    // Commands-menu handlers (menu_bar.cpp names each entry's handler).
    void _CommandsLockScreen_Action();
    void _CommandsDazadizuDederator_Action();
    void _CommandsCustomiseOtherSheet_Action();
    void _CommandsHelp_Action();
    void _CommandsShowTips_Action();
    void _CommandsAbout_Action();
    void _CommandsChangeMasterPassword_Action();

    // Store maintenance: the work is done in maintenance/ (maintenance_commands.cpp).
    void DeleteRecord();
    void DeleteWholeSheet();
    void _CommandsDeleteSheet_Action();
    void BackupDatabase();
    void RestoreDatabase();
    void _CommandsBackupDatabase_Action();
    void _CommandsRestoreDatabase_Action();
    void _CommandsCheckForNewVersion_Action();

    // CSV exchange of one sheet (the work is in maintenance/csv_exchange.cpp). The exporters
    // write sheet 0 to 4 to a file the user names, the importers replace its table by a file the
    // user picks; their callers have asked the user first.
    void CSVExport_Tab1();
    void CSVExport_Tab2();
    void CSVExport_Tab3();
    void CSVExport_Tab4();
    void CSVExport_Tab5();
    void CSVImport_Tab1();
    void CSVImport_Tab2();
    void CSVImport_Tab3();
    void CSVImport_Tab4();
    void CSVImport_Tab5();
    void _CommandsExportCSV_Action();
    void _CommandsImportCSV_Action();

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void _CreateControls0();
    fw::MenuItem& menuEntry(const QString& name);

    // From building until closing, each notified change to a sheet reaches the list above.
    void FollowSheetChanges();
    std::vector<SheetChanges::Subscription> m_sheetChanges;

    // The store key in the row's key cell; none when the cell is not a whole number, so nothing
    // that acts on a key can reach another row.
    static std::optional<qint64> RowKey(fw::Listbox& list, int row);

    // Shared by the five lists (sheet = 0 to 4).
    void FillSheetList(int sheet);
    void LoadRows(int sheet);
    void SortSheetList(int sheet);
    void ApplyTextSize();

    // Edit and Delete work on exactly one selected row of the sheet's list, and so does Website
    // on the web-login sheet (0); the other sheets leave Website as it is. Every change of a
    // list's selection, and the window's opening, ends here.
    void ApplySelectionRule(int sheet);

    // The toolbar's question adds advice to back up first, the menu's does not.
    void ImportCSVCommand(bool withBackupAdvice);

    // The CSV exchange, written once for all sheets.
    void ExportSheetCSV(int sheet);
    void ImportSheetCSV(int sheet);
    // After an import: the sheet's list takes the imported rows, sorted, leaving its own in
    // `rows`; or takes its own back from `rows` when the import's commit failed.
    void ShowReplacedSheet(int sheet, fw::ListRows& rows);
    void ShowSheetNotReplaced(int sheet, fw::ListRows& rows);

    fw::ControlRef<fw::TabPanel> m_tabPanel1;
    // Listbox1 to Listbox5, the lists of sheets 0 to 4.
    std::array<fw::ControlRef<fw::Listbox>, SheetCatalogue::SheetCount> m_sheetLists;
    fw::ControlRef<MainToolbar> m_mainToolbar1;
    fw::ControlRef<fw::Label> m_label1;
    fw::ControlRef<fw::Slider> m_slider1;
    fw::ControlRef<fw::Label> m_label2;
};
