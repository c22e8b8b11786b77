// Changing the master password from the main window's Commands menu: the three steps, what each
// way out leaves in the store, and the password the next login expects.
#include "app/globals.h"
#include "app/master_password_hash.h"
#include "framework/menu.h"
#include "framework/textfunctions.h"
#include "framework/toolbar.h"
#include "login/change_master_password.h"
#include "main_window/menu_bar.h"
#include "support/file_size_limit.h"
#include "support/program_session.h"
#include "support/store_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

const QString kWrong = QStringLiteral("You entered the wrong password");
const QString kBlank = QStringLiteral("NEW Master Password cannot be blank");
QString mismatch() {
    return QStringLiteral("Passwords did not match....") + fw::EndOfLine() +
           QStringLiteral("Master Password has not changed");
}
QString changed() {
    return QStringLiteral("OK...Master Password changed.") + fw::EndOfLine() +
           QStringLiteral("On next login use your new password");
}
const QString kNotOpened = QStringLiteral("The database couldn't be opened - nothing was changed.");
const QString kOld = QStringLiteral("Secret pass");

class MasterPasswordTest : public zt::ProgramSession {
protected:
    void TearDown() override {
        closeWindow();
        ProgramSession::TearDown();
    }

    static void closeWindow() {
        if (w_MasterPassword::isOpen())
            w_MasterPassword::instance().Close();
        TestSeams::ProcessEvents();
    }

    // A store whose master password is kOld, and a login with it. The store is made once, by a
    // first start and a change of its password, and copied in for each later row of a table:
    // hashing the default password and then kOld anew costs each row two Argon2 hashes, and every
    // row would begin with the same store all the same.
    void startWithOldPassword() {
        const QString folder = home().filePath(QStringLiteral("Zelvorin"));
        QDir(folder).removeRecursively();
        const QString made = home().filePath(QStringLiteral("made.rsd"));
        if (QFile::exists(made)) {
            ASSERT_EQ(::mkdir(qPrintable(folder), 0700), 0);
            ASSERT_TRUE(QFile::copy(made, storePath()));
        } else {
            firstRunThenEnd();
            zt::SetMasterPassword(kOld);
            ASSERT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("ZLRDatabase.rsd")});
            ASSERT_TRUE(QFile::copy(storePath(), made));
        }
        startProgram();
        typeAndLogin(kOld);
        ASSERT_TRUE(DazadizuDed::isOpen());
    }

    // Commands > Change Master Password, as the user chooses it: from the main window's menu
    // bar, which brings the main window to the front (over the tips window that the login
    // opened).
    static w_MasterPassword& chooseChange() {
        DazadizuDed::instance().widget()->activateWindow();
        TestSeams::ProcessEvents();
        choose("CommandsChangeMasterPassword");
        return w_MasterPassword::instance();
    }

    // Empties the master-password row and fills the rest of its page with small rows, so that
    // writing a hash into that row makes the store grow.
    void leaveNoRoomForAHash() {
        zt::RunRawSql({QStringLiteral("UPDATE pass SET mainpwd = '' WHERE Code2 = 1")});
        auto db = Store::NewStoreObject();
        ASSERT_TRUE(db->Connect());
        const auto pages = [&db] {
            fw::RecordSet rs = db->SQLSelect(QStringLiteral("PRAGMA page_count"));
            return rs.Field(QStringLiteral("page_count")).StringValue();
        };
        const QString before = pages();
        ASSERT_FALSE(before.isEmpty());
        const QString filler = QStringLiteral("INSERT INTO pass (mainpwd) VALUES ('%1')")
                                   .arg(QString(40, QLatin1Char('f')));
        bool full = false;
        for (int row = 0; !full && row < 200; ++row) { // a page holds fewer than 100 of them
            ASSERT_TRUE(db->BeginTransaction());
            ASSERT_TRUE(db->SQLExecute(filler));
            full = pages() != before;
            ASSERT_TRUE(full ? db->Rollback() : db->Commit());
        }
        ASSERT_TRUE(full);
        db->Close();
    }
    bool storeOpensWith(const QString& password) {
        const auto hash = zt::StoredPasswordHash();
        return hash && VerifyMasterPassword(password, *hash);
    }

    // The step the window shows: the last row in view.
    static int step(w_MasterPassword& w) {
        if (w.TextField3().Visible())
            return 3;
        return w.TextField2().Visible() ? 2 : 1;
    }
};

