// Backup of the store file to a dated copy, and restore of such a copy, driven from the toolbar
// and the Commands menu after a real start-up and login.
#include "framework/date.h"
#include "framework/msgbox.h"
#include "maintenance/store_session.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/unreadable_paths.h"

#include <QDir>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Adds nothing to zt::StoreSession: the tests below reach the program only through that fixture's
// helpers, such as startAndLogin, backupAt, storePath and fileBytes, and through the TestSeams
// record of messages, answers and quit codes.
class BackupRestoreTest : public zt::StoreSession {};

// Each case fixes the clock, then backs up by the toolbar button or the Commands menu in turn. It
// expects one message and one file, named from that clock reading, whose bytes match the store.
// Four distinct readings must leave exactly four files.
TEST_F(BackupRestoreTest, ABackupIsAByteCopyNamedFromOneReadingOfTheClock) {
    // The store is made and the program ended before entries are seeded, so the window opened at
    // login lists them; the closing ListCount of 3 rests on this order.
    firstRunThenEnd();
    seedEntries();
    startAndLogin();
    // One clock reading and the name it must give. From the rows below: 9:05:03 gives "905-03" and
    // 0:00:00 gives "000-00". The hour is written unpadded, the minute and second with two digits,
    // and the date parts are unpadded ("2013-5-7").
    const struct {
        int y, mo, d, h, mi, s;
        const char* name;
        bool fromMenu;
    } cases[] = {
        {2013, 5, 7, 9, 5, 3, "ZLRBackup-2013-5-7-905-03.rsd", false},
        {2013, 12, 31, 23, 59, 59, "ZLRBackup-2013-12-31-2359-59.rsd", true},
        {2014, 1, 1, 0, 0, 0, "ZLRBackup-2014-1-1-000-00.rsd", false},
        {2013, 10, 10, 10, 10, 10, "ZLRBackup-2013-10-10-1010-10.rsd", true},
    };
    // The folder has gone since start-up; the backup makes it again.
    ASSERT_TRUE(QDir(backupFolderPath()).removeRecursively());
    // Backups made from the toolbar and from the menu alternate, so both routes are shown to name,
    // place and fill the copy the same way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is built from this one fixed reading; a second reading taken during the copy
        // would show up as a name that differs from c.name.
        fw::SetNowForTesting(fw::Date(c.y, c.mo, c.d, c.h, c.mi, c.s));
        if (c.fromMenu)
            choose("CommandsBackupDatabase");
        else
            click("BackupDatabaseButton");
        // Exactly one message per backup; the Reset at the end of each pass clears the record, so
        // every case sees only its own.
        EXPECT_EQ(TestSeams::Messages(), QStringList{okMessage()}); // the folder, not the file
        const QByteArray copy = fileBytes(backupFolderPath() + u'/' + QString::fromUtf8(c.name));
        // Checked before the equality below, so that check cannot pass with both sides empty.
        EXPECT_FALSE(copy.isEmpty());
        EXPECT_EQ(copy, fileBytes(storePath()));
        // Clears the messages so the next case's single-message check is not fed by this one.
        TestSeams::Reset();
    }
    // The folder was removed before the loop, so it holds only what these four backups wrote: four
    // distinct names from four readings, and nothing such as a temporary file or prefs.txt.
    EXPECT_EQ(filesIn(backupFolderPath()).size(), 4); // nothing else was left there
    // Made again for the user alone: it holds copies of the store.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // None of the group or other read, write or execute bits may be set on the folder the backup
    // recreated.
    EXPECT_FALSE(QFileInfo(backupFolderPath()).permissions() & others);
    // One more backup from the menu after the checks, to show the main window is left as it was by
    // a backup.
    choose("CommandsBackupDatabase");
    TestSeams::Reset();
    // Three entries, as seeded before login: the backups neither reloaded nor emptied the first
    // list.
    EXPECT_EQ(main().Listbox1().ListCount(), 3); // the window is as it was
}

