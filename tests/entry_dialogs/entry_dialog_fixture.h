#pragma once

// A logged-in program for the entry-dialog tests: a first-run store (closed again, as the login
// leaves it), the main window open over it, and helpers that put entries into the store, read
// them back and read the main window's lists.

#include "app/globals.h"
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "entry_dialogs/entry_dialog.h"
#include "framework/listbox.h"
#include "framework/random.h"
#include "framework/seams.h"
#include "main_window/main_window.h"
#include "support/file_size_limit.h"
#include "support/fixture.h"
#include "support/store_rows.h"
#include "support/user_driver.h"

#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <vector>

namespace zt {

class EntryDialogTest : public ZelvorinTest {
protected:
    void SetUp() override {
        ZelvorinTest::SetUp();
        const fw::Result loaded = Settings::Load(resourcesPath() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(loaded.ok()) << loaded.message().toStdString();
        ASSERT_TRUE(Store::CreateOnFirstRun().ok());
        Module1::Db->Close();
    }
    void TearDown() override {
        zt::CloseEveryWindow();
        Module1::Db.reset();
        ZelvorinTest::TearDown();
    }

    static DazadizuDed& main() { return DazadizuDed::instance(); }
    static const SheetCatalogue::Sheet& sheetOf(int sheet) { return SheetCatalogue::sheet(sheet); }
    static int fieldCount(int sheet) { return int(sheetOf(sheet).dataColumns.size()); }

    static Rows tableRows(int sheet) { return zt::SheetTableRows(sheet); }

    // Puts an entry under `key` into the sheet's table.
    static void insertRow(int sheet, qint64 key, const QStringList& values) {
        zt::PutEntries(sheet, {QStringList{QString::number(key)} + values});
    }

    // Every row of the sheet's list as shown, in list order.
    static Rows listRows(int sheet) { return zt::ListRows(main().SheetList(sheet)); }

    // The user types the texts into fields 1, 2, … and reads them back.
    static void type(fw::Window& dialog, const QStringList& texts) {
        for (int k = 1; k <= texts.size(); ++k)
            entry_dialogs::Field(dialog, k).SetText(texts[k - 1]);
    }
    static QStringList fieldTexts(fw::Window& dialog, int count) {
        QStringList texts;
        for (int k = 1; k <= count; ++k)
            texts << entry_dialogs::Field(dialog, k).Text();
        return texts;
    }
    // Clicks the dialog's push button called `button`.
    static void push(fw::Window& dialog, const char* button) {
        zt::ClickButton(dialog.Get<fw::PushButton>(QString::fromLatin1(button)));
    }

    // n values for a sheet: "<prefix> 1", "<prefix> 2", …
    static QStringList values(int sheet, const QString& prefix) {
        QStringList v;
        for (int k = 1; k <= fieldCount(sheet); ++k)
            v << QStringLiteral("%1 %2").arg(prefix).arg(k);
        return v;
    }

    // The store cannot be opened any more: the store object has no file.
    static void loseTheStore() { Module1::Db = std::make_shared<fw::Database>(); }

    // Every write to the sheet's table is refused by the engine with the message "refused".
    static void refuseWrites(int sheet) {
        const QString table = sheetOf(sheet).table;
        zt::RunRawSql({QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON %1 BEGIN SELECT "
                                      "RAISE(ABORT, 'refused'); END")
                           .arg(table),
                       QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON %1 BEGIN SELECT "
                                      "RAISE(ABORT, 'refused'); END")
                           .arg(table)});
    }

    // The ways a write fails, each with the alert it gives.
    enum class WriteFailure { StatementRefused, CommitFails, StoreNotOpened };
    struct WriteFailureCase {
        const char* what;
        WriteFailure failure;
        QString alert;
    };
    static std::vector<WriteFailureCase> writeFailures() {
        return {
            {"the engine refuses the statement", WriteFailure::StatementRefused,
             QStringLiteral("refused")},
            // The statement ran; only the commit finds that the store cannot grow.
            {"the commit fails", WriteFailure::CommitFails, QStringLiteral("disk I/O error")},
            {"the store cannot be opened", WriteFailure::StoreNotOpened,
             QStringLiteral("The database couldn't be opened - nothing was changed.")},
        };
    }
    // What is typed for a failing write: 30000 more characters in field 1, so that the store must
    // grow to hold them, which is what lets a full disk stop its commit.
    static QStringList typedForFailure(int sheet) {
        QStringList typed = values(sheet, QStringLiteral("new"));
        typed[0] += QString(30000, QLatin1Char('x'));
        return typed;
    }
    // Runs `write` (a press that writes to the sheet's table) under `failure`, then mends it.
    static void failWhile(WriteFailure failure, int sheet, const std::function<void()>& write) {
        switch (failure) {
        case WriteFailure::StatementRefused:
            refuseWrites(sheet);
            write();
            zt::RunRawSql({QStringLiteral("DROP TRIGGER no_insert"),
                           QStringLiteral("DROP TRIGGER no_update")});
            break;
        case WriteFailure::CommitFails: {
            // No file may grow, so the journal takes the old pages but the store cannot take the
            // new ones its commit writes.
            const FileSizeLimit full(QFileInfo(Store::StoreFile()->AbsolutePath()).size());
            write();
            break;
        }
        case WriteFailure::StoreNotOpened: {
            const std::shared_ptr<fw::Database> store = Module1::Db;
            loseTheStore();
            write();
            Module1::Db = store;
            break;
        }
        }
    }
};

} // namespace zt