// CancelRow1Off: row 1's cancel is clicked where the user finds it off.
enum class Act {
    Current,
    New,
    Confirm,
    CancelRow1,
    CancelRow1Off,
    CancelRow2,
    CancelRow3,
    CloseBox
};
struct Step {
    Act act;
    const char* text = "";
};

void perform(w_MasterPassword& w, const Step& s) {
    const QString text = QString::fromUtf8(s.text);
    switch (s.act) {
    case Act::Current:
        zt::Type(w.TextField1(), text);
        zt::ClickButton(w.PushButton1());
        break;
    case Act::New:
        zt::Type(w.TextField2(), text);
        zt::ClickButton(w.PushButton2());
        break;
    case Act::Confirm:
        zt::Type(w.TextField3(), text);
        zt::ClickButton(w.PushButton4());
        break;
    case Act::CancelRow1:
        zt::ClickButton(w.PushButton3());
        break;
    case Act::CancelRow1Off:
        zt::ClickDisabledButton(w.PushButton3());
        break;
    case Act::CancelRow2:
        zt::ClickButton(w.PushButton5());
        break;
    case Act::CancelRow3:
        zt::ClickButton(w.PushButton6());
        break;
    case Act::CloseBox:
        w.widget()->close();
        break;
    }
    fw::TestSeams::ProcessEvents();
}

TEST_F(MasterPasswordTest, EveryStepAndWayOut) {
    const char* old = "Secret pass";
    const struct Row {
        const char* what;
        std::vector<Step> steps;
        QStringList messages;
        int openAtStep; // 0: closed
        const char* stored;
    } rows[] = {
        {"wrong current password", {{Act::Current, "Secret pazz"}}, {kWrong}, 0, old},
        {"current differs in case", {{Act::Current, "secret pass"}}, {kWrong}, 0, old},
        {"current with a trailing blank", {{Act::Current, "Secret pass "}}, {kWrong}, 0, old},
        {"current with a leading blank", {{Act::Current, " Secret pass"}}, {kWrong}, 0, old},
        {"right current password", {{Act::Current, old}}, {}, 2, old},
        {"empty new password", {{Act::Current, old}, {Act::New, ""}}, {kBlank}, 2, old},
        {"empty, then a new password",
         {{Act::Current, old}, {Act::New, ""}, {Act::New, "x"}},
         {kBlank},
         3,
         old},
        {"new passwords differ",
         {{Act::Current, old}, {Act::New, "abc"}, {Act::Confirm, "abc "}},
         {mismatch()},
         0,
         old},
        {"changed",
         {{Act::Current, old}, {Act::New, "N3w pass"}, {Act::Confirm, "N3w pass"}},
         {changed()},
         0,
         "N3w pass"},
        {"blanks only are a password, kept as typed",
         {{Act::Current, old}, {Act::New, "   "}, {Act::Confirm, "   "}},
         {changed()},
         0,
         "   "},
        {"quotes and SQL words are only text",
         {{Act::Current, old}, {Act::New, "x' OR '1'='1"}, {Act::Confirm, "x' OR '1'='1"}},
         {changed()},
         0,
         "x' OR '1'='1"},
        {"the same password again",
         {{Act::Current, old}, {Act::New, old}, {Act::Confirm, old}},
         {changed()},
         0,
         old},
        {"cancel in step 1", {{Act::CancelRow1}}, {}, 0, old},
        {"close box in step 1", {{Act::CloseBox}}, {}, 0, old},
        {"row 1's cancel is off in step 2",
         {{Act::Current, old}, {Act::CancelRow1Off}},
         {},
         2,
         old},
        {"row 2's cancel in step 2", {{Act::Current, old}, {Act::CancelRow2}}, {}, 0, old},
        {"row 2's cancel in step 3",
         {{Act::Current, old}, {Act::New, "abc"}, {Act::CancelRow2}},
         {},
         0,
         old},
        {"row 3's cancel", {{Act::Current, old}, {Act::New, "abc"}, {Act::CancelRow3}}, {}, 0, old},
        {"close box in step 3",
         {{Act::Current, old}, {Act::New, "abc"}, {Act::CloseBox}},
         {},
         0,
         old},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        startWithOldPassword();
        const QString loginHash = Module1::MasterPassword;
        w_MasterPassword& w = chooseChange();
        EXPECT_EQ(step(w), 1);
        for (const Step& s : row.steps)
            perform(w, s);

        EXPECT_EQ(TestSeams::Messages(), row.messages);
        EXPECT_EQ(w_MasterPassword::isOpen(), row.openAtStep != 0);
        if (row.openAtStep != 0) {
            EXPECT_EQ(step(w), row.openAtStep);
        }
        closeWindow();
        EXPECT_TRUE(storeOpensWith(QString::fromUtf8(row.stored)));
        const auto hash = zt::StoredPasswordHash();
        ASSERT_TRUE(hash);
        EXPECT_TRUE(hash->startsWith(QStringLiteral("$argon2id$"))) << hash->toStdString();
        // The window never changes the password the running session knows.
        EXPECT_EQ(Module1::MasterPassword, loginHash);
        endProgram();
    }
}