// Both backups read the clock at 9:05:03 and so share one name. Entries are seeded between them,
// so the store changes. The second backup must replace the first whole: one backup file remains,
// and its bytes are those of the later store.
TEST_F(BackupRestoreTest, TwoBackupsInOneSecondLeaveOneCompleteCopyOfTheLaterStore) {
    startAndLogin();
    // Taken before any entries exist, so its bytes differ from the store's after seedEntries.
    EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
    TestSeams::Reset();
    // Seeded with the program running, so the store on disk changes between the two backups.
    seedEntries();
    EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
    // Only the one backup name beside prefs.txt: the second backup left no numbered or temporary
    // file.
    EXPECT_EQ(filesIn(backupFolderPath()),
              (QStringList{"ZLRBackup-2013-5-7-905-03.rsd", "prefs.txt"}));
    EXPECT_EQ(fileBytes(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd")),
              fileBytes(storePath()));
}

// A log beside the store keeps the engine writing into it rather than into the store, whatever
// the store's header says: a copy of the store file alone would lack the latest entries.
TEST_F(BackupRestoreTest, ABackupHoldsTheLatestEntriesOfAStoreFoundWithAWriteAheadLog) {
    // Each case leaves the store in a different write-ahead state before start-up. The later
    // backup must still hold every seeded row, whatever the engine keeps outside the store file.
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"kept in that mode (brought in by an earlier restore)",
         [&] {
             // Opened with the store's own key; the journal mode set below is written into the
             // store file, so it lasts after this object goes.
             fw::Database db;
             db.SetDatabaseFile(fw::FolderItem(storePath()));
             db.SetEncryptionKey(Settings::DatabaseKey());
             ASSERT_TRUE(db.Connect());
             ASSERT_TRUE(db.SQLExecute(QStringLiteral("PRAGMA journal_mode = WAL")));
         }},
        {"a log left beside the store",
         [&] {
             // A log file beside the store, filled with 4096 bytes of 'x' that match no change the
             // engine made.
             QFile log(storePath() + QStringLiteral("-wal"));
             ASSERT_TRUE(log.open(QIODevice::WriteOnly));
             // The log holds bytes that match nothing in the store; at start-up the program is
             // expected to set it aside and report it in one message.
             log.write(QByteArray(4096, 'x'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh store folder and no backup folder, so files left by the
        // previous case cannot show up in the folder listing below.
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        QDir(backupFolderPath()).removeRecursively();
        // Makes a new store and ends the program, so the state left next happens to a store that
        // no program has open.
        firstRunThenEnd();
        c.leave();
        // One second before the backup's 9:05:03, so the set-aside log is named
        // "ZLRKept-2013-5-7-905-02" and cannot collide with the backup's name.
        fw::SetNowForTesting(fw::Date(2013, 5, 7, 9, 5, 2));
        startAndLogin();
        // A log that holds nothing the engine would write in is set aside, and said so.
        const bool kept = TestSeams::Messages().size() == 1;
        if (kept) {
            EXPECT_EQ(TestSeams::Messages().value(0),
                      QStringLiteral("Beside the database lay a file where the database engine "
                                     "keeps a change left unfinished, ZLRDatabase.rsd-wal, but it "
                                     "does not fit the database: applied to a copy of the "
                                     "database, it changed nothing. ") +
                          movedInto(QStringLiteral("ZLRKept-2013-5-7-905-02")));
        }
        // Clears the start-up message so backupAt's result is the backup's own message.
        TestSeams::Reset();
        // Seeded after login, so these rows may lie only in the engine's log when the backup runs.
        // That is the case the copy must cover.
        seedEntries();
        EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
        // The backup is opened as a store of its own, with the store's key and read-only, so
        // checking it cannot change it.
        fw::Database backup;
        backup.SetDatabaseFile(
            fw::FolderItem(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd")));
        backup.SetEncryptionKey(Settings::DatabaseKey());
        ASSERT_TRUE(backup.ConnectReadOnly());
        for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet) {
            fw::RecordSet rows = backup.SQLSelect(QStringLiteral("SELECT count(*) FROM ") +
                                                  SheetCatalogue::sheet(sheet).table);
            // Every sheet table of the copy must hold the three rows seedEntries wrote; a copy of
            // the store file alone, without the log's changes, could hold fewer.
            EXPECT_EQ(rows.IdxField(1).StringValue(), QStringLiteral("3"));
        }
        backup.Close();
        // Beside the store lies only the store itself and, when one was set aside, the kept file:
        // no log or shared-memory file may remain.
        const QStringList inFolder = kept
                                         ? QStringList{"ZLRDatabase.rsd", "ZLRKept-2013-5-7-905-02"}
                                         : QStringList{"ZLRDatabase.rsd"};
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), inFolder);
        // Ended so that the next case's removal of the folder runs with the program down.
        endProgram();
    }
}

// A store file this user may only read (mode 0400, as a user may set it, or as a read-only file
// system makes it): a backup only reads it, so it is made, whole; a restore cannot replace it,
// and says so in plain words. Run as an ordinary user, for whom permissions hold.
TEST_F(BackupRestoreTest, AStoreTheUserMayOnlyReadIsBackedUpButNotReplaced) {
    // The store has entries before it is copied, so the restore below would hand back a store
    // equal to the current one, and a failure can only come from the file's permissions.
    startAndLogin();
    seedEntries();
    const QString chosen = home().filePath(QStringLiteral("chosen.rsd"));
    // Copied while the store is still writable; this copy is the backup the restore is offered.
    ASSERT_TRUE(QFile::copy(storePath(), chosen));
    zt::GiveToTheOrdinaryUser(home().path());
    // Read-only for its owner only; run as an ordinary user, the restore cannot write to it.
    ASSERT_EQ(::chmod(qPrintable(storePath()), 0400), 0);
    // Read after chmod: these bytes must be both the backup's content and the store's content
    // afterwards.
    const QByteArray store = fileBytes(storePath());
    {
        // The backup and restore run only while this object lives, inside the braces; the checks
        // that follow run outside it.
        const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
        click("BackupDatabaseButton");
        // The file dialog and the Yes answer are scripted before the click that will show them.
        TestSeams::ScriptFileDialog(chosen);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("RestoreDatabaseButton");
    }

    // Three messages in order: the backup's success, the restore question, then the refusal naming
    // the store's path and saying nothing changed.
    EXPECT_EQ(TestSeams::Messages(),
              (QStringList{okMessage(), restoreQuestion(),
                           QStringLiteral("The backup could not be restored.") + EOL + EOL +
                               QStringLiteral("The database file is read-only, so it cannot be "
                                              "replaced:") +
                               EOL + storePath() + EOL + EOL +
                               QStringLiteral("Your current database has not been changed.")}));
    // No quit was asked for: after a refused restore the program keeps running with its store.
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    // Filtered by extension because the folder also holds prefs.txt.
    const QStringList backups = filesIn(backupFolderPath()).filter(QStringLiteral(".rsd"));
    ASSERT_EQ(backups.size(), 1);
    // The backup was made in full from a file the user may only read.
    EXPECT_EQ(fileBytes(backupFolderPath() + u'/' + backups.value(0)), store);
    EXPECT_EQ(fileBytes(storePath()), store);
    // The failed replacement left nothing beside the store.
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), QStringList{"ZLRDatabase.rsd"});
}

