// Every file that holds the user's data is readable by the user alone, whatever the umask and
// whatever the mode of a file it replaces: the store's key ships with the program, so a copy
// anyone can read is a copy anyone can open.
#include "framework/date.h"
#include "framework/msgbox.h"
#include "maintenance/maintenance_session.h"

#include <QFile>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class FileModesTest : public zt::MaintenanceSession {
protected:
    void SetUp() override {
        MaintenanceSession::SetUp();
        m_oldUmask = ::umask(022); // the usual one: new files readable by everyone
    }
    void TearDown() override {
        ::umask(m_oldUmask);
        MaintenanceSession::TearDown();
    }
    static mode_t mode(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // A file everyone may read, as an older version or another program left it.
    static void leaveOpen(const QString& path, const QByteArray& bytes = {}) {
        if (!bytes.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }

    mode_t m_oldUmask = 0;
};

TEST_F(FileModesTest, EveryFileWithTheUsersDataIsTheirsAloneAlsoWhenItReplacesAnOpenOne) {
    // "Zelvorin Backup" already there and open to everyone: its files must close themselves.
    const QString backupFolder = home().filePath(QStringLiteral("Zelvorin Backup"));
    ASSERT_TRUE(home().mkdir(QStringLiteral("Zelvorin Backup")));
    leaveOpen(backupFolder);
    ASSERT_EQ(::chmod(QFile::encodeName(backupFolder).constData(), 0755), 0);

    std::vector<std::pair<std::string, mode_t>> seen;
    const auto note = [&](const char* what, const QString& path) {
        seen.emplace_back(what, mode(path));
    };

    startAndLogin();
    note("the store a first run makes", storePath());
    note("prefs.txt a first run makes", prefsPath());

    const QString backup = backupFolder + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd");
    leaveOpen(backup, "an older backup of the same second");
    fw::SetNowForTesting(fw::Date(2013, 5, 7, 9, 5, 3));
    click("BackupDatabaseButton");
    note("a backup replacing an open one", backup);

    const QString exported = home().filePath(QStringLiteral("web.csv"));
    leaveOpen(exported, "an older export\n");
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    TestSeams::ScriptFileDialog(exported);
    click("ExportCSVButton");
    note("a CSV export replacing an open file", exported);

    // A restore from a backup copy anyone could read, then the program ends and writes its
    // preferences over an open prefs.txt.
    const QString chosen = home().filePath(QStringLiteral("copy.rsd"));
    ASSERT_TRUE(QFile::copy(backup, chosen));
    leaveOpen(chosen);
    leaveOpen(prefsPath());
    TestSeams::Reset();
    TestSeams::ScriptFileDialog(chosen);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    click("RestoreDatabaseButton");
    ASSERT_EQ(TestSeams::QuitCodes(), QList<int>{0})
        << TestSeams::Messages().join(u'|').toStdString();
    note("the store after a restore", storePath());
    note("prefs.txt rewritten over an open one", prefsPath());

    for (const auto& [what, fileMode] : seen) {
        SCOPED_TRACE(what);
        EXPECT_EQ(fileMode, mode_t(0600));
    }
}

} // namespace