TEST_F(MasterPasswordTest, EachStepShowsTheNextRowAndDisablesTheRowDone) {
    startWithOldPassword();
    w_MasterPassword& w = chooseChange();
    EXPECT_EQ(w.Title(), "Master Password Window");
    EXPECT_TRUE(w.Label4().Visible());
    EXPECT_EQ(w.Label4().Text(), "MASTER PASSWORD SCREEN");
    for (fw::Control* c : std::initializer_list<fw::Control*>{&w.Label1(), &w.TextField1(),
                                                              &w.PushButton1(), &w.PushButton3()})
        EXPECT_TRUE(c->Visible() && c->Enabled()) << c->Name().toStdString();
    for (fw::Control* c : std::initializer_list<fw::Control*>{
             &w.Label2(), &w.TextField2(), &w.PushButton2(), &w.PushButton5(), &w.Label3(),
             &w.TextField3(), &w.PushButton4(), &w.PushButton6()})
        EXPECT_FALSE(c->Visible()) << c->Name().toStdString();
    EXPECT_TRUE(w.TextField1().Password());

    // Return presses the "OK" of the row in use, all the way through.
    w.TextField1().SetText(kOld);
    QTest::keyClick(w.TextField1().widget(), Qt::Key_Return);
    EXPECT_EQ(step(w), 2);
    EXPECT_FALSE(w.Label1().Enabled() || w.TextField1().Enabled() || w.PushButton1().Enabled() ||
                 w.PushButton3().Enabled());
    EXPECT_TRUE(w.Label1().Visible());
    EXPECT_EQ(w.TextField1().Text(), kOld); // the row done keeps what was typed
    EXPECT_TRUE(w.PushButton2().Default());
    EXPECT_TRUE(w.PushButton5().Visible() && w.PushButton5().Enabled());

    w.TextField2().SetText(QStringLiteral("N3w pass"));
    QTest::keyClick(w.TextField2().widget(), Qt::Key_Return);
    EXPECT_EQ(step(w), 3);
    EXPECT_FALSE(w.Label2().Enabled() || w.TextField2().Enabled() || w.PushButton2().Enabled());
    EXPECT_TRUE(w.PushButton5().Enabled()); // row 2's "Cancel" stays usable
    EXPECT_TRUE(w.PushButton4().Default());
    EXPECT_TRUE(w.PushButton6().Visible() && w.PushButton6().Enabled());

    w.TextField3().SetText(QStringLiteral("N3w pass"));
    QTest::keyClick(w.TextField3().widget(), Qt::Key_Return);
    EXPECT_FALSE(w_MasterPassword::isOpen());
    EXPECT_EQ(TestSeams::Messages(), QStringList{changed()});
}

