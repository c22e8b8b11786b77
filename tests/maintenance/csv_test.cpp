// The CSV exchange as the user meets it: the questions of the toolbar and the Commands menu, the
// file dialogs, the file's bytes, the replaced table and the reloaded list.
#include "app/globals.h"
#include "app/own_files.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"
#include "entry_dialogs/entry_dialog.h"
#include "framework/folderitem.h"
#include "framework/menu.h"
#include "framework/msgbox.h"
#include "framework/path_end.h"
#include "framework/textfunctions.h"
#include "main_window/menu_bar.h"
#include "maintenance/csv_file.h"
#include "support/bind_mount.h"
#include "support/file_size_limit.h"
#include "support/memory_room.h"
#include "support/ordinary_user.h"
#include "support/program_session.h"
#include "support/store_rows.h"
#include "support/unreadable_paths.h"
#include "support/user_driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString EOL = fw::EndOfLine();

using SheetCatalogue::SheetCount;
using zt::Rows;

// How many sample entries each sheet is seeded with, in key order; the lists show them sorted by
// their sort column.
constexpr std::array<int, SheetCount> kSeedCounts{3, 2, 2, 2, 2};

class CsvTest : public zt::ProgramSession {
protected:
    void seedAndLogin() {
        firstRunThenEnd();
        seedSampleEntries(kSeedCounts);
        startAndLogin();
    }

    QString path(const QString& name) const { return home().filePath(name); }

    // Exports the shown sheet to `target`, answering Yes, and gives every message it showed.
    QStringList exportTo(const QString& target) {
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(target);
        click("ExportCSVButton");
        return TestSeams::Messages();
    }

    static QByteArray readBytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void writeBytes(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    Rows tableRows(int sheet) { return zt::SheetTableRows(sheet); }
    // The seeded table of a sheet with its keys 1, 2, ….
    static Rows seededTable(int sheet) {
        Rows rows;
        const Rows seed = zt::SampleEntries(sheet, kSeedCounts[size_t(sheet)]);
        for (size_t i = 0; i < seed.size(); ++i)
            rows.push_back(QStringList{QString::number(i + 1)} + seed[i]);
        return rows;
    }
    // Exactly one message was shown since the last reset, and it was this alert.
    static void expectOnlyAlert(const QString& text) {
        const auto log = TestSeams::MessageLog();
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].text, text);
        EXPECT_EQ(log[0].buttons, 0);
    }
};

// --- export --------------------------------------------------------------------------------------

TEST_F(CsvTest, ExportAsksNamesTheSheetAndWritesItsListInShownOrderWithoutKeys) {
    firstRunThenEnd();
    seedSampleEntries(kSeedCounts);
    QStringList prefs = prefsLines();
    prefs[3] = QStringLiteral("Club"); // the fifth sheet renamed: the texts still say 'Other'
    writePrefs(prefs);
    startAndLogin();

    struct Expect {
        const char* phrase;
        const char* defaultName;
        QByteArray bytes;
    };
    const Expect expected[SheetCount] = {
        {"from 'Web Logins' sheet", "Web-Sheet1.csv",
         "https://mail.example,Alpha mail,al,pw2\nshop.example,Mike shop,mi,pw3\n"
         "bank.example,Zeta bank,zed,pw1\n"},
        {"from 'Email or FTP Accounts' sheet", "Email-Sheet2.csv",
         "imap.alpha.example,a@alpha.example,a,p\npop.zulu.example,z@zulu.example,z,p\n"},
        {"from 'Bank Accounts and PINs' sheet", "Bank-Sheet3.csv",
         "Blue Bank,44-55-66,5678,Debit,02/21,02/27,456,8765\n"
         "Yellow Bank,11-22-33,1234,Visa,01/20,01/29,123,4321\n"},
        {"from 'Software Purchases' sheet", "Software-Sheet4.csv",
         "KEY-2,Me,Painter,painter.example\nKEY-1,Me,Writer,writer.example\n"},
        {"from 'Other' sheet", "Other-Sheet5.csv", "one,x,y,z\ntwo,x,y,z\n"},
    };
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        SCOPED_TRACE(sheet);
        main().TabPanel1().SetValue(sheet);
        // The toolbar and the menu ask the same question and write the same file.
        const QString viaToolbar = path(QStringLiteral("toolbar-%1.csv").arg(sheet));
        const QString viaMenu = path(QStringLiteral("menu-%1.csv").arg(sheet));
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(viaToolbar);
        click("ExportCSVButton");
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(viaMenu);
        choose("CommandsExportCSV");

        const QString question = QStringLiteral("This will create a CSV file") + fw::EndOfLine() +
                                 QString::fromUtf8(expected[sheet].phrase) + fw::EndOfLine() +
                                 fw::EndOfLine() + QStringLiteral("Is that what you want to do?");
        const auto messages = TestSeams::MessageLog();
        ASSERT_EQ(messages.size(), 2); // the questions, and nothing after a good export
        for (const auto& m : messages) {
            EXPECT_EQ(m.text, question);
            EXPECT_EQ(m.buttons, 36);
            EXPECT_EQ(m.title, QString());
        }
        const auto dialogs = TestSeams::FileDialogs();
        ASSERT_EQ(dialogs.size(), 2);
        for (const auto& d : dialogs) {
            EXPECT_EQ(d.kind, fw::FileDialogRecord::Kind::Save);
            EXPECT_EQ(d.defaultName, QString::fromUtf8(expected[sheet].defaultName));
            EXPECT_EQ(d.filterName, QStringLiteral("text/plain"));
        }
        EXPECT_EQ(readBytes(viaToolbar), expected[sheet].bytes);
        EXPECT_EQ(readBytes(viaMenu), expected[sheet].bytes);
    }
    // Nothing but the chosen files was left behind.
    EXPECT_EQ(home().entryList({"*.csv*", ".*.part"}, QDir::Files | QDir::Hidden).size(), 10);
}

TEST_F(CsvTest, ExportWritesWhatTheListShowsAndAnEmptySheetGivesAnEmptyFile) {
    seedAndLogin();
    // A row the list shows differently from the store is written as shown.
    main().Listbox4().SetCell(0, 3, QStringLiteral("  Painter Pro  "));
    main().TabPanel1().SetValue(3);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialog(path("soft.csv"));
    click("ExportCSVButton");
    EXPECT_EQ(readBytes(path("soft.csv")),
              "KEY-2,Me,  Painter Pro  ,painter.example\nKEY-1,Me,Writer,writer.example\n");
    // Secrets in the clear: readable by the user alone.
    EXPECT_EQ(QFileInfo(path("soft.csv")).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);

    main().Listbox2().DeleteAllRows();
    main().TabPanel1().SetValue(1);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialog(path("email.csv"));
    click("ExportCSVButton");
    EXPECT_EQ(readBytes(path("email.csv")), QByteArray());
}