// The backup's name is known in advance; a link put there names some other file. The backup
// takes the link's place and leaves that file alone, or unmade.
TEST_F(BackupRestoreTest, ABackupReplacesALinkNamedLikeItAndNeverWritesWhereTheLinkPoints) {
    // For each case, a symbolic link already lies under the name the 9:05:03 backup will take. The
    // backup must put a real file there and never write through the link, whether or not the
    // link's target exists.
    startAndLogin();
    // The exact path backupAt(2013, 5, 7, 9, 5, 3) writes, so the link below sits where the backup
    // goes.
    const QString name = backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd");
    const QString other = home().filePath(QStringLiteral("other.txt"));
    const struct {
        const char* what;
        bool otherExists;
    } cases[] = {{"a link to a file", true}, {"a link to no file yet", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The backup from the previous case and its target are removed, so that QFile::link, which
        // does not overwrite, can make the link again.
        QFile::remove(name);
        QFile::remove(other);
        if (c.otherExists) {
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept as it was\n");
        }
        // The link points from the backup's name to other; in the second case, other does not
        // exist yet.
        ASSERT_TRUE(QFile::link(other, name));
        EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
        // The name now holds a plain file, not the link.
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        EXPECT_EQ(fileBytes(name), fileBytes(storePath()));
        // The target still exists only if it existed before: writing through a dangling link would
        // have made it.
        EXPECT_EQ(QFileInfo::exists(other), c.otherExists);
        if (c.otherExists) {
            EXPECT_EQ(fileBytes(other), QByteArray("kept as it was\n"));
        }
        // Only the backup and prefs.txt remain: no temporary file was left behind by replacing the
        // link.
        EXPECT_EQ(filesIn(backupFolderPath()),
                  (QStringList{"ZLRBackup-2013-5-7-905-03.rsd", "prefs.txt"}));
        TestSeams::Reset();
    }
}

// Each case breaks one thing the backup needs, expects a message giving the reason, and expects no
// file under the backup's name. It then mends the break and checks that no file named "ZLRBackup"
// of any kind remains.
TEST_F(BackupRestoreTest, AFailedBackupSaysWhyAndLeavesNoFileUnderItsName) {
    startAndLogin();
    const QString name = QStringLiteral("ZLRBackup-2013-5-7-905-03.rsd");
    const QString away = storePath() + QStringLiteral(".away");
    // Lives outside the case table, so the disk-full case can set a limit that holds during
    // backupAt and is lifted by its mend step.
    std::optional<zt::FileSizeLimit> diskSpace;
    const struct {
        const char* what;
        std::function<void()> breakIt, mendIt;
        QString reason;
    } cases[] = {
        {"the store file is missing", [&] { ASSERT_TRUE(QFile::rename(storePath(), away)); },
         [&] { ASSERT_TRUE(QFile::rename(away, storePath())); },
         QStringLiteral("The database file was not found:") + EOL + storePath()},
        {"the backup folder cannot be made",
         [&] {
             // Removes the folder and puts a plain file in its place, so making the folder fails
             // with EEXIST, the error the reason quotes.
             ASSERT_TRUE(QDir(backupFolderPath()).removeRecursively());
             QFile blocker(backupFolderPath());
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         [&] {
             // Puts the folder back as the later cases and the checks expect it.
             ASSERT_TRUE(QFile::remove(backupFolderPath()));
             ASSERT_TRUE(QDir(home()).mkdir(QStringLiteral("Zelvorin Backup")));
         },
         QStringLiteral("The backup folder could not be created:") + EOL + backupFolderPath() +
             EOL + qt_error_string(EEXIST)},
        {"the store is a folder",
         [&] {
             // The store is moved aside and an empty folder takes its path, so the name exists but
             // is no file.
             ASSERT_TRUE(QFile::rename(storePath(), away));
             ASSERT_TRUE(QDir().mkdir(storePath()));
         },
         [&] {
             ASSERT_TRUE(QDir().rmdir(storePath()));
             ASSERT_TRUE(QFile::rename(away, storePath()));
         },
         QStringLiteral("The database file could not be read:") + EOL + storePath() + EOL +
             QStringLiteral("It is a folder, not a file.")},
        {"the store is a pipe",
         [&] {
             ASSERT_TRUE(QFile::rename(storePath(), away));
             // A FIFO at the store's path, with no writer. Opening a FIFO for reading blocks until
             // a writer appears, so the backup has to tell it apart from a file without waiting on
             // it.
             ASSERT_EQ(::mkfifo(QFile::encodeName(storePath()).constData(), 0600), 0);
         },
         [&] {
             ASSERT_TRUE(QFile::remove(storePath()));
             ASSERT_TRUE(QFile::rename(away, storePath()));
         },
         QStringLiteral("The database file could not be read:") + EOL + storePath() + EOL +
             QStringLiteral("It is a pipe (FIFO), not a file.")},
        {"the disk fills half-way through the copy",
         [&] { diskSpace.emplace(QFileInfo(storePath()).size() / 2); }, [&] { diskSpace.reset(); },
         QStringLiteral("The copy could not be written in:") + EOL + backupFolderPath() + EOL +
             qt_error_string(EFBIG)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        // backupAt returns the message shown; the head line is the same for every cause, followed
        // by a blank line and the reason.
        EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3),
                  QStringLiteral("The backup could not be created.") + EOL + EOL + c.reason);
        // Checked before mending: a failed backup leaves nothing under its name, not even a
        // part-written copy.
        EXPECT_FALSE(QFileInfo::exists(backupFolderPath() + u'/' + name));
        // The folder listing is read only after mending, since in the blocker case the folder's
        // path is a plain file until then.
        c.mendIt();
        // No file starting with "ZLRBackup" remains, under this name or under any temporary name.
        EXPECT_TRUE(filesIn(backupFolderPath()).filter(QStringLiteral("ZLRBackup")).isEmpty());
        TestSeams::Reset();
    }
}

// Cancelling the file dialog, or answering No to the question, must leave the store's bytes, the
// running program and its window as they were. The cancelled dialog also has its title, folder and
// filter checked.
TEST_F(BackupRestoreTest, CancellingOrAnsweringNoLeavesTheStoreAndTheProgramAsTheyWere) {
    startAndLogin();
    // Leaves a backup to choose later; its result message is cleared by the Reset that follows.
    backupAt(2013, 5, 7, 9, 5, 3);
    TestSeams::Reset();
    seedEntries(); // the store now differs from the backup
    const QByteArray store = fileBytes(storePath());

    // Scripted before the click: the next file dialog returns as if cancelled.
    TestSeams::ScriptFileDialogCancel();
    click("RestoreDatabaseButton");
    // A cancel shows no message at all, not even the restore question.
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    ASSERT_EQ(TestSeams::FileDialogs().size(), 1);
    const fw::FileDialogRecord shown = TestSeams::FileDialogs().first();
    EXPECT_EQ(shown.kind, fw::FileDialogRecord::Kind::Open);
    EXPECT_EQ(shown.title, QStringLiteral("Select BACKUP .rsd text file to restore"));
    // The dialog opens in the backup folder, where backups are made.
    EXPECT_EQ(shown.initialFolder, backupFolderPath());
    EXPECT_EQ(shown.filterName, QStringLiteral("sql database/rsd"));
    EXPECT_EQ(shown.filterTypeCode, QStringLiteral("RSD"));
    EXPECT_EQ(shown.filterExtensions, QStringLiteral("rsd;RSD"));

    TestSeams::ScriptFileDialog(backupFolderPath() +
                                QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd"));
    // The question gets No, so the restore must stop after asking.
    TestSeams::ScriptAnswer(fw::MsgBoxNo);
    choose("CommandsRestoreDatabase");
    // The question was the only message: nothing about success or failure followed a No.
    EXPECT_EQ(TestSeams::Messages(), QStringList{restoreQuestion()});
    EXPECT_EQ(TestSeams::MessageLog().first().buttons, 36);

    // After both the cancel and the No, the store still holds the entries seeded after the backup.
    EXPECT_EQ(fileBytes(storePath()), store);
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    EXPECT_TRUE(DazadizuDed::isOpen());
}

// Restores a backup made before a password change and a deletion, from a copy kept outside the
// backup folder. The program must quit, put the backup's bytes in the store and keep the replaced
// store as a dated backup. The next login must then accept only the password in force when the
// backup was made.
TEST_F(BackupRestoreTest, ARestoredBackupBringsBackItsEntriesAndPasswordAndTheOldStoreIsKept) {
    firstRunThenEnd();
    seedEntries();
    startAndLogin();
    backupAt(2013, 5, 7, 9, 5, 3);
    TestSeams::Reset();
    // Later: a new master password and one sheet emptied.
    zt::SetMasterPassword(QStringLiteral("later password"));
    zt::DeleteEntries(0);
    // A backup kept elsewhere is restored the same way.
    const QString kept = home().filePath(QStringLiteral("kept.rsd"));
    // A copy outside the backup folder, to show the restore takes any chosen path, not only files
    // in that folder.
    ASSERT_TRUE(
        QFile::copy(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd"), kept));

    // The store as it is just before the restore; these bytes must reappear among the backups.
    const QByteArray replaced = fileBytes(storePath());
    // The kept store is named from this reading: 14:07:09 on 2013-6-1 gives
    // "ZLRBackup-2013-6-1-1407-09.rsd".
    fw::SetNowForTesting(fw::Date(2013, 6, 1, 14, 7, 9));
    TestSeams::ScriptFileDialog(kept);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    click("RestoreDatabaseButton");
    // Two messages: the question, then the notice that the program exits so it can start again
    // with the restored password.
    EXPECT_EQ(TestSeams::Messages(),
              (QStringList{restoreQuestion(), QStringLiteral("Zelvorin will now exit") + EOL +
                                                  QStringLiteral("Restart with restored "
                                                                 "databases password")}));
    // One request to quit, with code 0.
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
    EXPECT_FALSE(DazadizuDed::isOpen());
    // The store now holds exactly the chosen file's bytes.
    EXPECT_EQ(fileBytes(storePath()), fileBytes(kept));
    // Nothing was left beside the store, such as a temporary copy.
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), QStringList{"ZLRDatabase.rsd"});
    // The store it replaced waits among the backups, named as a backup made then: a mistaken
    // restore can be undone.
    EXPECT_EQ(fileBytes(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-6-1-1407-09.rsd")),
              replaced);
    endProgram();

    // The next start opens the restored store: only the password it holds lets the user in.
    startProgram();
    typeAndLogin(QStringLiteral("later password"));
    EXPECT_FALSE(DazadizuDed::isOpen());
    endProgram();
    // The password in force when the backup was made lets the user in.
    startProgram();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    // The first list shows the three entries again, brought back from the backup.
    EXPECT_EQ(main().Listbox1().ListCount(), 3);
}

// The store a restore replaces is kept under the name of a backup made that second, which may be
// the very backup being restored, or another made then: it takes a name no file has.
TEST_F(BackupRestoreTest, TheStoreARestoreReplacesInTheSecondOfItsBackupTakesAFreeName) {
    // The replaced store is kept under the first free name of that second. Here the plain name and
    // the "-2" name are both taken by backups, so it must become "-3", and neither existing backup
    // is touched.
    startAndLogin();
    EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
    TestSeams::Reset();
    const QString chosen = backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd");
    const QString second = backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03-2.rsd");
    // Takes the "-2" name, so the kept store must step on to "-3".
    ASSERT_TRUE(QFile::copy(chosen, second));
    const QByteArray backup = fileBytes(chosen);
    seedEntries();
    // The store after seeding, which the restore replaces and must keep.
    const QByteArray replaced = fileBytes(storePath());

    TestSeams::ScriptFileDialog(chosen);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    click("RestoreDatabaseButton");
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
    EXPECT_EQ(fileBytes(storePath()), backup);
    // The chosen backup is still there, unchanged, although the kept store was named in its
    // second.
    EXPECT_EQ(fileBytes(chosen), backup);
    EXPECT_EQ(fileBytes(second), backup);
    // The plain name is taken, then "-2", so the replaced store is numbered 3.
    EXPECT_EQ(fileBytes(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03-3.rsd")),
              replaced);
    // The expected list is in byte order, where '-' comes before '.', so the numbered names
    // precede the plain one.
    EXPECT_EQ(filesIn(backupFolderPath()),
              (QStringList{"ZLRBackup-2013-5-7-905-03-2.rsd", "ZLRBackup-2013-5-7-905-03-3.rsd",
                           "ZLRBackup-2013-5-7-905-03.rsd", "prefs.txt"}));
}

// Backups the program made, kept as they were written: however the check of a restored file
// tightens, it never refuses what Zelvorin itself wrote. The one here holds entries on every
// sheet and a changed master password.
TEST_F(BackupRestoreTest, ABackupZelvorinMadeRestoresWithItsEntriesAndPassword) {
    // Each fixture is a backup written by Zelvorin, given with its master password and the number
    // of sample entries on each sheet, in sheet order.
    const struct {
        const char* name;
        QString password;
        // One count per sheet, so each fixture states every sheet's contents.
        std::array<int, SheetCatalogue::SheetCount> entries;
    } backups[] = {
        {"ZLRBackup-2024-3-9-1642-07.rsd", QStringLiteral("kept in the fixture"), {3, 2, 3, 1, 2}},
    };
    for (const auto& b : backups) {
        SCOPED_TRACE(b.name);
        // Each fixture is restored over a fresh store, so no entries from an earlier restore can
        // remain.
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        startAndLogin();
        const QString chosen = home().filePath(QString::fromUtf8(b.name));
        // Removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(chosen);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVORIN_TEST_FIXTURES "/") + b.name, chosen));
        TestSeams::ScriptFileDialog(chosen);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("RestoreDatabaseButton");
        // On failure, the messages shown are printed with the quit codes, giving the reason for
        // any refusal.
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0})
            << TestSeams::Messages().join(EOL).toStdString();
        EXPECT_EQ(fileBytes(storePath()), fileBytes(chosen));
        endProgram();

        startProgram();
        // The fixture's own master password, not the fresh store's.
        typeAndLogin(b.password);
        ASSERT_TRUE(DazadizuDed::isOpen());
        for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet) {
            zt::Rows stored;
            // Each sheet's rows are compared with the sample entries of that count, after dropping
            // the first column, the key.
            for (const QStringList& row : zt::SheetTableRows(sheet))
                stored.push_back(row.mid(1)); // without its key
            EXPECT_EQ(stored, zt::SampleEntries(sheet, b.entries[size_t(sheet)])) << sheet;
        }
        // The first list shows as many entries as the fixture's first sheet holds.
        EXPECT_EQ(main().Listbox1().ListCount(), b.entries[0]);
        endProgram();
    }
}

// The ".restoring" copy and the engine's journal, log and shared-memory files beside it must all
// go: at the next start before login, and again at the start of a restore even when it is
// cancelled.
TEST_F(BackupRestoreTest, ACopyLeftByAKilledRestoreIsGoneAtTheNextStartOrRestore) {
    firstRunThenEnd();
    const QString stale = storePath() + QStringLiteral(".restoring");
    // With what the engine leaves beside a copy it was checking: a log left there would be
    // played into the next restore's copy.
    const QStringList leftBehind = {stale, stale + QStringLiteral("-journal"),
                                    stale + QStringLiteral("-wal"), stale + QStringLiteral("-shm")};
    // Writes each of the four files with a fragment that is no store, as a killed restore might
    // leave them.
    auto leaveStaleCopy = [&] {
        for (const QString& path : leftBehind) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the first half of a store");
        }
    };
    leaveStaleCopy();
    // Removal happens at start-up, before any login.
    startProgram();
    for (const QString& path : leftBehind)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());

    leaveStaleCopy();
    // The restore is cancelled at the file dialog, yet the stale files must already be gone, with
    // no message shown.
    TestSeams::ScriptFileDialogCancel();
    click("RestoreDatabaseButton");
    for (const QString& path : leftBehind)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
}

