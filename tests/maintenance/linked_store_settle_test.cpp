// A store whose file is a symbolic link to a file elsewhere, with what the engine left beside the
// link and beside the file it leads to: each is tried in its own right, and only what was tried is
// ever moved to where the engine looks or set aside. And a settle whose files keep changing as
// they are tried stops rather than let the engine play what no trial passed.
#include "app/store_hold.h"
#include "framework/date.h"
#include "maintenance/store_session.h"
#include "support/bind_mount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LinkedStoreSettleTest : public zt::StoreSession {
protected:
    void SetUp() override {
        StoreSession::SetUp();
        fw::SetNowForTesting(fw::Date(2013, 5, 7, 9, 5, 3));
    }
    void TearDown() override {
        Store::SetSettleStepWatcherForTesting({});
        StoreSession::TearDown();
    }
    QString elsewhere() const { return home().filePath(QStringLiteral("elsewhere")); }
    QString real() const { return elsewhere() + QStringLiteral("/real.rsd"); }
    QString keptFolder() const {
        return home().filePath(QStringLiteral("Zelvorin/ZLRKept-2013-5-7-905-03"));
    }
    // The store as a first run makes it, with `entries` entries, moved elsewhere and reached
    // through a link at its own name; and another store with the same key and its own salt.
    void makeLinkedStore(int entries) {
        makeAnotherStore(other(), entries);
        firstRunThenEnd();
        addWebEntries(storePath(), entries);
        ASSERT_TRUE(QDir().mkpath(elsewhere()));
        ASSERT_TRUE(QFile::rename(storePath(), real()));
        ASSERT_EQ(::symlink(qPrintable(real()), qPrintable(storePath())), 0);
    }
    QString other() const { return home().filePath(QStringLiteral("other.rsd")); }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // What the start says of another database's journal `name` that it set aside: a copy of the
    // store it was applied to `became` ("was damaged", "no longer opened"), as the engine found.
    QString setAside(const QString& name,
                     const QString& became = QStringLiteral("was damaged")) const {
        return QStringLiteral("Beside the database lay a file where the database engine keeps a "
                              "change left unfinished, ") +
               name +
               QStringLiteral(", but it does not fit the database: a copy of the database it was "
                              "applied to ") +
               became + QStringLiteral(". ") + movedInto(QStringLiteral("ZLRKept-2013-5-7-905-03"));
    }
};

// The file a link leads to has a change of its own beside it, and another database's journal lies
// beside the link. Each is tried in its own right: the store's own change reaches the store (a log
// written in, a half-made change undone), and only the link's journal, which was tried and does
// not fit, is set aside.
TEST_F(LinkedStoreSettleTest, WhatLiesBesideTheFileALinkLeadsToIsSettledInItsOwnRight) {
    const int entries = 1500;
    makeLinkedStore(entries);
    const QByteArray foreign = journalOfHalfMadeChange(other());
    const QString made = home().filePath(QStringLiteral("made.rsd"));
    ASSERT_TRUE(QFile::copy(real(), made));
    for (const bool logged : {true, false}) {
        SCOPED_TRACE(logged ? "its own log beside the file" : "its own journal beside the file");
        QDir(keptFolder()).removeRecursively();
        ASSERT_TRUE(QFile::remove(real()));
        ASSERT_TRUE(QFile::copy(made, real()));
        if (logged)
            leaveLoggedChange(real(), real());
        else
            leaveHalfMadeChange(real(), real());
        writeFile(storePath() + QStringLiteral("-journal"), foreign);

        startProgram();
        EXPECT_EQ(TestSeams::Messages(),
                  QStringList{(logged ? writtenIn() : undone()) + EOL + EOL +
                              setAside(QStringLiteral("ZLRDatabase.rsd-journal"))});
        typeAndLogin(QStringLiteral("9306"));
        EXPECT_TRUE(DazadizuDed::isOpen());
        endProgram();
        TestSeams::Reset();
        EXPECT_EQ(webEntries(storePath()), entries);
        EXPECT_EQ(webEntries(storePath(), changedPasswords()), logged ? entries : 0);
        EXPECT_EQ(filesIn(keptFolder()), QStringList{"ZLRDatabase.rsd-journal"});
        EXPECT_EQ(fileBytes(keptFolder() + QStringLiteral("/ZLRDatabase.rsd-journal")), foreign);
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  (QStringList{"ZLRDatabase.rsd", "ZLRKept-2013-5-7-905-03"}));
        EXPECT_EQ(filesIn(elsewhere()), QStringList{"real.rsd"});
    }
}