TEST_F(CsvTest, ExportAnsweredNoOrCancelledWritesNothing) {
    seedAndLogin();
    TestSeams::Reset();
    TestSeams::ScriptAnswer(fw::MsgBoxNo);
    click("ExportCSVButton");
    EXPECT_TRUE(TestSeams::FileDialogs().isEmpty()); // No: not even the dialog
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialogCancel();
    choose("CommandsExportCSV");
    EXPECT_EQ(TestSeams::Messages().size(), 2); // the two questions only
    EXPECT_EQ(TestSeams::FileDialogs().size(), 1);
    EXPECT_TRUE(home().entryList({"*.csv*", ".*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CsvTest, AnUncreatableFileSaysSoAndLeavesNoFileBehind) {
    seedAndLogin();
    ASSERT_TRUE(home().mkdir(QStringLiteral("taken.csv")));
    // The home is reached through links, which the alert follows to where the path leads.
    const struct {
        QString target;
        int reason;
        QString leadsTo;
    } cases[] = {{path("missing-folder/out.csv"), ENOENT, QStringLiteral("/missing-folder")},
                 {path("taken.csv"), EISDIR, QStringLiteral("/taken.csv")}};
    for (const auto& [target, reason, leadsTo] : cases) {
        SCOPED_TRACE(target.toStdString());
        const QStringList messages = exportTo(target);
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[1], QStringLiteral("The file could not be created!") + EOL +
                                   qt_error_string(reason) + EOL +
                                   QStringLiteral("The symbolic link leads to: ") + homeFolder() +
                                   leadsTo);
    }
    EXPECT_FALSE(QFile::exists(path("missing-folder")));
    EXPECT_TRUE(QFileInfo(path("taken.csv")).isDir());
    EXPECT_EQ(home().entryList({".*.part"}, QDir::Files | QDir::Hidden), QStringList());
}

// One sheet written over the store would take the place of every sheet it keeps; over another
// file the program keeps, the sheet's secrets would lie in the clear where the program writes or
// reads its own (over the lock file, a second Zelvorin could start on the same store). None of
// them is an export's file, by any path that leads to it.
TEST_F(CsvTest, NoFileZelvorinKeepsForItselfIsAnExportsFileByAnyPath) {
    seedAndLogin();
    const QString backups = path("Zelvorin Backup");
    const QString backup = backups + QStringLiteral("/ZLRBackup-2024-1-2-1200-00.rsd");
    QFile::copy(Store::StoreFile()->AbsolutePath(), backup);
    const struct {
        QString file;
        QString what;
    } owned[] = {
        {Store::StoreFile()->AbsolutePath(), QStringLiteral("the database in use")},
        {InstanceLockPath(), QStringLiteral("Zelvorin's lock file (.Zelvorin.lock)")},
        {backups + QStringLiteral("/prefs.txt"),
         QStringLiteral("Zelvorin's preferences file (prefs.txt)")},
        {resourcesPath() + QStringLiteral("/settings.ini"),
         QStringLiteral("Zelvorin's settings file (settings.ini)")},
        {backup, QStringLiteral("a backup of the database")},
        {resourcesPath() + QStringLiteral("/Getting_Started.txt"),
         QStringLiteral("one of Zelvorin's program files (in its Resources folder)")},
        {executablePath(), QStringLiteral("one of Zelvorin's program files (in its bin folder)")},
    };
    writeBytes(executablePath(), "the program");
    const QString linked = path("linked.csv");
    const QString hardLinked = path("hard-linked.csv");
    for (const auto& [file, what] : owned) {
        ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        const QByteArray before = readBytes(file);
        ASSERT_TRUE(QFile::link(file, linked));
        ASSERT_EQ(::link(qPrintable(file), qPrintable(hardLinked)), 0);
        for (const QString& target : {file, linked, hardLinked}) {
            SCOPED_TRACE(target.toStdString());
            const QStringList messages = exportTo(target);
            ASSERT_EQ(messages.size(), 2);
            EXPECT_EQ(messages[1], QStringLiteral("The file could not be created!") + EOL +
                                       QStringLiteral("The chosen file is ") + what + '.');
            EXPECT_EQ(readBytes(file), before);
            EXPECT_TRUE(QFileInfo(linked).isSymLink());
        }
        ASSERT_TRUE(QFile::remove(linked) && QFile::remove(hardLinked));
    }
    // Where prefs.txt belongs, also when it has gone for now: the next save would put it there.
    ASSERT_TRUE(QFile::remove(backups + QStringLiteral("/prefs.txt")));
    EXPECT_EQ(exportTo(backups + QStringLiteral("/prefs.txt")).value(1),
              QStringLiteral("The file could not be created!") + EOL +
                  QStringLiteral("The chosen file is Zelvorin's preferences file (prefs.txt)."));
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/prefs.txt")));
    EXPECT_EQ(tableRows(0), seededTable(0));
}

// A link's text is followed from the folder the link really stands in: through a linked folder,
// ".." climbs from where that folder leads. The export is judged and written where the system
// leads it, never at the place the link's text names when tidied by its names alone.
TEST_F(CsvTest, AnExportIsJudgedAndWrittenWhereTheSystemFollowsItsPath) {
    seedAndLogin();
    const QString store = Store::StoreFile()->AbsolutePath();
    ASSERT_TRUE(QDir().mkpath(path("elsewhere/one/two")) && QDir().mkpath(path("docs")));
    ASSERT_TRUE(QFile::link(path("elsewhere/one/two"), path("docs/sub")));
    writeBytes(path("notes.txt"), "mine\n");
    const QByteArray storeBytes = readBytes(store);
    struct Case {
        const char* what;
        const char* linkText; // of docs/out.csv
        std::function<void()> setUp;
        QString writtenAt;                   // empty: refused
        QString refusal;                     // part of the alert
        const char* chosen = "docs/out.csv"; // in the file dialog, below the home folder
    };
    const Case cases[] = {
        // Tidied by name, "docs/sub/../../Zelvorin/…" is the store; the system leads to
        // elsewhere/Zelvorin, which is not there: nothing is written anywhere.
        {"onto the store by name, into a missing folder by the system",
         "sub/../../Zelvorin/ZLRDatabase.rsd",
         [] {},
         {},
         qt_error_string(ENOENT)},
        {"onto the store by name, a file of no one's by the system",
         "sub/../../Zelvorin/ZLRDatabase.rsd",
         [this] { ASSERT_TRUE(QDir().mkpath(path("elsewhere/Zelvorin"))); },
         path("elsewhere/Zelvorin/ZLRDatabase.rsd"),
         {}},
        {"onto another file by name",
         "sub/../../notes.txt",
         [] {},
         path("elsewhere/notes.txt"),
         {}},
        // And the other way round: out of the home folder by name, onto the store by the system.
        {"onto the store by the system",
         "sub/../../../Zelvorin/ZLRDatabase.rsd",
         [] {},
         {},
         QStringLiteral("The chosen file is the database in use.")},
        // The same climbs named in the file dialog itself, with no link of their own.
        {"named in the dialog through a linked folder",
         nullptr,
         [] {},
         path("elsewhere/notes.txt"),
         {},
         "docs/sub/../../notes.txt"},
        {"named in the dialog out of a folder that is not there",
         nullptr,
         [] {},
         {},
         qt_error_string(ENOENT),
         "missing/../notes.txt"},
        {"named in the dialog out of a file",
         nullptr,
         [] {},
         {},
         qt_error_string(ENOTDIR),
         "notes.txt/../notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        QFile::remove(path("docs/out.csv"));
        if (c.linkText) {
            ASSERT_TRUE(QFile::link(QString::fromLatin1(c.linkText), path("docs/out.csv")));
        }
        const QStringList messages = exportTo(path(QString::fromLatin1(c.chosen)));
        if (c.writtenAt.isEmpty()) {
            ASSERT_EQ(messages.size(), 2);
            EXPECT_TRUE(messages[1].contains(c.refusal)) << messages[1].toStdString();
        } else {
            EXPECT_EQ(messages.size(), 1);
            EXPECT_TRUE(readBytes(c.writtenAt).startsWith("https://mail.example,"));
            ASSERT_TRUE(QFile::remove(c.writtenAt));
        }
        EXPECT_EQ(QFileInfo(path("docs/out.csv")).isSymLink(), c.linkText != nullptr);
        EXPECT_EQ(readBytes(store), storeBytes);
        EXPECT_EQ(readBytes(path("notes.txt")), "mine\n");
    }
    EXPECT_EQ(tableRows(0), seededTable(0));
}

// A name that is not there yet is judged in the folder it would be made in, which is where its
// path leads: a link to nothing is judged where it points. In the store's folder a file would be
// read as the store's journal (and played into it); in the backups folder Restore would offer it;
// the bundle's folders hold the program. None gets the sheet's secrets.
TEST_F(CsvTest, ANewFileIsJudgedInTheFolderItsPathLeadsTo) {
    seedAndLogin();
    const QString store = Store::StoreFile()->AbsolutePath();
    const QString storeFolder = QFileInfo(store).path();
    const QString backups = path("Zelvorin Backup");
    const QString bin = QFileInfo(executablePath()).path();
    const QString inStoreFolder = QStringLiteral(
        "The chosen file would be in the folder Zelvorin keeps its database in (%1).");
    const QString inBackups =
        QStringLiteral("The chosen file would be in Zelvorin's backups folder, under a name "
                       "Restore offers as a backup of the database (%1).");
    const QString inResources = QStringLiteral(
        "The chosen file would be in Zelvorin's Resources folder, which holds its program files "
        "(%1).");
    const QString inBin =
        QStringLiteral("The chosen file would be in Zelvorin's bin folder, which holds the "
                       "program (%1).");
    ASSERT_TRUE(QDir().mkpath(resourcesPath() + QStringLiteral("/sounds")));
    const struct {
        QString leadsTo;
        QString refusal;
    } cases[] = {
        {store + QStringLiteral("-journal"), inStoreFolder.arg(storeFolder)},
        {storeFolder + QStringLiteral("/side.csv"), inStoreFolder.arg(storeFolder)},
        {backups + QStringLiteral("/ZLRBackup-2099-2-2-1200-00.rsd"), inBackups.arg(backups)},
        {resourcesPath() + QStringLiteral("/new.txt"), inResources.arg(resourcesPath())},
        {resourcesPath() + QStringLiteral("/sounds/new.txt"), inResources.arg(resourcesPath())},
        {bin + QStringLiteral("/new"), inBin.arg(bin)},
        {backups + QStringLiteral("/prefs.txt.new"),
         QStringLiteral("The chosen file is where Zelvorin writes its preferences before they "
                        "replace prefs.txt.")},
        // On a file system that folds case, this is the very file.
        {backups + QStringLiteral("/PREFS.TXT.NEW"),
         QStringLiteral("The chosen file is where Zelvorin writes its preferences before they "
                        "replace prefs.txt.")},
        {backups + QStringLiteral("/ZLRBackup-2099-2-2-1200-00.rsd-journal"),
         QStringLiteral("The chosen file is where the database engine would keep an unfinished "
                        "change of a backup, which would keep that backup from being restored.")},
    };
    const QByteArray storeBytes = readBytes(store);
    for (const auto& [leadsTo, refusal] : cases) {
        SCOPED_TRACE(leadsTo.toStdString());
        // Named directly, and through a link that leads to nothing yet.
        ASSERT_TRUE(QFile::link(leadsTo, path("d.csv")));
        for (const QString& target : {leadsTo, path("d.csv")}) {
            SCOPED_TRACE(target.toStdString());
            const QStringList messages = exportTo(target);
            ASSERT_EQ(messages.size(), 2);
            EXPECT_EQ(
                messages[1].toStdString(),
                (QStringLiteral("The file could not be created!") + EOL + refusal).toStdString());
            EXPECT_FALSE(QFileInfo::exists(leadsTo));
        }
        ASSERT_TRUE(QFile::remove(path("d.csv")));
    }
    // Zelvorin is still what it was: the next start finds its store and every entry.
    EXPECT_EQ(readBytes(store), storeBytes);
    EXPECT_EQ(tableRows(0), seededTable(0));
}

// A folder of Zelvorin's, or one within it, that its user may not list still holds what is within
// it: an export there is refused all the same, new or over a file that is there. Where a folder
// of Zelvorin's cannot be looked into, a file with another name may be one of its files under that
// name: it is refused too, and a file with one name is not.
TEST_F(CsvTest, AFolderOfZelvorinsThatCannotBeListedStillTakesNoExport) {
    seedAndLogin();
    const QString storeFolder = QFileInfo(Store::StoreFile()->AbsolutePath()).path();
    const QString bin = QFileInfo(executablePath()).path();
    const QString notCreated = QStringLiteral("The file could not be created!") + EOL;
    const auto wouldBeIn = [](const char* what, const QString& folder) {
        return QStringLiteral("The chosen file would be in ") + QString::fromLatin1(what) +
               QStringLiteral(" (") + folder + QStringLiteral(").");
    };
    const struct {
        QString folder;
        QString newFile;  // the refusal of a new file within it
        QString existing; // of a file that is there
    } ours[] = {
        {storeFolder, wouldBeIn("the folder Zelvorin keeps its database in", storeFolder),
         QStringLiteral("The chosen file is a file Zelvorin keeps beside the database in use.")},
        {resourcesPath(),
         wouldBeIn("Zelvorin's Resources folder, which holds its program files", resourcesPath()),
         QStringLiteral("The chosen file is one of Zelvorin's program files (in its Resources "
                        "folder).")},
        {bin, wouldBeIn("Zelvorin's bin folder, which holds the program", bin),
         QStringLiteral("The chosen file is one of Zelvorin's program files (in its bin "
                        "folder).")},
    };
    for (const auto& place : ours) {
        ASSERT_TRUE(QDir().mkpath(place.folder + QStringLiteral("/locked/inner")));
        writeBytes(place.folder + QStringLiteral("/locked/inner/old.csv"), "old\n");
    }
    ASSERT_TRUE(QDir().mkpath(storeFolder + QStringLiteral("/sub")));
    writeBytes(path("two-names.csv"), "old\n");
    ASSERT_EQ(::link(qPrintable(path("two-names.csv")), qPrintable(path("other-name.csv"))), 0);
    writeBytes(path("one-name.csv"), "old\n");
    zt::GiveToTheOrdinaryUser(home().path());
    zt::GiveToTheOrdinaryUser(bundlePath());
    const auto exportAsTheUser = [this](const QString& target) {
        const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
        return exportTo(target);
    };
    const auto setMode = [](const QString& folder, mode_t mode) {
        ASSERT_EQ(::chmod(qPrintable(folder), mode), 0);
    };

    // A folder within ours reached through one its user may only pass.
    for (const auto& place : ours) {
        SCOPED_TRACE(place.folder.toStdString());
        const QString inner = place.folder + QStringLiteral("/locked/inner");
        setMode(place.folder + QStringLiteral("/locked"), 0100);
        const struct {
            QString target;
            QString refusal;
        } cases[] = {{inner + QStringLiteral("/x.csv"), place.newFile},
                     {inner + QStringLiteral("/old.csv"), place.existing}};
        for (const auto& [target, refusal] : cases) {
            SCOPED_TRACE(target.toStdString());
            EXPECT_EQ(exportAsTheUser(target).value(1), notCreated + refusal);
        }
        setMode(place.folder + QStringLiteral("/locked"), 0700);
        EXPECT_EQ(QDir(inner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("old.csv")});
        EXPECT_EQ(readBytes(inner + QStringLiteral("/old.csv")), "old\n");
    }

    // The store's folder itself, which its user may pass and write in but not list.
    setMode(storeFolder, 0300);
    EXPECT_EQ(exportAsTheUser(storeFolder + QStringLiteral("/sub/y.csv")).value(1),
              notCreated + ours[0].newFile);
    EXPECT_EQ(exportAsTheUser(path("two-names.csv")).value(1),
              notCreated +
                  QStringLiteral("Zelvorin cannot tell whether the chosen file is one of its own "
                                 "files under another name: the file has more than one name, and "
                                 "not every folder of Zelvorin's could be looked into."));
    EXPECT_EQ(exportAsTheUser(path("one-name.csv")).size(), 1);
    setMode(storeFolder, 0700);
    EXPECT_EQ(QDir(storeFolder + QStringLiteral("/sub"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(readBytes(path("other-name.csv")), "old\n");
    EXPECT_TRUE(readBytes(path("one-name.csv")).startsWith("https://mail.example,"));
    EXPECT_EQ(tableRows(0), seededTable(0));
}

// A file within Zelvorin's folders is found by the bytes of its names, also where they are no
// text: another name of it takes no export.
TEST_F(CsvTest, AFileOfZelvorinsWhoseNameIsNoTextIsFoundByAnyOtherName) {
    seedAndLogin();
    const QByteArray storeFolder =
        QFile::encodeName(QFileInfo(Store::StoreFile()->AbsolutePath()).path());
    const QByteArray notText = storeFolder + "/caf\xe9";
    ASSERT_EQ(::mkdir(notText.constData(), 0700), 0);
    const struct {
        QByteArray file;
        const char* what;
    } cases[] = {
        {notText + "/kept", "a file Zelvorin keeps beside the database in use"},
        {QFile::encodeName(resourcesPath()) + "/caf\xe9.txt",
         "one of Zelvorin's program files (in its Resources folder)"},
    };
    const QByteArray other = QFile::encodeName(path("other-name.csv"));
    for (const auto& [file, what] : cases) {
        SCOPED_TRACE(what);
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(::link(file.constData(), other.constData()), 0);
        EXPECT_EQ(exportTo(path("other-name.csv")).value(1),
                  QStringLiteral("The file could not be created!") + EOL +
                      QStringLiteral("The chosen file is ") + QString::fromLatin1(what) + u'.');
        EXPECT_TRUE(readBytes(path("other-name.csv")).isEmpty());
        EXPECT_EQ(::unlink(other.constData()), 0);
        EXPECT_EQ(::unlink(file.constData()), 0);
    }
    EXPECT_EQ(::rmdir(notText.constData()), 0);
}

// A store that is a symbolic link has its journal and log where the link leads, and a folder of
// Zelvorin's mounted at another place is still Zelvorin's: neither takes an export.
TEST_F(CsvTest, TheStoresJournalAndZelvorinsFoldersAreFoundWhereverTheyReallyAre) {
    seedAndLogin();
    const QString store = Store::StoreFile()->AbsolutePath();
    ASSERT_TRUE(home().mkdir(QStringLiteral("elsewhere")));
    const QString moved = path("elsewhere/db.rsd");
    ASSERT_TRUE(QFile::rename(store, moved) && QFile::link(moved, store));
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        const QStringList messages = exportTo(moved + QString::fromLatin1(suffix));
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[1].toStdString(),
                  (QStringLiteral("The file could not be created!") + EOL +
                   QStringLiteral("The chosen file is where the database engine keeps the "
                                  "changes of the database in use."))
                      .toStdString());
        EXPECT_FALSE(QFileInfo::exists(moved + QString::fromLatin1(suffix)));
    }
    EXPECT_EQ(exportTo(path("elsewhere/kept.csv")).size(), 1); // beside it, any other name

    // A folder within ours mounted over one in the home folder, whatever its name and however
    // long its path: no folder above the mount is ours, and its own name and path may be no
    // text and longer than any path the system takes.
    const QString storeFolder = QFileInfo(store).path();
    ASSERT_TRUE(QDir().mkpath(resourcesPath() + QStringLiteral("/sounds")) &&
                home().mkdir(QStringLiteral("mounted")));
    const QByteArray notText = QFile::encodeName(storeFolder) + "/caf\xe9";
    ASSERT_EQ(::mkdir(notText.constData(), 0700), 0);
    // Made a folder at a time, each from the one before, held open.
    std::vector<int> deep{
        ::open(QFile::encodeName(storeFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    const std::string longName(200, 'd');
    for (qsizetype length = storeFolder.size(); length <= PATH_MAX; length += 201) {
        ASSERT_EQ(::mkdirat(deep.back(), longName.c_str(), 0700), 0);
        deep.push_back(::openat(deep.back(), longName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(deep.back(), 0);
    }
    const QString inStoreFolder = QStringLiteral(
        "The chosen file would be in the folder Zelvorin keeps its database in (%1).");
    // In the child's namespace, the deepest folder as no path reaches it: each opened from the
    // one before.
    const auto deepest = [&] {
        int folder =
            ::open(QFile::encodeName(storeFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t level = 1; level < deep.size(); ++level)
            folder = ::openat(folder, longName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return "/proc/self/fd/" + QByteArray::number(folder);
    };
    const struct {
        const char* what;
        std::function<QByteArray()> mounted;
        QString claim;
    } cases[] = {
        {"within Resources", [this] { return QFile::encodeName(resourcesPath() + "/sounds"); },
         QStringLiteral("The chosen file would be in Zelvorin's Resources folder, which holds "
                        "its program files (%1).")
             .arg(resourcesPath())},
        {"named by no text", [&notText] { return QByteArray(notText); },
         inStoreFolder.arg(storeFolder)},
        {"past the longest path", deepest, inStoreFolder.arg(storeFolder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> found = zt::WithBindMount(c.mounted, path("mounted"), [&] {
            const auto end = fw::PathEnd::Follow(fw::FolderItem(path("mounted/x.csv")));
            if (!end.ok())
                return end.message().toStdString();
            return OwnFiles::Claim(*end).value_or(QStringLiteral("<not refused>")).toStdString();
        });
        if (!found)
            GTEST_SKIP() << "no mount namespace may be made here";
        EXPECT_EQ(*found, c.claim.toStdString());
    }
    // What no path reaches, no QDir removes.
    for (std::size_t level = deep.size() - 1; level > 0; --level) {
        ::close(deep[level]);
        EXPECT_EQ(::unlinkat(deep[level - 1], longName.c_str(), AT_REMOVEDIR), 0);
    }
    ::close(deep[0]);
    EXPECT_EQ(::rmdir(notText.constData()), 0);
}

// Where each of `targets` may take an export, judged in this process: "" when each is judged as
// expected (a claim, or none where it is empty), else every one that is not.
std::string judged(const std::vector<std::pair<QString, QString>>& targets) {
    std::string wrong;
    for (const auto& [target, claim] : targets) {
        const auto end = fw::PathEnd::Follow(fw::FolderItem(target));
        const QString found = !end.ok()
                                  ? QStringLiteral("<cannot follow: %1>").arg(end.message())
                                  : OwnFiles::Claim(*end).value_or(QStringLiteral("<not refused>"));
        const QString expected = claim.isEmpty() ? QStringLiteral("<not refused>") : claim;
        if (found != expected)
            wrong += (target + QStringLiteral(": ") + found + QStringLiteral("\n")).toStdString();
    }
    return wrong;
}

// The mount calls one after another, in the calling process: what could not be made, "" when
// each was.
struct MountCall {
    QString source; // empty: none (a change of the target's propagation)
    QString target;
    const char* type;
    unsigned long flags;
};
std::string mountAll(const std::vector<MountCall>& calls) {
    for (const auto& [source, target, type, flags] : calls) {
        const QByteArray from = QFile::encodeName(source);
        if (::mount(source.isEmpty() ? nullptr : from.constData(),
                    QFile::encodeName(target).constData(), type, flags, nullptr) != 0)
            return (target + QStringLiteral(": ") + qt_error_string(errno)).toStdString();
    }
    return {};
}

// A file system mounted within a folder of Zelvorin's is Zelvorin's wherever else it is bound:
// what an export writes there lies in that folder too. So does a folder bound into one of
// Zelvorin's, at its own place. Every other place still takes an export.
TEST_F(CsvTest, WhatIsMountedWithinZelvorinsFoldersIsTheirsWhereverItIsBound) {
    seedAndLogin();
    const QString storeFolder = QFileInfo(Store::StoreFile()->AbsolutePath()).path();
    const QString sub = storeFolder + QStringLiteral("/sub");
    const QString sounds = resourcesPath() + QStringLiteral("/sounds");
    const QString m = path("m");
    ASSERT_TRUE(QDir().mkpath(sub) && QDir().mkpath(sounds) && home().mkdir(QStringLiteral("m")) &&
                home().mkdir(QStringLiteral("Documents")));
    const QString inStoreFolder =
        QStringLiteral(
            "The chosen file would be in the folder Zelvorin keeps its database in (%1).")
            .arg(storeFolder);
    const QString inResources = QStringLiteral("The chosen file would be in Zelvorin's Resources "
                                               "folder, which holds its program files (%1).")
                                    .arg(resourcesPath());
    std::vector<std::pair<QString, QString>> elsewhere{{path("Documents/x.csv"), {}},
                                                       {QStringLiteral("/tmp/x.csv"), {}}};
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir())
        elsewhere.emplace_back(QStringLiteral("/dev/shm/x.csv"), QString());
    const struct {
        const char* what;
        std::function<std::string()> mount;
        std::vector<std::pair<QString, QString>> targets;
    } cases[] = {
        {"a file system mounted within ours, bound elsewhere",
         [&] {
             return mountAll(
                 {{QStringLiteral("none"), sub, "tmpfs", 0}, {sub, m, nullptr, MS_BIND}});
         },
         {{m + QStringLiteral("/x.csv"), inStoreFolder},
          {sub + QStringLiteral("/x.csv"), inStoreFolder}}},
        {"a folder of a file system mounted within the bundle, bound elsewhere",
         [&] {
             std::string failed = mountAll({{QStringLiteral("none"), sounds, "tmpfs", 0}});
             if (failed.empty() && !QDir().mkdir(sounds + QStringLiteral("/deep")))
                 failed = "deep";
             return failed.empty()
                        ? mountAll({{sounds + QStringLiteral("/deep"), m, nullptr, MS_BIND}})
                        : failed;
         },
         {{m + QStringLiteral("/x.csv"), inResources}}},
        // What is mounted on a shared mount later is mounted on its peers too.
        {"a file system mounted on a shared mount whose peer is within ours",
         [&] {
             return mountAll({{m, m, nullptr, MS_BIND},
                              {{}, m, nullptr, MS_SHARED},
                              {m, sub, nullptr, MS_BIND},
                              {QStringLiteral("none"), m, "tmpfs", 0}});
         },
         {{m + QStringLiteral("/x.csv"), inStoreFolder}}},
        {"a folder bound into ours, at its own place",
         [&] {
             return mountAll({{m, sub, nullptr, MS_BIND}});
         },
         {{m + QStringLiteral("/x.csv"), inStoreFolder}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<QString, QString>> targets = c.targets;
        targets.insert(targets.end(), elsewhere.begin(), elsewhere.end());
        const std::optional<std::string> found =
            zt::InOwnMountNamespace(c.mount, [&] { return judged(targets); });
        if (!found)
            GTEST_SKIP() << "no mount namespace may be made here";
        EXPECT_EQ(*found, "");
    }
}

// In a chroot into a folder that is no mount's root, the mount table has no line for the mount
// that holds the root, and nothing above the root can be reached: the way up ends at the root,
// and an export is judged there as anywhere else. A folder of Zelvorin's bound into it is still
// Zelvorin's. (No test can make that chroot; it is the seams' mount table and root.)
TEST_F(CsvTest, InAChrootIntoAPlainFolderAnExportIsJudgedAsAnywhereElse) {
    seedAndLogin();
    const QString storeFolder = QFileInfo(Store::StoreFile()->AbsolutePath()).path();
    ASSERT_TRUE(QDir().mkpath(storeFolder + QStringLiteral("/sub")) &&
                home().mkdir(QStringLiteral("fs")));
    const QString root = path("fs/root");
    const std::optional<std::string> found = zt::InOwnMountNamespace(
        [&] {
            std::string failed = mountAll({{QStringLiteral("none"), path("fs"), "tmpfs", 0}});
            for (const char* folder : {"", "/docs", "/ours"}) {
                if (failed.empty() && !QDir().mkdir(root + QString::fromLatin1(folder)))
                    failed = folder;
            }
            return failed.empty() ? mountAll({{storeFolder + QStringLiteral("/sub"),
                                               root + QStringLiteral("/ours"), nullptr, MS_BIND}})
                                  : failed;
        },
        [&] {
            // The table as the chroot's process reads it: without the file system the root is
            // in, as its mount point lies outside that root.
            struct statx atRoot {};
            QFile table(QStringLiteral("/proc/self/mountinfo"));
            if (::statx(AT_FDCWD, qPrintable(root), 0, STATX_MNT_ID, &atRoot) != 0 ||
                !table.open(QIODevice::ReadOnly))
                return std::string("no mount table");
            QByteArray seen;
            const QByteArray holdingRoot = QByteArray::number(atRoot.stx_mnt_id) + ' ';
            for (const QByteArray& line : table.readAll().split('\n')) {
                if (!line.startsWith(holdingRoot))
                    seen += line + '\n';
            }
            fw::detail::SetMountTableForTesting(seen);
            // Below the process's root, a mount the table has no line for is still one whose
            // place cannot be told.
            std::string wrong = judged(
                {{root + QStringLiteral("/docs/x.csv"),
                  QStringLiteral("Zelvorin cannot tell whether the chosen place lies within its "
                                 "own folders.")}});
            fw::detail::SetProcessRootForTesting(root);
            return wrong +
                   judged({{root + QStringLiteral("/docs/x.csv"), {}},
                           {root + QStringLiteral("/x.csv"), {}},
                           {root + QStringLiteral("/ours/x.csv"),
                            QStringLiteral("The chosen file would be in the folder Zelvorin keeps "
                                           "its database in (%1).")
                                .arg(storeFolder)}});
        });
    if (!found)
        GTEST_SKIP() << "no mount namespace may be made here";
    EXPECT_EQ(*found, "");
}

// The export's file replaces what its path leads to, as an editor saves: a symbolic link stays and
// the file it leads to gets the lines. What is no file (a pipe, a socket, a device) is never
// replaced by one holding the sheet's secrets, named or reached through a link.
TEST_F(CsvTest, AnExportReplacesOnlyAFileWhereverItsPathLeads) {
    seedAndLogin();
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(qPrintable(fifo), 0600), 0);
    const QString socketPath = path("socket");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A device of our own making (the null device's numbers) where the superuser may make one;
    // elsewhere the null device itself, which no other user can replace.
    QString device = path("null-device");
    if (::mknod(qPrintable(device), S_IFCHR | 0600, makedev(1, 3)) != 0)
        device = QStringLiteral("/dev/null");
    const QString file = path("kept.csv");
    writeBytes(file, "old\n");
    const auto link = [this](const QString& to, const char* name) {
        const QString at = path(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::link(to, at));
        return at;
    };
    const struct {
        QString target;
        QString leadsTo;
        const char* named; // in the alert; nullptr: written
    } cases[] = {
        {fifo, fifo, "pipe"},
        {link(fifo, "to-pipe.csv"), fifo, "pipe"},
        {socketPath, socketPath, "socket"},
        {link(socketPath, "to-socket.csv"), socketPath, "socket"},
        {device, device, "device"},
        {link(device, "to-device.csv"), device, "device"},
        {link(path("to-to-pipe.csv"), "to-to-to-pipe.csv"), fifo, "pipe"},
        {link(file, "to-file.csv"), file, nullptr},
    };
    ASSERT_TRUE(QFile::link(path("to-pipe.csv"), path("to-to-pipe.csv")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        struct stat before {};
        ASSERT_EQ(::lstat(qPrintable(c.leadsTo), &before), 0);
        const QStringList messages = exportTo(c.target);
        struct stat after {};
        ASSERT_EQ(::lstat(qPrintable(c.leadsTo), &after), 0);
        EXPECT_EQ(QFileInfo(c.target).isSymLink(), c.target != c.leadsTo);
        if (c.named) {
            ASSERT_EQ(messages.size(), 2);
            EXPECT_TRUE(
                messages[1].startsWith(QStringLiteral("The file could not be created!") + EOL));
            EXPECT_TRUE(messages[1].contains(QString::fromLatin1(c.named)))
                << messages[1].toStdString();
            if (c.target != c.leadsTo) {
                EXPECT_TRUE(messages[1].contains(QFileInfo(c.leadsTo).canonicalFilePath()))
                    << messages[1].toStdString();
            }
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        } else {
            EXPECT_EQ(messages.size(), 1);
            EXPECT_NE(readBytes(file), "old\n");
            EXPECT_FALSE(QFileInfo(file).isSymLink());
        }
    }
    ::close(listening);
    EXPECT_EQ(home().entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral(".Zelvorin.lock")});
}

// Every name the file system takes is an export's name, the longest too, in any letters: the lines
// are written under a passing name of the program's own, short whatever the chosen name.
TEST_F(CsvTest, AnExportTakesEveryNameTheFileSystemTakes) {
    seedAndLogin();
    const QChar han(0x6F22); // three bytes in UTF-8
    const struct {
        QString name;
        qsizetype bytes;
    } cases[] = {
        {QString(237, u'a') + QStringLiteral(".csv"), 241},
        {QString(82, han) + QStringLiteral(".csv"), 250},
        {QString(251, u'b') + QStringLiteral(".csv"), 255},
        {QString(85, han), 255},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(bytes);
        ASSERT_EQ(QFile::encodeName(name).size(), bytes);
        // Made new, then replaced.
        for (int time = 0; time < 2; ++time) {
            EXPECT_EQ(exportTo(path(name)).size(), 1); // the question alone
            EXPECT_TRUE(readBytes(path(name)).startsWith("https://mail.example,"));
            writeBytes(path(name), "old\n");
        }
    }
    EXPECT_EQ(home().entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral(".Zelvorin.lock")});
}

// The disk fills part-way through the export: a file that was there keeps its bytes, and no
// partial file is left under any name.
TEST_F(CsvTest, AnExportThatFailsPartWayKeepsTheOldFileAndLeavesNoPartialOne) {
    seedAndLogin();
    const QByteArray old("kept,as,it,was\n");
    writeBytes(path("out.csv"), old);
    const QStringList filesBefore = home().entryList(QDir::Files | QDir::Hidden);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialog(path("out.csv"));
    {
        const zt::FileSizeLimit full(old.size() + 4); // less than the sheet's lines
        click("ExportCSVButton");
    }
    const QStringList messages = TestSeams::Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1],
              QStringLiteral("The file could not be created!") + EOL + qt_error_string(EFBIG));
    EXPECT_EQ(readBytes(path("out.csv")), old);
    EXPECT_EQ(home().entryList(QDir::Files | QDir::Hidden), filesBefore);
}

// A kill while the export writes (here the signal a file past its size limit brings) leaves the
// file that was there and nothing else, under any name.
TEST_F(CsvTest, AnExportKilledWhileWritingLeavesTheOldFileAndNothingElse) {
    seedAndLogin();
    ASSERT_TRUE(home().mkdir(QStringLiteral("out")));
    const QString target = path(QStringLiteral("out/Web-Sheet1.csv"));
    writeBytes(target, "old\n");
    main().Listbox1().SetCell(0, 4, QString(100'000, u'x'));
    const pid_t child = fork();
    if (child == 0) {
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(target);
        const rlimit noCore{0, 0};
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
        // A forked child cannot paint (the painter's worker threads stayed in the parent), so it
        // presses through the toolbar's own Click, which repaints no pressed button.
        main().MainToolbar1().Click(QStringLiteral("ExportCSVButton"));
        TestSeams::ProcessEvents();
        _exit(0); // not reached: the write past the limit kills
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    EXPECT_EQ(QDir(path(QStringLiteral("out")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Web-Sheet1.csv")});
    EXPECT_EQ(readBytes(target), "old\n");
}

// --- import --------------------------------------------------------------------------------------

TEST_F(CsvTest, ImportReplacesTheSheetWithTheFileKeyedFromZeroAndShowsItSorted) {
    seedAndLogin();
    const QByteArray files[SheetCount] = {
        "c.example,Charlie,u3,p3\na.example,Bravo,u1,p1\nb.example,Alpha,u2,p2\n",
        "mx2,b@x,u,p\nmx1,a@x,u,p\n",
        "Bank B,1,2,3,4,5,6,7\nBank A,1,2,3,4,5,6,7\n",
        "K1,Me,Zed,w\nK2,Me,Ann,w\nK3,Me,Max,w\n",
        "b,1,2,3\na,1,2,3\n",
    };
    const char* phrases[SheetCount] = {"into 'Web Logins' sheet",
                                       "into 'Email or FTP Accounts' sheet",
                                       "into 'Bank Accounts and PINs' sheet",
                                       "into 'Software Purchases' sheet", "into 'Other' sheet"};
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        SCOPED_TRACE(sheet);
        const auto& s = SheetCatalogue::sheet(sheet);
        fw::Listbox& list = main().SheetList(sheet);
        main().TabPanel1().SetValue(sheet);
        zt::ClickRow(list, 0);
        ASSERT_TRUE(main().MainToolbar1().EditButton().Enabled());
        const QString file = path(QStringLiteral("in-%1.csv").arg(sheet));
        writeBytes(file, files[sheet]);
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(file);
        // The toolbar for even sheets, the menu for odd ones: their questions differ.
        const bool toolbar = sheet % 2 == 0;
        if (toolbar)
            click("ImportCSVButton");
        else
            choose("CommandsImportCSV");

        const QString eol = fw::EndOfLine();
        const QString phrase = QString::fromUtf8(phrases[sheet]);
        const QString question =
            toolbar ? QStringLiteral("This will import a CSV file") + eol + phrase + eol +
                          QStringLiteral("Is that what you want to do?") + eol + eol +
                          QStringLiteral("If you are unsure select 'NO' and create a backup first")
                    : QStringLiteral("This will import a CSV file") + eol + phrase + eol + eol +
                          QStringLiteral("Is that what you want to do?");
        const auto messages = TestSeams::MessageLog();
        ASSERT_EQ(messages.size(), 1); // no message for success
        EXPECT_EQ(messages[0].text, question);
        EXPECT_EQ(messages[0].buttons, 36);
        const auto dialogs = TestSeams::FileDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].kind, fw::FileDialogRecord::Kind::Open);
        EXPECT_EQ(dialogs[0].title, QStringLiteral("Select a CSV text file"));
        EXPECT_EQ(dialogs[0].initialFolder, fw::SpecialFolder::Desktop().AbsolutePath());
        EXPECT_EQ(dialogs[0].filterName, QStringLiteral("text/csv"));
        EXPECT_EQ(dialogs[0].filterTypeCode, QStringLiteral("CSV"));
        EXPECT_EQ(dialogs[0].filterExtensions, QStringLiteral("csv;CSV"));

        // The table holds the file's lines with keys 0, 1, 2 … in file order.
        Rows expected;
        const QStringList fileLines =
            QString::fromUtf8(files[sheet]).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int i = 0; i < fileLines.size(); ++i)
            expected.push_back(QStringList{QString::number(i)} +
                               fileLines[i].split(QLatin1Char(',')));
        EXPECT_EQ(tableRows(sheet), expected);
        // The list shows the table sorted by the sheet's sort column, nothing selected.
        Rows shown = expected;
        std::stable_sort(shown.begin(), shown.end(),
                         [&](const QStringList& a, const QStringList& b) {
                             return a[s.sortColumn] < b[s.sortColumn];
                         });
        EXPECT_EQ(zt::ListRows(list), shown);
        EXPECT_EQ(list.ListIndex(), -1);
        EXPECT_FALSE(main().MainToolbar1().EditButton().Enabled());
        EXPECT_FALSE(main().MainToolbar1().DeleteButton().Enabled());
        EXPECT_FALSE(main().MainToolbar1().GoButton().Enabled());
        // The sheets not yet imported are untouched.
        if (sheet + 1 < SheetCount) {
            EXPECT_EQ(tableRows(sheet + 1), seededTable(sheet + 1));
        }
    }
}

TEST_F(CsvTest, ImportReadsAnyLineEndAByteOrderMarkQuotesAndUnevenLines) {
    seedAndLogin();
    struct Case {
        const char* name;
        QByteArray bytes;
        Rows table;
    };
    const Case cases[] = {
        {"crlf", "a,b,c,d\r\ne,f,g,h\r\n", {{"0", "a", "b", "c", "d"}, {"1", "e", "f", "g", "h"}}},
        {"cr and no end",
         "a,b,c,d\re,f,g,h",
         {{"0", "a", "b", "c", "d"}, {"1", "e", "f", "g", "h"}}},
        {"bom",
         "\xEF\xBB\xBF"
         "a,b,c,d\n",
         {{"0", "a", "b", "c", "d"}}},
        {"blank lines skipped, commas kept",
         "\na,b,c,d\n\n,,,\n\n",
         {{"0", "a", "b", "c", "d"}, {"1", "", "", "", ""}}},
        {"too few and too many fields",
         "a,b\n1,2,3,4,5,6\n",
         {{"0", "a", "b", "", ""}, {"1", "1", "2", "3", "4"}}},
        {"spaces, quotes, SQL",
         " sp ,\"a,b\",it's,x'); DROP TABLE web; --\n\"multi\r\nline\",\"say \"\"hi\"\"\",,\n",
         {{"0", " sp ", "a,b", "it's", "x'); DROP TABLE web; --"},
          {"1", "multi\r\nline", "say \"hi\"", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("in.csv"), c.bytes);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(path("in.csv"));
        click("ImportCSVButton");
        EXPECT_EQ(tableRows(0), c.table);
        EXPECT_EQ(int(zt::ListRows(main().Listbox1()).size()), int(c.table.size()));
    }
    EXPECT_EQ(tableRows(1), seededTable(1));
}

TEST_F(CsvTest, ExportThenImportGivesBackEveryValueRenumberedFromZero) {
    firstRunThenEnd();
    const Rows awkward = {
        {"plain", " spaced ", "comma, inside", "\"quoted\""},
        {"multi\nline", "cr\rhere", "crlf\r\nend", "it's'; DELETE FROM other; --"},
        {"", "", "", ""},
    };
    zt::AddEntries(4, awkward);
    startAndLogin();
    main().TabPanel1().SetValue(4);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialog(path("Other-Sheet5.csv"));
    click("ExportCSVButton");
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialog(path("Other-Sheet5.csv"));
    click("ImportCSVButton");

    // The list's order (by its first column: "", "multi\nline", "plain") gives the new keys.
    EXPECT_EQ(tableRows(4), (Rows{QStringList{"0"} + awkward[2], QStringList{"1"} + awkward[1],
                                  QStringList{"2"} + awkward[0]}));
}

// U+FEFF at the start of a value is what a UTF-8 reader takes for a byte order mark and drops
// unless told otherwise. Such a value keeps it on its way out of the store: in the list and on
// screen, in the edit dialog and its Update, in the export (quoted, as a field that starts with
// it always is), and so through an import.
TEST_F(CsvTest, AValueStartingWithU_FEFFKeepsItInTheListTheEditDialogAndTheExport) {
    const QString bom(QChar(0xFEFF));
    const struct {
        const char* what;
        QStringList values;
        QByteArray line; // in the export
    } cases[] = {
        {"alone, in the first cell", {bom, "x", "", ""}, "\"\xEF\xBB\xBF\",x,,"},
        {"before text, twice, inside, and with a comma",
         {bom + "a", bom + bom + "b", "c" + bom, bom + "d,e"},
         "\"\xEF\xBB\xBF"
         "a\",\"\xEF\xBB\xBF\xEF\xBB\xBF"
         "b\",c\xEF\xBB\xBF,\"\xEF\xBB\xBF"
         "d,e\""},
    };
    firstRunThenEnd();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zt::DeleteEntries(4);
        zt::AddEntries(4, {c.values});
        const Rows stored = tableRows(4);
        ASSERT_EQ(stored.size(), 1u);
        ASSERT_EQ(stored[0].mid(1), c.values);
        startAndLogin();
        main().TabPanel1().SetValue(4);
        fw::Listbox& list = main().Listbox5();
        TestSeams::ProcessEvents();
        EXPECT_EQ(zt::ListRows(list), stored);
        const auto* view = static_cast<QTreeView*>(list.widget());
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(view->model()->index(0, k).data().toString(), c.values[k - 1]) << k;

        zt::DoubleClickRow(list, 0);
        ASSERT_TRUE(entry_dialogs::EditEntryDialogIsOpen(4));
        fw::Window& dialog = entry_dialogs::EditEntryDialogOf(4);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(entry_dialogs::Field(dialog, k).Text(), c.values[k - 1]) << k;
        zt::ClickButton(dialog.Get<fw::PushButton>(QStringLiteral("PushButton1"))); // Update
        ASSERT_FALSE(entry_dialogs::EditEntryDialogIsOpen(4));
        EXPECT_EQ(tableRows(4), stored);

        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(path("Other-Sheet5.csv"));
        click("ExportCSVButton");
        EXPECT_EQ(readBytes(path("Other-Sheet5.csv")), c.line + EOL.toUtf8());
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(path("Other-Sheet5.csv"));
        click("ImportCSVButton");
        EXPECT_EQ(tableRows(4), (Rows{QStringList{"0"} + c.values}));
        EXPECT_EQ(zt::ListRows(list), (Rows{QStringList{"0"} + c.values}));
        endProgram();
    }
}

TEST_F(CsvTest, AFileWithoutEntriesOrThatCannotBeReadChangesNothing) {
    seedAndLogin();
    writeBytes(path("empty.csv"), "");
    writeBytes(path("blank.csv"), "\n\r\n\n");
    struct Case {
        QString file;
        QString message; // empty: none
    };
    const Case cases[] = {
        {path("empty.csv"), {}},
        {path("blank.csv"), {}},
        {path("missing.csv"),
         QStringLiteral("Error Reading input file: missing.csv") + EOL + qt_error_string(ENOENT)},
        {path("no-folder/x.csv"),
         QStringLiteral("Error Reading input file: x.csv") + EOL + qt_error_string(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(c.file);
        click("ImportCSVButton");
        const QStringList messages = TestSeams::Messages();
        ASSERT_EQ(messages.size(), c.message.isEmpty() ? 1 : 2);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages[1], c.message);
        }
        EXPECT_EQ(tableRows(0), seededTable(0));
        EXPECT_EQ(main().Listbox1().ListCount(), 3);
        EXPECT_EQ(main().Listbox1().Cell(0, 2), QStringLiteral("Alpha mail"));
    }
}

// A chosen path that leads to no file that can be read says what is there instead, and a pipe
// is never waited on; nothing changes.
TEST_F(CsvTest, AChosenPathThatIsNoFileSaysWhatIsThere) {
    seedAndLogin();
    const zt::UnreadablePaths paths(home().path(), QStringLiteral(".csv"), "a,b,c,d\n");
    for (const zt::UnreadablePath& c : paths.cases()) {
        SCOPED_TRACE(c.what);
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(c.path);
        click("ImportCSVButton");
        const QStringList messages = TestSeams::Messages();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[1], QStringLiteral("Error Reading input file: ") +
                                   QFileInfo(c.path).fileName() + EOL + c.reason);
        EXPECT_EQ(tableRows(0), seededTable(0));
        EXPECT_EQ(main().Listbox1().ListCount(), 3);
    }
}

TEST_F(CsvTest, AFileThatIsNotCsvTextIsRefusedWithOneAlertNamingTheLine) {
    seedAndLogin();
    struct Case {
        QByteArray bytes;
        const char* line; // how the alert's second line starts
    };
    const Case cases[] = {
        {"\"a.example,A,u,p\nb,B,u,p\nc,C,u,p\n", "Line 1 opens a quote that is never closed."},
        {"a,b,c,d\ne,f,\xFF\xFEg,h\n", "Line 2 holds bytes that are not UTF-8 text."},
        {QByteArray("a,b,c,d\r\n\"x\ny\",b,c,d\r\ne,f\0,g,h\n", 29), "Line 4 holds a NUL byte."},
        {QByteArray("\xFF\xFE"
                    "a\0,\0b\0,\0c\0,\0d\0\n\0",
                    18),
         "Line 1 starts with a UTF-16 or UTF-32 byte order mark"},
        {QByteArray("\0\0\xFE\xFF\0\0\0a", 8),
         "Line 1 starts with a UTF-16 or UTF-32 byte order mark"},
        // Its edit field would take seconds to show it.
        {"a,b,c,d\ne,\"" + QByteArray(CsvFile::MostValueBytes, 'f') + "\nf\",g,h\n",
         "Line 2 holds a value larger than 1 MiB, the most one value may hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeBytes(path("bad.csv"), c.bytes);
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(path("bad.csv"));
        click("ImportCSVButton");
        const auto log = TestSeams::MessageLog();
        ASSERT_EQ(log.size(), 2); // the question and one alert
        const QStringList alert = log[1].text.split(fw::EndOfLine());
        ASSERT_EQ(alert.size(), 2);
        EXPECT_EQ(
            alert[0],
            QStringLiteral("The CSV file \"bad.csv\" was not imported - nothing was changed."));
        EXPECT_TRUE(alert[1].startsWith(QString::fromUtf8(c.line))) << alert[1].toStdString();
        EXPECT_EQ(log[1].buttons, 0);
        EXPECT_EQ(tableRows(0), seededTable(0));
        EXPECT_EQ(zt::ListRows(main().Listbox1()).size(), seededTable(0).size());
    }
}

// A dialog given a folder that does not exist would show its name as the file name.
TEST_F(CsvTest, BothDialogsOpenOnTheDesktopWhenItExistsElseInTheHomeFolder) {
    seedAndLogin();
    const QString desktop = home().filePath(QStringLiteral("Desktop"));
    ASSERT_EQ(fw::SpecialFolder::Desktop().AbsolutePath(), desktop);
    for (const bool hasDesktop : {false, true}) {
        SCOPED_TRACE(hasDesktop);
        if (hasDesktop) {
            ASSERT_TRUE(home().mkdir(QStringLiteral("Desktop")));
        }
        TestSeams::Reset();
        for (const char* item : {"ImportCSVButton", "ExportCSVButton"}) {
            TestSeams::ScriptAnswer(fw::MsgBoxYes);
            TestSeams::ScriptFileDialogCancel();
            click(item);
        }
        const auto dialogs = TestSeams::FileDialogs();
        ASSERT_EQ(dialogs.size(), 2);
        for (const fw::FileDialogRecord& dialog : dialogs)
            EXPECT_EQ(dialog.startFolder, hasDesktop ? desktop : home().path());
    }
}

TEST_F(CsvTest, ImportAnsweredNoOrCancelledLeavesListAndTableAlone) {
    seedAndLogin();
    writeBytes(path("in.csv"), "a,b,c,d\n");
    zt::ClickRow(main().Listbox1(), 1);
    TestSeams::ScriptAnswer(fw::MsgBoxNo);
    click("ImportCSVButton");
    EXPECT_TRUE(TestSeams::FileDialogs().isEmpty());
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialogCancel();
    choose("CommandsImportCSV");
    EXPECT_EQ(tableRows(0), seededTable(0));
    EXPECT_EQ(main().Listbox1().ListCount(), 3);
    EXPECT_EQ(main().Listbox1().ListIndex(), 1); // not even the selection changed
    EXPECT_TRUE(main().MainToolbar1().EditButton().Enabled());
}

// Lets the program's own connection to the store take at most `pages` pages (none: as many as
// it has now), as a full disk would.
void setMostPages(std::optional<qint64> pages) {
    ASSERT_TRUE(Module1::Db->Connect());
    const QString now = Module1::Db->SQLSelect(QStringLiteral("PRAGMA page_count"))
                            .Field(QStringLiteral("page_count"))
                            .StringValue();
    ASSERT_FALSE(now.isEmpty());
    const QString most = pages ? QString::number(*pages) : now;
    EXPECT_EQ(Module1::Db->SQLSelect(QStringLiteral("PRAGMA max_page_count = ") + most)
                  .Field(QStringLiteral("max_page_count"))
                  .StringValue(),
              most);
    Module1::Db->Close();
}

TEST_F(CsvTest, AFailingStatementRollsTheWholeImportBackWithOneAlert) {
    seedAndLogin();
    const QByteArray entries("a,b,c,d\nboom,b,c,d\ne,f,g,h\n");
    std::optional<zt::FileSizeLimit> diskFull;
    const auto refuse = [this](const char* trigger) {
        return [trigger] { zt::RunRawSql({QString::fromLatin1(trigger)}); };
    };
    const auto allow = [] { zt::RunRawSql({QStringLiteral("DROP TRIGGER refuse")}); };
    const struct {
        const char* what;
        QByteArray file;
        std::function<void()> breakIt, mendIt;
        QString alert;
    } cases[] = {
        {"an insert is refused", entries,
         refuse("CREATE TRIGGER refuse BEFORE INSERT ON web WHEN NEW.web_name = 'boom' "
                "BEGIN SELECT RAISE(ABORT, 'row refused'); END"),
         allow, QStringLiteral("row refused")},
        {"the delete is refused", entries,
         refuse("CREATE TRIGGER refuse BEFORE DELETE ON web BEGIN SELECT RAISE(ABORT, 'row "
                "refused'); END"),
         allow, QStringLiteral("row refused")},
        // Every statement runs; only the commit finds that the store cannot grow.
        {"the commit fails", "a," + QByteArray(30000, 'x') + ",c,d\n",
         [&] { diskFull.emplace(QFileInfo(storePath()).size()); }, [&] { diskFull.reset(); },
         QStringLiteral("disk I/O error")},
        // The store may take no page more: the engine finds it full as it would a full disk.
        {"the store is full", "a," + QByteArray(30000, 'x') + ",c,d\n",
         [] { setMostPages(std::nullopt); }, [] { setMostPages(1073741823); },
         QStringLiteral("database or disk is full")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path("in.csv"), c.file);
        c.breakIt();
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(path("in.csv"));
        click("ImportCSVButton");
        c.mendIt();
        const QStringList messages = TestSeams::Messages();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(
            messages[1],
            QStringLiteral("The CSV file \"in.csv\" was not imported - nothing was changed.") +
                EOL + c.alert);
        EXPECT_EQ(tableRows(0), seededTable(0));
        // The list shows the unchanged table again.
        EXPECT_EQ(main().Listbox1().ListCount(), 3);
        EXPECT_EQ(main().Listbox1().Cell(0, 0), QStringLiteral("2"));
    }
}

// The import widens the store connection's page cache for its one transaction; the connection
// outlives the import, so whether the import succeeds or fails it must not keep that memory.
TEST_F(CsvTest, AnImportLeavesTheStoreConnectionWithItsUsualCache) {
    seedAndLogin();
    const auto cacheSize = [] {
        EXPECT_TRUE(Module1::Db->Connect());
        QString size = Module1::Db->SQLSelect(QStringLiteral("PRAGMA cache_size"))
                           .Field(QStringLiteral("cache_size"))
                           .StringValue();
        Module1::Db->Close();
        return size;
    };
    const QString usual = cacheSize();
    ASSERT_FALSE(usual.isEmpty());
    writeBytes(path("in.csv"), "a,b,c,d\nboom,b,c,d\n");
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        if (refused)
            zt::RunRawSql({QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON web WHEN "
                                          "NEW.web_name = 'boom' BEGIN SELECT RAISE(ABORT, 'no'); "
                                          "END")});
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(path("in.csv"));
        click("ImportCSVButton");
        EXPECT_EQ(TestSeams::Messages().size(), refused ? 2 : 1);
        EXPECT_EQ(cacheSize(), usual);
    }
}

TEST_F(CsvTest, AStoreThatDoesNotOpenIsReportedAndNothingIsWritten) {
    seedAndLogin();
    writeBytes(path("in.csv"), "a,b,c,d\n");
    ASSERT_TRUE(QFile::rename(storePath(), storePath() + ".away"));
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialog(path("in.csv"));
    click("ImportCSVButton");
    const QStringList messages = TestSeams::Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1],
              QStringLiteral("The database couldn't be opened - nothing was changed."));
    EXPECT_FALSE(QFile::exists(storePath()));
    ASSERT_TRUE(QFile::rename(storePath() + ".away", storePath()));
    EXPECT_EQ(tableRows(0), seededTable(0));
}

// --- limits --------------------------------------------------------------------------------------

// A file the import refuses for its size is never read, so it costs no memory: with room for
// little more than the program, it is refused with the limit named, where reading it would have
// run out of memory. One just within the limit is read (and refused for its bytes). A file of
// more lines than the import takes is refused before a row is made of it. Running out
// of memory at any step of an import (reading the file, making its rows, writing them, sorting
// the list) is an import that failed: one alert, the table and the list as they were, and the
// program goes on, as short of memory as it was, to import the next file. With room enough the
// same file is imported. A line costs what the values the sheet keeps of it cost, however many
// fields it has: with room for the file and half as much again, one of many is imported. Each
// case runs in a child process whose memory is limited.
TEST_F(CsvTest, TheLimitsOfAnImportChangeNothingAndTheProgramGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator ends the process where memory runs out";
#endif
    // Large blocks mapped anew each time and handed back when freed, rather than kept in the heap
    // once one was freed: what the test itself frees then leaves no room for the import.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    seedAndLogin();
    constexpr qint64 kMostBytes = qint64(256) << 20;
    const auto sparse = [this](const char* name, qint64 size) {
        QFile file(path(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return file.fileName();
    };
    const QString above = sparse("above.csv", kMostBytes + 1);
    const QString within = sparse("within.csv", kMostBytes);
    // Some 12 MiB: more than the program holds unused.
    constexpr int kLargeEntries = 250'000;
    const QString large = path("large.csv");
    {
        std::string lines;
        for (int i = 0; i < kLargeEntries; ++i) {
            const std::string n = std::to_string(i);
            lines += "site-" + n + ".example,Entry " + n + ",user" + n + ",pw-" + n + "\n";
        }
        writeBytes(large, QByteArray::fromStdString(lines));
    }
    const QString next = path("next.csv");
    writeBytes(next, "next.example,Next,u,p\n");
    // A line more than the import takes, each an entry of empty values: a small file whose
    // entries would cost many times its size.
    const QString longFile = path("long.csv");
    QByteArray commas;
    for (int i = 0; i <= 4'000'000; ++i)
        commas += ",\n";
    writeBytes(longFile, commas);
    // One entry of 32 Mi fields, of which the sheet keeps four: what the others would cost
    // held is many times the file.
    const QString commaLine = path("comma-line.csv");
    writeBytes(commaLine, QByteArray(32 << 20, ','));

    const auto notImported = [](const char* name, const QString& reason) {
        return QStringLiteral("The CSV file \"") + QString::fromLatin1(name) +
               QStringLiteral("\" was not imported - nothing was changed.") + EOL + reason;
    };
    const QString noMemory =
        notImported("large.csv", QStringLiteral("There is not enough memory to import it."));
    // Where memory runs out was found by trying: the file takes 12 MiB, its rows some 23 MiB more,
    // the write a page cache of some 8 MiB besides them, and the sort some 14 MiB: each room
    // below lies halfway between two of those steps.
    constexpr qint64 MiB = 1 << 20;
    const struct {
        const char* what;
        QString file;
        std::optional<qint64> room;
        QString alert;               // empty: the file is imported
        int entries = kLargeEntries; // those of the imported file
    } cases[] = {
        {"above the size limit", above, 8 * MiB,
         notImported("above.csv", QStringLiteral("It is larger than 256 MiB, the most a CSV file "
                                                 "to import may hold."))},
        {"at the size limit", within, std::nullopt,
         notImported("within.csv", QStringLiteral("Line 1 holds a NUL byte."))},
        {"more lines than the limit", longFile, 16 * MiB,
         notImported("long.csv", QStringLiteral("It has more than 4,000,000 lines, the most a "
                                                "CSV file to import may have."))},
        {"no room to read the file", large, 4 * MiB, noMemory},
        {"room to read, not to make the rows", large, 24 * MiB, noMemory},
        // The engine's own text under the import's heading, as for any failed write.
        {"room for the rows, not to write them", large, 39 * MiB,
         notImported("large.csv", QStringLiteral("out of memory"))},
        {"room to write, not to sort the list", large, 50 * MiB, noMemory},
        {"room enough", large, 2048 * MiB, {}},
        {"a line of many fields", commaLine, 48 * MiB, {}, 1},
    };
    const Rows listBefore = zt::ListRows(main().Listbox1());
    const auto import = [this](const QString& file) {
        TestSeams::Reset();
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        TestSeams::ScriptFileDialog(file);
        main().MainToolbar1().Click(QStringLiteral("ImportCSVButton"));
        return TestSeams::Messages();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string found = zt::InChild([&]() -> std::string {
            std::string wrong;
            const auto check = [&wrong](bool ok, const QString& what) {
                if (!ok)
                    wrong += what.toStdString() + "; ";
            };
            zt::LimitRoom(c.room);
            const QStringList messages = import(c.file);
            zt::LimitRoom(std::nullopt);
            check(TestSeams::UncaughtErrors().isEmpty(), "an error went uncaught");
            check(TestSeams::QuitCodes().isEmpty(), "the program was ended");
            if (c.alert.isEmpty()) {
                check(messages.size() == 1, "an alert was shown");
                check(main().Listbox1().ListCount() == c.entries, "the list lacks entries");
                check(int(tableRows(0).size()) == c.entries, "the table lacks entries");
                return wrong;
            }
            check(messages.size() == 2, "not exactly one alert");
            if (messages.size() == 2)
                check(messages[1] == c.alert, QStringLiteral("the alert reads: ") + messages[1]);
            check(tableRows(0) == seededTable(0), "the table changed");
            check(zt::ListRows(main().Listbox1()) == listBefore, "the list changed");
            zt::LimitRoom(c.room);
            const QStringList nextMessages = import(next);
            zt::LimitRoom(std::nullopt);
            check(nextMessages.size() == 1, "the next import showed an alert");
            check(tableRows(0) == Rows{{"0", "next.example", "Next", "u", "p"}},
                  "the next import did not go through");
            return wrong;
        });
        EXPECT_EQ(found, "");
        // The store as the parent process knows it, for the next case.
        zt::DeleteEntries(0);
        zt::AddEntries(0, zt::SampleEntries(0, kSeedCounts[0]));
    }
}

} // namespace