// Builds many files that must not become the store, each refused with its own reason. In every
// case the store's bytes, its folder, the backup folder, the running program and its window are
// checked unchanged. A good backup is then refused too, because the store it would replace cannot
// be kept.
TEST_F(BackupRestoreTest, AFileThatIsNotAUsableStoreIsRefusedAndTheStoreKept) {
    startAndLogin();
    seedEntries();
    // The store with its seeded entries; after each refusal, the store must still have exactly
    // these bytes.
    const QByteArray store = fileBytes(storePath());
    const QString notes = home().filePath(QStringLiteral("notes.rsd"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A line of comma-separated text under a .rsd name, which no engine opens as a store.
        file.write("web,site,user,password\n");
    }
    // Real stores, but one under another key and one without its master-password row.
    auto makeStore = [&](const QString& name, const QString& key, bool withPassRow) {
        QString path = home().filePath(name);
        fw::Database db;
        db.SetDatabaseFile(fw::FolderItem(path));
        db.SetEncryptionKey(key);
        EXPECT_TRUE(db.CreateDatabaseFile());
        EXPECT_TRUE(db.SQLExecute(PassTable::CreateTableStatement()));
        if (withPassRow) {
            EXPECT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO pass (mainpwd) VALUES ('x')")));
        }
        db.Commit();
        db.Close();
        return path;
    };
    const QString otherKey =
        makeStore(QStringLiteral("other-key.rsd"), QStringLiteral("someoneelseskeyentirely"), true);
    const QString noPass = makeStore(QStringLiteral("no-pass.rsd"), Settings::DatabaseKey(), false);
    // Copies of the real store, each spoilt in one way that would lock the user out or lose data.
    auto spoiltCopy = [&](const QString& name, const QStringList& statements) {
        QString path = home().filePath(name);
        EXPECT_TRUE(QFile::copy(storePath(), path));
        fw::Database db;
        db.SetDatabaseFile(fw::FolderItem(path));
        db.SetEncryptionKey(Settings::DatabaseKey());
        EXPECT_TRUE(db.Connect());
        for (const QString& sql : statements)
            EXPECT_TRUE(db.SQLExecute(sql)) << db.ErrorMessage().toStdString();
        db.Close();
        return path;
    };
    // The master password is stored as plain text instead of a hash, so no password typed at login
    // could match it.
    const QString plainPass = spoiltCopy(QStringLiteral("plain-pass.rsd"),
                                         {QStringLiteral("UPDATE pass SET mainpwd = '9306'")});
    const QString emptyPass = spoiltCopy(QStringLiteral("empty-pass.rsd"),
                                         {QStringLiteral("UPDATE pass SET mainpwd = ''")});
    // The login reads the first row of `pass`, a change of master password writes row 1.
    const QString rowBefore = spoiltCopy(
        QStringLiteral("row-before.rsd"),
        {QStringLiteral("INSERT INTO pass (Code2, mainpwd) SELECT 0, mainpwd FROM pass")});
    // Code2 2 follows the existing row, as Code2 0 precedes it, so the row login reads and the row
    // a change writes differ again.
    const QString rowAfter = spoiltCopy(
        QStringLiteral("row-after.rsd"),
        {QStringLiteral("INSERT INTO pass (Code2, mainpwd) SELECT 2, mainpwd FROM pass")});
    // The only password row moves to Code2 5, a row a change of master password never writes.
    const QString otherRow =
        spoiltCopy(QStringLiteral("other-row.rsd"), {QStringLiteral("UPDATE pass SET Code2 = 5")});
    const QString noSoft =
        spoiltCopy(QStringLiteral("no-soft.rsd"), {QStringLiteral("DROP TABLE soft")});
    // bank is made again without its bank_pin column; the refusal quotes the engine's "no such
    // column: bank_pin".
    const QString noPin = spoiltCopy(
        QStringLiteral("no-pin.rsd"),
        {QStringLiteral("DROP TABLE bank"),
         QStringLiteral("CREATE TABLE bank (c3 INTEGER PRIMARY KEY, bank_bank varchar, bank_sort "
                        "varchar, bank_account varchar, bank_card varchar, bank_from varchar, "
                        "bank_expiry varchar, bank_3digit varchar)")});
    // Zelvorin's own tables and master password, under its key, but with every text kept in
    // UTF-16: the engine fixes that before it writes the file's first page, which the program's
    // own way of making a database file writes at once.
    const auto utf16Store = [&](const QString& name, const char* encoding) {
        QString path = home().filePath(name);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        const QByteArray key = Settings::DatabaseKey().toUtf8();
        // Keyed with Zelvorin's key, so these files differ from a real store only in the encoding
        // of their text.
        EXPECT_EQ(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
        QStringList statements{QStringLiteral("PRAGMA encoding = '%1'").arg(encoding)};
        statements << Store::SchemaStatements()
                   << QStringLiteral("INSERT INTO pass (mainpwd) VALUES ('%1')")
                          .arg(HashMasterPassword(QStringLiteral("9306")));
        for (const QString& sql : statements)
            EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(db);
        sqlite3_close(db);
        return path;
    };
    const QString damaged = home().filePath(QStringLiteral("damaged.rsd"));
    ASSERT_TRUE(QFile::copy(storePath(), damaged));
    zt::DamageStorePage(damaged, 4); // a page of the sheet tables; the first still opens

    // Stores that open, are whole and answer every list, but would change or lose entries, or
    // keep every start busy, once they are the store. The sheet table `web` declared otherwise:
    const auto webDeclaredAs = [&](const QString& name, const QString& columns) {
        return spoiltCopy(name, {QStringLiteral("DROP TABLE web"),
                                 QStringLiteral("CREATE TABLE web (") + columns + u')'});
    };
    // Fires on every update of web and deletes all of its rows.
    const QString trigger = spoiltCopy(
        QStringLiteral("trigger.rsd"),
        {QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON web BEGIN DELETE FROM web; END")});
    // UNIQUE ON CONFLICT REPLACE: saving an entry whose name repeats another would silently delete
    // the older one. The check reports both the table's own rules and the unique index the engine
    // makes for it.
    const QString replacingColumns =
        QStringLiteral("c1 INTEGER PRIMARY KEY, web_name varchar UNIQUE ON CONFLICT REPLACE, "
                       "web_more varchar, web_user varchar, web_pass varchar");
    const QString replacing = webDeclaredAs(QStringLiteral("replacing.rsd"), replacingColumns);
    // c1 without PRIMARY KEY, so nothing keeps each entry's number unique.
    const QString keyless =
        webDeclaredAs(QStringLiteral("keyless.rsd"),
                      QStringLiteral("c1 INTEGER, web_name varchar, web_more "
                                     "varchar, web_user varchar, web_pass varchar"));
    // web_pass declared INTEGER, so a password made only of digits would be stored as a number.
    const QString numeric = webDeclaredAs(
        QStringLiteral("numeric.rsd"),
        QStringLiteral("c1 INTEGER PRIMARY KEY, web_name varchar, web_more varchar, web_user "
                       "varchar, web_pass INTEGER"));
    // A key that silently replaces a row instead of failing on a duplicate.
    const QString keyReplaces = QStringLiteral(
        "c1 INTEGER PRIMARY KEY ON CONFLICT REPLACE, web_name varchar, web_more varchar, web_user "
        "varchar, web_pass varchar");
    const QString conflictClause = webDeclaredAs(QStringLiteral("key-replaces.rsd"), keyReplaces);
    // The rows move to web_rows and web becomes a view of them, so the check reports both the view
    // and the extra table.
    const QString view = spoiltCopy(QStringLiteral("view.rsd"),
                                    {QStringLiteral("ALTER TABLE web RENAME TO web_rows"),
                                     QStringLiteral("CREATE VIEW web AS SELECT * FROM web_rows")});
    // An extra table the engine would open without complaint, which Zelvorin never makes.
    const QString extraTable = spoiltCopy(QStringLiteral("extra-table.rsd"),
                                          {QStringLiteral("CREATE TABLE notes (line varchar)")});
    const QString extraIndex =
        spoiltCopy(QStringLiteral("extra-index.rsd"),
                   {QStringLiteral("CREATE INDEX web_by_name ON web (web_name)")});
    // Objects named like ones the store has, each of which the check must account for by its
    // kind as well as its name: a trigger named like a table, removing every other row of it.
    const auto triggerNamedLike = [&](const QString& table, const QString& key) {
        return spoiltCopy(
            QStringLiteral("trigger-") + table + QStringLiteral(".rsd"),
            {QStringLiteral("CREATE TRIGGER ") + table + QStringLiteral(" AFTER INSERT ON ") +
             table + QStringLiteral(" BEGIN DELETE FROM ") + table + QStringLiteral(" WHERE ") +
             key + QStringLiteral(" <> new.") + key + QStringLiteral("; END")});
    };
    // An index of someone else's making, listed (through the engine's writable schema) under a
    // name the engine gives its own indexes, or a table's.
    const auto indexRenamed = [&](const QString& file, const QString& create, const QString& as) {
        return spoiltCopy(file, {create, QStringLiteral("PRAGMA writable_schema = ON"),
                                 QStringLiteral("UPDATE sqlite_master SET name = '") + as +
                                     QStringLiteral("' WHERE type = 'index'")});
    };
    const QString uniqueAsAutomatic =
        indexRenamed(QStringLiteral("unique-as-automatic.rsd"),
                     QStringLiteral("CREATE UNIQUE INDEX web_user_once ON web (web_user)"),
                     QStringLiteral("sqlite_autoindex_web_9"));
    const QString indexAsTable = indexRenamed(
        QStringLiteral("index-as-table.rsd"),
        QStringLiteral("CREATE INDEX bank_by_card ON bank (bank_card)"), QStringLiteral("bank"));
    // A trigger whose row claims to be a second table `web`.
    const QString triggerAsTable = spoiltCopy(
        QStringLiteral("trigger-as-table.rsd"),
        {QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON web BEGIN DELETE FROM web; END"),
         QStringLiteral("PRAGMA writable_schema = ON"),
         QStringLiteral("UPDATE sqlite_master SET type = 'table', name = 'web' WHERE name = "
                        "'wipe'")});
    // Far more objects than a store holds, each of which the check would otherwise weigh
    // against the others.
    QStringList indexes{QStringLiteral("BEGIN")};
    for (int i = 0; i < 200; ++i)
        indexes << QStringLiteral("CREATE INDEX web_%1 ON web (web_name)").arg(i);
    indexes << QStringLiteral("COMMIT");
    const QString manyIndexes = spoiltCopy(QStringLiteral("many-indexes.rsd"), indexes);
    // Journal mode WAL is set in the copy's header; the restore refuses any store kept that way.
    const QString logged =
        spoiltCopy(QStringLiteral("logged.rsd"), {QStringLiteral("PRAGMA journal_mode = WAL")});
    // Replaces the master password with a hash of the same password made with the given cost
    // string, so only the cost is wrong.
    const auto costly = [&](const QString& name, const char* cost) {
        return spoiltCopy(
            name, {QStringLiteral("UPDATE pass SET mainpwd = '") +
                   zt::HashWithCost(QStringLiteral("9306"), QString::fromLatin1(cost)) + u'\''});
    };
    const QString hours = costly(QStringLiteral("hours.rsd"), "m=1048576,t=4294967295,p=1");
    const QString gigabytes = costly(QStringLiteral("gigabytes.rsd"), "m=4194304,t=3,p=1");
    // Not files: a pipe nobody writes to, a folder, a device.
    const QString pipe = home().filePath(QStringLiteral("pipe.rsd"));
    // A FIFO with no writer: reading it would block, so the restore has to tell what it is without
    // opening it to read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = home().filePath(QStringLiteral("folder.rsd"));
    ASSERT_TRUE(QDir(home()).mkdir(QStringLiteral("folder.rsd")));
    // Other paths to the store itself.
    const QString symlink = home().filePath(QStringLiteral("symlink.rsd"));
    // A symbolic link, a hard link and a path through a linked folder all lead to the store in
    // use. These are refused before the question is asked, so asked is false for them.
    ASSERT_TRUE(QFile::link(storePath(), symlink));
    const QString hardLink = home().filePath(QStringLiteral("hard-link.rsd"));
    ASSERT_EQ(
        ::link(QFile::encodeName(storePath()).constData(), QFile::encodeName(hardLink).constData()),
        0);
    ASSERT_TRUE(QFile::link(home().filePath(QStringLiteral("Zelvorin")),
                            home().filePath(QStringLiteral("linked folder"))));
    // The ".." climbs out of the linked folder and back into it, so the path only reaches the
    // store once the link is followed.
    const QString throughLinkedFolder =
        home().filePath(QStringLiteral("linked folder/../linked folder/ZLRDatabase.rsd"));
    // Four gigabytes of nothing (no disk is taken by it), which there is no room to copy.
    const QString zeros = home().filePath(QStringLiteral("zeros.rsd"));
    {
        QFile file(zeros);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4 << 30 is 4294967296 bytes; resize extends the file with zeros, which the comment above
        // says take no disk.
        ASSERT_TRUE(file.resize(qint64(4) << 30));
    }
    // A good store with as much again after its last page: the engine reads only its own pages.
    const QString padded = spoiltCopy(QStringLiteral("padded.rsd"), {});
    {
        QFile file(padded);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Adds 4294967296 bytes after the copy's last page, the count the refusal quotes.
        ASSERT_TRUE(file.resize(file.size() + (qint64(4) << 30)));
    }
    // A master password of 200 MB of text, all of it the store's own pages.
    const QString longPass =
        spoiltCopy(QStringLiteral("long-pass.rsd"),
                   {QStringLiteral("UPDATE pass SET mainpwd = printf('%.*c', 200000000, 'x')")});
    // A change to every password of thousands of entries, stopped half-way as by a kill: some of
    // its pages reached the file, and the journal that would undo them lies beside it.
    const QString halfChanged = home().filePath(QStringLiteral("half-changed.rsd"));
    {
        const QString entries = spoiltCopy(QStringLiteral("entries.rsd"), {});
        // Fills a copy with 6000 web entries, so the half-made change runs over many pages.
        addWebEntries(entries, 6000);
        ASSERT_TRUE(QFile::copy(entries, halfChanged));
        leaveHalfMadeChange(entries, halfChanged);
    }
    // Where the engine would find an unfinished change, something that is no file.
    const QString folderBeside = spoiltCopy(QStringLiteral("folder-beside.rsd"), {});
    // A folder where the engine looks for a journal beside folder-beside.rsd.
    ASSERT_TRUE(QDir(home()).mkdir(QStringLiteral("folder-beside.rsd-journal")));
    const QString deviceBeside = spoiltCopy(QStringLiteral("device-beside.rsd"), {});
    // A symbolic link to /dev/null where the engine looks for a log beside device-beside.rsd.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), deviceBeside + QStringLiteral("-wal")));
    // A good store with a log beside it of changes made to another copy of it.
    const QString logBeside = spoiltCopy(QStringLiteral("log-beside.rsd"), {});
    {
        // The copy is switched to WAL and emptied of web entries; the log is copied while the
        // connection is still open, before the log could be folded into the file.
        const QString logging = spoiltCopy(QStringLiteral("logging.rsd"), {});
        fw::Database db;
        db.SetDatabaseFile(fw::FolderItem(logging));
        db.SetEncryptionKey(Settings::DatabaseKey());
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("PRAGMA journal_mode = WAL")));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM web")));
        ASSERT_TRUE(
            QFile::copy(logging + QStringLiteral("-wal"), logBeside + QStringLiteral("-wal")));
    }

    // The refusal reasons shared by several cases; each is shown after the common head line and a
    // blank line.
    const QString notAStore = QStringLiteral("The chosen file is not a Zelvorin database that can "
                                             "be opened.");
    const QString uncheckable = QStringLiteral("The master password in the chosen file is not kept "
                                               "in a form Zelvorin can check: no password would "
                                               "open it.");
    const QString notWhereChanged =
        QStringLiteral("The chosen file does not keep its master password in the one row "
                       "Zelvorin reads and changes.");
    const QString lacks =
        QStringLiteral("The chosen file lacks a table or column Zelvorin reads:") + EOL;
    const QString madeOtherwise =
        QStringLiteral("The chosen file is not made the way Zelvorin makes its database:") + EOL;
    const QString tooCostly =
        QStringLiteral("The master password in the chosen file is kept with a cost far beyond "
                       "Zelvorin's own: checking a password against it would keep Zelvorin busy "
                       "at every start.");
    const QString notAFile =
        QStringLiteral("The chosen item is not a file Zelvorin can read.") + EOL;
    const QString inUse = QStringLiteral("The chosen file is the database in use.");
    // asked tells whether the question comes before the refusal; the store in use and any path
    // leading to it are refused without asking. engineFindingsFollow marks reasons followed by the
    // engine's own report, which is checked only for its presence. diskRoom, when above zero,
    // limits how far a file may grow during the restore.
    const struct {
        const char* what;
        QString chosen;
        bool asked;
        QString reason;
        bool engineFindingsFollow = false; // on lines of their own, in the engine's words
        qint64 diskRoom = 0;               // bytes a file may grow to while restoring, if set
    } cases[] = {
        {"the store itself", storePath(), false,
         QStringLiteral("The chosen file is the database in use.")},
        {"a text file", notes, true, notAStore},
        {"a store under another key", otherKey, true, notAStore},
        {"a store without its master password", noPass, true,
         QStringLiteral("The chosen file holds no master password.")},
        {"a master password kept in the clear", plainPass, true, uncheckable},
        {"a second master password in a row before the one a change writes", rowBefore, true,
         notWhereChanged},
        {"a second master password after it", rowAfter, true, notWhereChanged},
        {"the master password in a row a change does not write", otherRow, true, notWhereChanged},
        {"an empty master password", emptyPass, true, uncheckable},
        {"a sheet table missing", noSoft, true, lacks + QStringLiteral("no such table: soft")},
        {"a sheet table missing a column", noPin, true,
         lacks + QStringLiteral("no such column: bank_pin")},
        {"a damaged page", damaged, true, QStringLiteral("The chosen file is damaged:"), true},
        {"a store keeping its texts in UTF-16le",
         utf16Store(QStringLiteral("utf16le.rsd"), "UTF-16le"), true,
         QStringLiteral("The chosen file keeps its texts in another encoding (UTF-16le) than "
                        "Zelvorin's database, which keeps them in UTF-8.")},
        {"a store keeping its texts in UTF-16be",
         utf16Store(QStringLiteral("utf16be.rsd"), "UTF-16be"), true,
         QStringLiteral("The chosen file keeps its texts in another encoding (UTF-16be) than "
                        "Zelvorin's database, which keeps them in UTF-8.")},
        {"a file that has gone", home().filePath(QStringLiteral("gone.rsd")), true,
         notAFile + qt_error_string(ENOENT)},
        {"a trigger that deletes rows", trigger, true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: wipe")},
        {"a column whose duplicates replace rows", replacing, true,
         madeOtherwise +
             QStringLiteral("table web is made with rules of its own: CREATE TABLE web (") +
             replacingColumns + QStringLiteral(")") + EOL +
             QStringLiteral("table web: two entries may not share web_name (index "
                            "sqlite_autoindex_web_1)")},
        {"a sheet table without a primary key", keyless, true,
         madeOtherwise +
             QStringLiteral("table web, column c1 is not the number each entry is known by")},
        {"a password column of numbers", numeric, true,
         madeOtherwise + QStringLiteral("table web, column web_pass holds numbers, not text")},
        {"a key whose duplicates replace rows", conflictClause, true,
         madeOtherwise +
             QStringLiteral("table web is made with rules of its own: CREATE TABLE web (") +
             keyReplaces + u')'},
        {"a view in a sheet table's place", view, true,
         madeOtherwise +
             QStringLiteral(
                 "web is a view (rows shown from other tables), not a table of its own") +
             EOL + QStringLiteral("a table Zelvorin does not make: web_rows")},
        {"a table more", extraTable, true,
         madeOtherwise + QStringLiteral("a table Zelvorin does not make: notes")},
        {"an index more", extraIndex, true,
         madeOtherwise + QStringLiteral("table web: an index (a lookup list) on web_name that "
                                        "Zelvorin does not make: web_by_name")},
        {"a trigger named like table web", triggerNamedLike("web", "c1"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: web")},
        {"a trigger named like table email", triggerNamedLike("email", "c2"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: email")},
        {"a trigger named like table bank", triggerNamedLike("bank", "c3"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: bank")},
        {"a trigger named like table soft", triggerNamedLike("soft", "c4"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: soft")},
        {"a trigger named like table other", triggerNamedLike("other", "c5"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: other")},
        {"a trigger named like table pass", triggerNamedLike("pass", "Code2"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: pass")},
        {"a unique index listed as one of the engine's own", uniqueAsAutomatic, true,
         madeOtherwise + QStringLiteral("an index (a lookup list) listed under another name or "
                                        "table than its own: sqlite_autoindex_web_9")},
        {"an index listed as a table", indexAsTable, true,
         madeOtherwise + QStringLiteral("an index (a lookup list) listed under another name or "
                                        "table than its own: bank")},
        {"a trigger listed as a table", triggerAsTable, true,
         madeOtherwise +
             QStringLiteral("a trigger (an action run by itself) listed as a table: web")},
        {"two hundred indexes more", manyIndexes, true,
         madeOtherwise + QStringLiteral("it holds 206 tables, indexes and other such objects, "
                                        "where Zelvorin's database holds 6")},
        {"a store kept with a write-ahead log", logged, true,
         madeOtherwise + QStringLiteral("it keeps recent changes in a separate log file")},
        {"a master password taking a gigabyte and hours", hours, true, tooCostly},
        {"a master password taking four gigabytes", gigabytes, true, tooCostly},
        {"a pipe", pipe, true, notAFile + QStringLiteral("It is a pipe (FIFO), not a file.")},
        {"a folder", folder, true, notAFile + QStringLiteral("It is a folder, not a file.")},
        {"a device", QStringLiteral("/dev/null"), true,
         notAFile + QStringLiteral("It is a device, not a file.")},
        {"a symbolic link to the store", symlink, false, inUse},
        {"a hard link to the store", hardLink, false, inUse},
        {"the store through a linked folder", throughLinkedFolder, false, inUse},
        {"four gigabytes of zeros, refused before any copy", zeros, true, notAStore, false,
         qint64(1) << 20},
        {"a good store followed by four gigabytes of zeros, refused before any copy", padded, true,
         QStringLiteral("The chosen file holds 4294967296 bytes after the end of the database in "
                        "it: Zelvorin never writes anything there."),
         false, qint64(1) << 20},
        {"a master password of 200 MB of text", longPass, true,
         QStringLiteral("The master password in the chosen file is kept as a text far longer "
                        "than any Zelvorin makes: no password would open it.")},
        {"a change to every password stopped half-way", halfChanged, true,
         QStringLiteral("A change to the chosen file was never finished: the file holds it half "
                        "made, and what it overwrote waits in the file beside it, "
                        "half-changed.rsd-journal.")},
        {"a folder where its journal would be", folderBeside, true,
         QStringLiteral("Where the engine keeps an unfinished change of the chosen file, beside "
                        "it, lies something else: folder-beside.rsd-journal. It is a folder, not "
                        "a file.")},
        {"a link to a device where its log would be", deviceBeside, true,
         QStringLiteral("Where the engine keeps an unfinished change of the chosen file, beside "
                        "it, lies something else: device-beside.rsd-wal. It is a device, not a "
                        "file.")},
        {"changes waiting in a log beside it", logBeside, true,
         QStringLiteral("Changes to the chosen file were never finished: they wait in the file "
                        "beside it, log-beside.rsd-wal, not in the chosen file itself.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeams::ScriptFileDialog(c.chosen);
        // Yes is scripted only where a question is expected, so a case that is refused before
        // asking leaves no unused answer.
        if (c.asked)
            TestSeams::ScriptAnswer(fw::MsgBoxYes);
        {
            // The limit lives only inside these braces, so it covers this restore alone and none
            // of the checks after it.
            std::optional<zt::FileSizeLimit> diskRoom;
            if (c.diskRoom > 0)
                diskRoom.emplace(c.diskRoom);
            click("RestoreDatabaseButton");
        }
        const QStringList shown = TestSeams::Messages();
        // Two messages when asked, the question and the refusal; one when refused first.
        ASSERT_EQ(shown.size(), c.asked ? 2 : 1);
        const QString head =
            QStringLiteral("The backup could not be restored.") + EOL + EOL + c.reason;
        const QString tail =
            EOL + EOL + QStringLiteral("Your current database has not been changed.");
        // The engine's findings vary, so only the head, the closing line and that something lies
        // between them are checked.
        if (c.engineFindingsFollow) {
            EXPECT_TRUE(shown.last().startsWith(head + EOL)) << shown.last().toStdString();
            EXPECT_TRUE(shown.last().endsWith(tail));
            EXPECT_GT(shown.last().size(), head.size() + EOL.size() + tail.size());
        } else {
            EXPECT_EQ(shown.last(), head + tail) << shown.last().toStdString();
        }
        // Each refusal leaves the store's bytes, its folder and the backup folder as they were:
        // the restore kept no copy of the store before it refused.
        EXPECT_EQ(fileBytes(storePath()), store);
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  QStringList{"ZLRDatabase.rsd"});
        EXPECT_EQ(filesIn(backupFolderPath()), QStringList{"prefs.txt"});
        EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
        // The main window stays open; no case asked the program to quit.
        EXPECT_TRUE(DazadizuDed::isOpen());
        TestSeams::Reset();
    }

    // A good backup is not restored either when the store it would replace cannot be kept.
    const QString good =
        spoiltCopy(QStringLiteral("good.rsd"), {QStringLiteral("DELETE FROM other")});
    // The backup folder is replaced by a plain file, so the current store cannot be kept there
    // before the restore.
    ASSERT_TRUE(QDir(backupFolderPath()).removeRecursively());
    {
        QFile blocker(backupFolderPath());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    TestSeams::ScriptFileDialog(good);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    click("RestoreDatabaseButton");
    // The second message, after the question: the restore stops because the store could not be
    // kept first, and it quotes the folder error.
    EXPECT_EQ(TestSeams::Messages().value(1),
              QStringLiteral("The backup could not be restored.") + EOL + EOL +
                  QStringLiteral("The current database could not be kept as a backup first.") +
                  EOL + QStringLiteral("The backup folder could not be created:") + EOL +
                  backupFolderPath() + EOL + qt_error_string(EEXIST) + EOL + EOL +
                  QStringLiteral("Your current database has not been changed."));
    EXPECT_EQ(fileBytes(storePath()), store);
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), QStringList{"ZLRDatabase.rsd"});

    // The program goes on with its store.
    main().ReloadSheetList(0);
    EXPECT_EQ(main().Listbox1().ListCount(), 3);
}

// A chosen path that leads to no file that can be read, though a good backup may lie behind it,
// says what is there instead in the words every read of a chosen file uses; a pipe is never
// waited on, and the store is kept.
TEST_F(BackupRestoreTest, AChosenPathThatIsNoFileSaysWhatIsThere) {
    // Each path from zt::UnreadablePaths leads to no readable file, and each case carries the
    // reason that must be shown for it. Every restore must end with that reason and the store's
    // bytes unchanged, and the program must not quit.
    startAndLogin();
    seedEntries();
    const QByteArray store = fileBytes(storePath());
    // The store's bytes are given to the helper, which uses them for the good backups the comment
    // above places behind some paths.
    const zt::UnreadablePaths paths(home().path(), QStringLiteral(".rsd"), store);
    for (const zt::UnreadablePath& c : paths.cases()) {
        SCOPED_TRACE(c.what);
        // Reset at the start of each case, so the second message checked is this case's refusal.
        TestSeams::Reset();
        TestSeams::ScriptFileDialog(c.path);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("RestoreDatabaseButton");
        // Every case uses the same head line as other reads of a chosen item, followed by its own
        // reason.
        EXPECT_EQ(TestSeams::Messages().value(1),
                  QStringLiteral("The backup could not be restored.") + EOL + EOL +
                      QStringLiteral("The chosen item is not a file Zelvorin can read.") + EOL +
                      c.reason + EOL + EOL +
                      QStringLiteral("Your current database has not been changed."));
        EXPECT_EQ(fileBytes(storePath()), store);
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  QStringList{"ZLRDatabase.rsd"});
        // The program keeps running after each refusal; no quit was asked for.
        EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    }
}

} // namespace