// The store's own half-made change lies beside the link, and just before it is moved beside the
// file, where the engine looks, another program puts another database's journal in its place.
// What was moved is not what was tried: it goes back, is tried in its own right and set aside, and
// the store is never played into by it. The store's own journal, put back, is then settled.
TEST_F(LinkedStoreSettleTest, WhatIsMovedToWhereTheEngineLooksIsWhatWasTried) {
    const int entries = 2000;
    makeLinkedStore(entries);
    const QByteArray foreign = journalOfHalfMadeChange(other());
    leaveHalfMadeChange(real(), real());
    const QString linkJournal = storePath() + QStringLiteral("-journal");
    const QString own = home().filePath(QStringLiteral("own-journal"));
    ASSERT_TRUE(QFile::rename(real() + QStringLiteral("-journal"), linkJournal));
    const QByteArray store = fileBytes(real());
    bool swapped = false;
    Store::SetSettleStepWatcherForTesting([&](const char* step) {
        if (swapped || std::string(step) != "move a file to where the engine looks for it")
            return;
        swapped = true;
        ASSERT_TRUE(QFile::rename(linkJournal, own));
        writeFile(linkJournal, foreign);
    });
    QString told;
    const fw::Result settled = Store::SettleBeforeLogin(&told);
    Store::SetSettleStepWatcherForTesting({});
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(settled.ok()) << settled.message().toStdString();
    EXPECT_EQ(told, setAside(QStringLiteral("ZLRDatabase.rsd-journal")));
    EXPECT_EQ(fileBytes(real()), store);
    EXPECT_EQ(fileBytes(keptFolder() + QStringLiteral("/ZLRDatabase.rsd-journal")), foreign);
    EXPECT_EQ(filesIn(elsewhere()), QStringList{"real.rsd"});

    ASSERT_TRUE(QFile::rename(own, linkJournal));
    startAndLogin();
    EXPECT_EQ(TestSeams::Messages(), QStringList{undone()});
    EXPECT_EQ(webEntries(storePath()), entries);
    EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
    EXPECT_FALSE(QFile::exists(linkJournal));
    EXPECT_EQ(filesIn(elsewhere()), QStringList{"real.rsd"});
}

// Another database's journal lies beside the store, and just before it is set aside another
// program puts the store's own half-made change in its place. What was moved aside is not what was
// tried: it goes back, is tried in its own right, and the store's change is undone.
TEST_F(LinkedStoreSettleTest, WhatIsSetAsideIsWhatWasTried) {
    const int entries = 2000;
    makeAnotherStore(other(), entries);
    const QByteArray foreign = journalOfHalfMadeChange(other());
    firstRunThenEnd();
    addWebEntries(storePath(), entries);
    leaveHalfMadeChange(storePath(), storePath());
    const QString journal = storePath() + QStringLiteral("-journal");
    const QString own = home().filePath(QStringLiteral("own-journal"));
    ASSERT_TRUE(QFile::rename(journal, own));
    writeFile(journal, foreign);
    bool swapped = false;
    Store::SetSettleStepWatcherForTesting([&](const char* step) {
        if (swapped || std::string(step) != "set aside a file beside the database")
            return;
        swapped = true;
        ASSERT_EQ(::rename(qPrintable(own), qPrintable(journal)), 0);
    });
    QString told;
    const fw::Result settled = Store::SettleBeforeLogin(&told);
    Store::SetSettleStepWatcherForTesting({});
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(settled.ok()) << settled.message().toStdString();
    EXPECT_EQ(told, undone());
    EXPECT_EQ(webEntries(storePath()), entries);
    EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), QStringList{"ZLRDatabase.rsd"});
}