TEST_F(MasterPasswordTest, TheNewPasswordCountsFromTheNextLoginOn) {
    QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
    startAndLogin(); // the default password, with its hint
    perform(chooseChange(), {Act::Current, "9306"});
    perform(w_MasterPassword::instance(), {Act::New, "N3w pass"});
    perform(w_MasterPassword::instance(), {Act::Confirm, "N3w pass"});
    ASSERT_EQ(TestSeams::Messages(), QStringList{changed()});

    // Until the next login, the password read at the last one is still the one step 1 expects.
    perform(chooseChange(), {Act::Current, "N3w pass"});
    EXPECT_FALSE(w_MasterPassword::isOpen());
    perform(chooseChange(), {Act::Current, "9306"});
    EXPECT_EQ(step(w_MasterPassword::instance()), 2);
    perform(w_MasterPassword::instance(), {Act::CancelRow2});

    // Lock Screen: the new login window reads the new password, and the hint is gone.
    choose("CommandsLockScreen");
    ASSERT_TRUE(LoginForm::isOpen());
    EXPECT_FALSE(LoginForm::instance().Label5().Visible());
    typeAndLogin(QStringLiteral("9306"));
    EXPECT_FALSE(DazadizuDed::isOpen());
    TestSeams::AdvanceClock(3000); // the wrong password's lock runs out
    typeAndLogin(QStringLiteral("N3w pass"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    TestSeams::Reset();

    perform(chooseChange(), {Act::Current, "9306"});
    EXPECT_EQ(TestSeams::Messages(), QStringList{kWrong});
    perform(chooseChange(), {Act::Current, "N3w pass"});
    EXPECT_EQ(step(w_MasterPassword::instance()), 2);
}

TEST_F(MasterPasswordTest, NothingLooksChangedUnlessTheStoreReallyChanged) {
    enum class Fault { StoreAway, NoPasswordRow, NoPassTable, CommitFails };
    const struct {
        const char* what;
        Fault fault;
    } rows[] = {{"store cannot be opened", Fault::StoreAway},
                {"no row to change", Fault::NoPasswordRow},
                {"statement fails", Fault::NoPassTable},
                {"commit fails", Fault::CommitFails}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        startWithOldPassword();
        w_MasterPassword& w = chooseChange();
        perform(w, {Act::Current, "Secret pass"});
        perform(w, {Act::New, "N3w pass"});
        const QString moved = storePath() + QStringLiteral(".away");
        std::optional<zt::FileSizeLimit> diskFull;
        switch (row.fault) {
        case Fault::StoreAway:
            ASSERT_TRUE(QFile::rename(storePath(), moved));
            break;
        case Fault::NoPasswordRow:
            zt::RunRawSql({QStringLiteral("UPDATE pass SET Code2 = 2")});
            break;
        case Fault::NoPassTable:
            zt::RunRawSql({QStringLiteral("ALTER TABLE pass RENAME TO pass_kept")});
            break;
        case Fault::CommitFails:
            // The update runs; its commit cannot grow the store to hold the new hash.
            leaveNoRoomForAHash();
            diskFull.emplace(QFileInfo(storePath()).size());
            break;
        }
        perform(w, {Act::Confirm, "N3w pass"});
        diskFull.reset();
        const QStringList messages = TestSeams::Messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_FALSE(messages.contains(changed()));

        switch (row.fault) {
        case Fault::StoreAway:
            // The window waits in step 3; once the store is back, "OK" tries again.
            EXPECT_EQ(messages[0], kNotOpened);
            ASSERT_TRUE(w_MasterPassword::isOpen());
            EXPECT_EQ(step(w), 3);
            EXPECT_FALSE(QFile::exists(storePath())); // no empty store made in its place
            ASSERT_TRUE(QFile::rename(moved, storePath()));
            perform(w, {Act::Confirm, "N3w pass"});
            EXPECT_EQ(TestSeams::Messages(), (QStringList{kNotOpened, changed()}));
            EXPECT_TRUE(storeOpensWith(QStringLiteral("N3w pass")));
            break;
        case Fault::NoPasswordRow:
            EXPECT_FALSE(w_MasterPassword::isOpen());
            EXPECT_TRUE(storeOpensWith(kOld));
            break;
        case Fault::NoPassTable:
            EXPECT_TRUE(messages[0].contains(QStringLiteral("pass"))) << messages[0].toStdString();
            EXPECT_FALSE(w_MasterPassword::isOpen());
            zt::RunRawSql({QStringLiteral("ALTER TABLE pass_kept RENAME TO pass")});
            EXPECT_TRUE(storeOpensWith(kOld));
            break;
        case Fault::CommitFails:
            EXPECT_EQ(messages[0], QStringLiteral("disk I/O error"));
            EXPECT_FALSE(w_MasterPassword::isOpen());
            EXPECT_EQ(zt::StoredPasswordHash(), QString()); // the emptied row, as it was
            break;
        }
        endProgram();
    }
}

// The password the store holds is checked before a new one is taken; one hashed at a cost
// beyond the program's own is never checked (it could take hours), and nothing changes.
TEST_F(MasterPasswordTest, AStoredHashTooCostlyToCheckIsNeverRunAndNothingChanges) {
    startWithOldPassword();
    const std::optional<QString> before = zt::StoredPasswordHash();
    Module1::MasterPassword = zt::HashWithCost(kOld, QStringLiteral("m=1048576,t=4294967295,p=1"));
    w_MasterPassword& w = chooseChange();
    perform(w, {Act::Current, "Secret pass"});
    EXPECT_EQ(TestSeams::Messages(),
              QStringList{QStringLiteral("The master password in the database is kept with a "
                                         "cost far beyond Zelvorin's own: no password can be "
                                         "checked against it.") +
                          fw::EndOfLine() + QStringLiteral("Master Password has not changed")});
    EXPECT_FALSE(w_MasterPassword::isOpen());
    EXPECT_EQ(zt::StoredPasswordHash(), before);
}

TEST_F(MasterPasswordTest, OneWindowAtATimeAndTheMainWindowWaitsForIt) {
    startWithOldPassword();
    DazadizuDed& main = DazadizuDed::instance();
    QWidget* top = main.widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    w_MasterPassword& w = chooseChange();
    perform(w, {Act::Current, "Secret pass"});
    // The main window is blocked now and its menu takes no choice; the command run again (as
    // the program may) shows the same window, still in its step.
    EXPECT_TRUE(main.IsBlocked());
    EXPECT_TRUE(
        MenuBar1::instance().FindItem(QStringLiteral("CommandsChangeMasterPassword"))->Choose());
    TestSeams::ProcessEvents();
    EXPECT_EQ(&w_MasterPassword::instance(), &w);
    EXPECT_EQ(step(w), 2);

    // A click on the toolbar's Lock Screen does not reach the blocked main window.
    auto* bar = qobject_cast<QToolBar*>(main.MainToolbar1().widget());
    ASSERT_NE(bar, nullptr);
    QWidget* lock =
        bar->widgetForAction(main.MainToolbar1().Item(QStringLiteral("LockScreenButton")).action());
    ASSERT_NE(lock, nullptr);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      lock->mapTo(top, lock->rect().center()));
    TestSeams::ProcessEvents();
    ASSERT_TRUE(DazadizuDed::isOpen());
    EXPECT_FALSE(LoginForm::isOpen());

    // Once the window is gone, the same click locks.
    perform(w, {Act::CancelRow2});
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      lock->mapTo(top, lock->rect().center()));
    TestSeams::ProcessEvents();
    EXPECT_FALSE(DazadizuDed::isOpen());
    EXPECT_TRUE(LoginForm::isOpen());
}

} // namespace