// Another database's journal lies beside the store, and another program changes the store's file
// all the while Zelvorin tries it. Each trial is of files changed since, and shows nothing; in the
// end the start, or a press, stops and says so, and no connection plays the journal that no trial
// passed. Once the other program has stopped, the journal is tried and set aside.
TEST_F(LinkedStoreSettleTest, ASettleWhoseFilesKeepChangingStopsWithoutOpeningTheStore) {
    makeAnotherStore(other(), 2000);
    const QByteArray foreign = journalOfHalfMadeChange(other());
    const QString journal = storePath() + QStringLiteral("-journal");
    const QString reason = QStringLiteral("Another program keeps changing the database, or what "
                                          "lies beside it, while Zelvorin tries the change left "
                                          "unfinished beside it.");
    const QString leave = QStringLiteral("Zelvorin leaves it as it is: close that program, then ");
    // Another program that touches the store's file as each trial runs.
    qint64 touches = 0;
    const auto keepChanging = [&](const char* step) {
        if (std::string(step) != "try the change on the copy")
            return;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000 + ++touches, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, qPrintable(storePath()), times, 0), 0);
    };
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at the start" : "at a backup");
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        QDir(backupFolderPath()).removeRecursively();
        firstRunThenEnd();
        addWebEntries(storePath(), 2000);
        if (!atStart)
            startAndLogin();
        writeFile(journal, foreign);
        const QByteArray store = fileBytes(storePath());
        Store::SetSettleStepWatcherForTesting(keepChanging);
        if (atStart) {
            startProgram();
            EXPECT_EQ(TestSeams::Messages(),
                      QStringList{QStringLiteral("Zelvorin cannot start.") + EOL + reason + EOL +
                                  leave + QStringLiteral("start Zelvorin again.")});
            EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        } else {
            click("BackupDatabaseButton");
            EXPECT_EQ(TestSeams::Messages(),
                      QStringList{QStringLiteral("The backup could not be created.") + EOL + EOL +
                                  reason + u' ' + leave + QStringLiteral("try again.")});
            EXPECT_EQ(filesIn(backupFolderPath()), QStringList{"prefs.txt"});
        }
        Store::SetSettleStepWatcherForTesting({});
        EXPECT_EQ(fileBytes(storePath()), store);
        EXPECT_EQ(fileBytes(journal), foreign);
        TestSeams::Reset();
        // The other program stopped: the journal is tried and set aside, and it goes on.
        if (atStart) {
            endProgram();
            startAndLogin();
        } else {
            click("BackupDatabaseButton");
        }
        const QString said = TestSeams::Messages().join(EOL);
        EXPECT_TRUE(said.contains(setAside(QStringLiteral("ZLRDatabase.rsd-journal"))))
            << said.toStdString();
        EXPECT_TRUE(DazadizuDed::isOpen());
        EXPECT_EQ(fileBytes(storePath()), store);
        EXPECT_FALSE(QFile::exists(journal));
        endProgram();
        TestSeams::Reset();
    }
}

// The store's own half-made change lies beside the link, and where it must go, beside the file,
// lies something already. What the engine would not play back (an empty journal, one finished
// with) does not stand in the way; another database's journal, or the same journal again, is
// tried in its own right first. Only what is no file stands in the way: the start names it by its
// path and never tells the user to move away the journal that holds the store's own change.
TEST_F(LinkedStoreSettleTest, WhatLiesWhereAJournalMustGoIsToldByItsPathOnlyWhenItStandsInTheWay) {
    const int entries = 2000;
    makeLinkedStore(entries);
    const QByteArray foreign = journalOfHalfMadeChange(other());
    const QString made = home().filePath(QStringLiteral("made.rsd"));
    ASSERT_TRUE(QFile::copy(real(), made));
    const QString linkJournal = storePath() + QStringLiteral("-journal");
    const QString fileJournal = real() + QStringLiteral("-journal");
    const QString canonicalFileJournal =
        QFileInfo(elsewhere()).canonicalFilePath() + QStringLiteral("/real.rsd-journal");
    enum class There { EmptyJournal, FinishedJournal, OtherJournal, SameJournal, Folder };
    const struct {
        const char* what;
        There there;
    } cases[] = {
        {"an empty journal", There::EmptyJournal},
        {"a journal finished with", There::FinishedJournal},
        {"another database's journal", There::OtherJournal},
        {"the same journal again", There::SameJournal},
        {"a folder", There::Folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(keptFolder()).removeRecursively();
        ASSERT_TRUE(QFile::remove(real()));
        ASSERT_TRUE(QFile::copy(made, real()));
        leaveHalfMadeChange(real(), real());
        const QByteArray own = fileBytes(fileJournal);
        ASSERT_TRUE(QFile::rename(fileJournal, linkJournal));
        switch (c.there) {
        case There::EmptyJournal:
            writeFile(fileJournal, {});
            break;
        case There::FinishedJournal:
            writeFile(fileJournal, QByteArray(own.size(), '\0'));
            break;
        case There::OtherJournal:
            writeFile(fileJournal, foreign);
            break;
        case There::SameJournal:
            writeFile(fileJournal, own);
            break;
        case There::Folder:
            ASSERT_TRUE(QDir().mkdir(fileJournal));
            break;
        }
        const QByteArray store = fileBytes(real());

        startProgram();
        const QString changedNothing =
            QStringLiteral(
                "Beside the database lay a file where the database engine keeps a "
                "change left unfinished, ZLRDatabase.rsd-journal, but it does not fit "
                "the database: applied to a copy of the database, it changed nothing. ") +
            movedInto(QStringLiteral("ZLRKept-2013-5-7-905-03"));
        const QStringList told =
            c.there == There::OtherJournal
                ? QStringList{setAside(canonicalFileJournal) + EOL + EOL + undone()}
            : c.there == There::SameJournal ? QStringList{undone() + EOL + EOL + changedNothing}
            : c.there == There::Folder
                ? QStringList{QStringLiteral("Zelvorin cannot start.") + EOL +
                              QStringLiteral("Where the engine keeps an unfinished change of the "
                                             "database, beside it, lies something else: ") +
                              canonicalFileJournal +
                              QStringLiteral(". It is a folder, not a file.") + EOL +
                              QStringLiteral("Zelvorin leaves it as it is: move it away, then "
                                             "start Zelvorin again.")}
                : QStringList{undone()};
        EXPECT_EQ(TestSeams::Messages(), told);
        endProgram();
        TestSeams::Reset();
        if (c.there == There::Folder) {
            // Left as it lay; once the folder is gone, the next start settles it.
            EXPECT_EQ(fileBytes(real()), store);
            EXPECT_EQ(fileBytes(linkJournal), own);
            ASSERT_TRUE(QDir().rmdir(fileJournal));
            startProgram();
            EXPECT_EQ(TestSeams::Messages(), QStringList{undone()});
            endProgram();
            TestSeams::Reset();
        }
        EXPECT_EQ(webEntries(storePath()), entries);
        EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
        EXPECT_FALSE(QFile::exists(linkJournal));
        EXPECT_EQ(filesIn(elsewhere()), QStringList{"real.rsd"});
    }
}

// The link lies on another file system than the file it leads to, and the store's own half-made
// change lies beside the link: it cannot be moved where the engine looks in one step. The start
// says which file to move where, and changes nothing; done so, the next start settles it.
TEST_F(LinkedStoreSettleTest, AJournalOnAnotherFileSystemThanTheFileIsToldWhereItMustGo) {
    const int entries = 2000;
    makeLinkedStore(entries);
    leaveHalfMadeChange(real(), real());
    const QString zelvorin = home().filePath(QStringLiteral("Zelvorin"));
    const QString linkJournal = storePath() + QStringLiteral("-journal");
    const QString fileJournal =
        QFileInfo(elsewhere()).canonicalFilePath() + QStringLiteral("/real.rsd-journal");
    const QByteArray own = fileBytes(real() + QStringLiteral("-journal"));
    ASSERT_TRUE(QFile::remove(real() + QStringLiteral("-journal")));
    const QByteArray store = fileBytes(real());
    // ~/Zelvorin a small file system of its own, holding the link and the journal beside it.
    const std::optional<std::string> wrong = zt::InOwnMountNamespace(
        [&] {
            if (::mount("none", qPrintable(zelvorin), "tmpfs", 0, "size=4m,mode=0700") != 0)
                return std::string("no tmpfs");
            if (::symlink(qPrintable(real()), qPrintable(storePath())) != 0)
                return std::string("no link");
            QFile file(linkJournal);
            if (!file.open(QIODevice::WriteOnly) || file.write(own) != own.size())
                return std::string("no journal");
            return std::string();
        },
        [&] {
            QString told;
            const QString said = Store::SettleBeforeLogin(&told).message();
            const QString expected =
                QStringLiteral("Zelvorin cannot start.") + EOL +
                QStringLiteral("A change to the database was left unfinished when Zelvorin, or "
                               "another program, stopped. Zelvorin first tries it on a copy of "
                               "the database, and it fits the database, but lies on another file "
                               "system than the file the database's link leads to, so it cannot "
                               "be moved beside that file: ") +
                qt_error_string(EXDEV) + u'.' + EOL + QFileInfo(fileJournal).path() + EOL +
                QStringLiteral("Nothing was changed.") + EOL +
                QStringLiteral("Zelvorin leaves it as it is: move ") + linkJournal +
                QStringLiteral(" to ") + fileJournal +
                QStringLiteral(", then start Zelvorin again.");
            if (said != expected)
                return "said: " + said.toStdString();
            if (fileBytes(real()) != store || fileBytes(linkJournal) != own ||
                QFile::exists(fileJournal))
                return std::string("changed");
            // As the user moves it: copied across, then removed.
            if (!QFile::copy(linkJournal, fileJournal) || !QFile::remove(linkJournal))
                return std::string("not moved");
            const fw::Result settled = Store::SettleBeforeLogin(&told);
            if (!settled.ok() || told != undone())
                return "then said: " + settled.message().toStdString() + told.toStdString();
            if (webEntries(storePath()) != entries ||
                webEntries(storePath(), changedPasswords()) != 0 || QFile::exists(fileJournal))
                return std::string("not settled");
            return std::string();
        });
    if (wrong) {
        EXPECT_EQ(*wrong, "");
    }
}

} // namespace
