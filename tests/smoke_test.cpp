// Starts the real executable, as a user would, and checks it comes up, makes its files on the
// first start and ends cleanly.
#include "app/master_password_hash.h"
#include "app/settings.h"
#include "app/startup/startup.h"
#include "app/store.h"
#include "framework/application.h"
#include "framework/filelock.h"
#include "framework/seams.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SmokeTest : public zt::ZelvorinTest {
protected:
    // Starts the real executable on the test's home folder, as a user would.
    void start(QProcess& program) { start(program, home().path()); }
    void start(QProcess& program, const QString& homeVariable) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), homeVariable);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(ZELVORIN_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    // The process that holds the one-instance lock (0: none).
    static qint64 lockHolder() { return fw::FileLock::Holder(InstanceLockPath()); }
    // One line of /proc/<pid>/<file> that starts with `key`, without the key.
    static QByteArray procLine(const QProcess& program, const char* file, const char* key) {
        QFile proc(QStringLiteral("/proc/%1/%2").arg(program.processId()).arg(QLatin1String(file)));
        if (!proc.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& line : proc.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(int(qstrlen(key))).simplified();
        return {};
    }
    // True once the program has set up its handling of SIGTERM: from then on the signal is its
    // request to end, wherever in its start-up it arrives.
    static bool catchesTermination(const QProcess& program) {
        bool ok = false;
        const qulonglong caught = procLine(program, "status", "SigCgt:").toULongLong(&ok, 16);
        return ok && (caught & (1ULL << (SIGTERM - 1))) != 0;
    }
};

TEST_F(SmokeTest, FirstStartMakesStoreAndPrefsThenEndsCleanlyOnTerminationSignal) {
    QProcess program;
    start(program);

    const QString storePath = home().filePath(QStringLiteral("Zelvorin/ZLRDatabase.rsd"));
    const QString prefsPath = home().filePath(QStringLiteral("Zelvorin Backup/prefs.txt"));
    EXPECT_TRUE(processEventsUntil(
        [&] {
            return (QFile::exists(storePath) && QFile::exists(prefsPath)) ||
                   program.state() != QProcess::Running;
        },
        20000));
    // Still running after start-up: it came up and waits for the user.
    EXPECT_FALSE(program.waitForFinished(500));
    ASSERT_EQ(program.state(), QProcess::Running);
    QFile prefs(prefsPath);
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QByteArray firstPrefs = prefs.readAll();
    prefs.close();

    // The login window is what waits for the user: when the program is told to end, closing it
    // writes the preferences again (and empties the clipboard). Nothing else would write them
    // before anyone has logged in.
    ASSERT_TRUE(QFile::remove(prefsPath));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(prefsPath));

    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_EQ(prefs.readAll(), firstPrefs);
    EXPECT_EQ(firstPrefs, "1\n1101\n634\nOther\nInfo 1\nInfo 2\nInfo 3\nInfo 4\n13\n");

    // The store opens with the shipped key and holds the six tables and the hashed password.
    ASSERT_TRUE(Settings::Load(QStringLiteral(ZELVORIN_SOURCE_RESOURCES "/settings.ini")).ok());
    auto db = Store::NewStoreObject();
    ASSERT_TRUE(db->Connect()) << db->ErrorMessage().toStdString();
    fw::RecordSet tables = db->SQLSelect(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    QStringList names;
    for (; !tables.Eof(); tables.MoveNext())
        names << tables.Field(QStringLiteral("name")).StringValue();
    EXPECT_EQ(names, QStringList({"web", "email", "bank", "soft", "other", "pass"}));
    fw::RecordSet pass = db->SQLSelect(QStringLiteral("SELECT Code2, mainpwd FROM pass"));
    EXPECT_EQ(pass.Field(QStringLiteral("Code2")).StringValue(), QStringLiteral("1"));
    EXPECT_TRUE(VerifyMasterPassword(QStringLiteral("9306"),
                                     pass.Field(QStringLiteral("mainpwd")).StringValue()));
    db->Close();
}

// One running Zelvorin per user: a second start (this test process, after the real program's
// start-up) is refused and touches nothing; a run killed outright does not lock the user out.
TEST_F(SmokeTest, ASecondStartIsRefusedWhileTheFirstRunsButNotAfterItWasKilled) {
    QProcess first;
    start(first);
    const QString prefsPath = home().filePath(QStringLiteral("Zelvorin Backup/prefs.txt"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return lockHolder() == first.processId() && QFile::exists(prefsPath); }, 20000));
    ASSERT_TRUE(QFile::remove(prefsPath)); // a second start that went on would write it again

    auto refused = StartUp();
    EXPECT_EQ(fw::TestSeams::Messages(),
              QStringList{QStringLiteral("Zelvorin is already running.")});
    EXPECT_EQ(fw::TestSeams::QuitCodes(), QList<int>{1});
    EXPECT_FALSE(QFile::exists(prefsPath));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    ASSERT_TRUE(first.waitForFinished(15000));
    QProcess next;
    start(next);
    EXPECT_TRUE(processEventsUntil(
        [&] { return lockHolder() == next.processId() || next.state() != QProcess::Running; },
        20000));
    EXPECT_EQ(lockHolder(), next.processId());
    next.terminate();
    ASSERT_TRUE(next.waitForFinished(15000));
    EXPECT_EQ(next.exitCode(), 0);
}

// Two starts at the same moment: one runs, the other says so and ends. It ends on SIGTERM while
// its alert waits for a person, as any run ends on it.
TEST_F(SmokeTest, OfTwoStartsAtOnceOneRunsAndTheOtherEndsOnTerminationSignalDuringItsAlert) {
    QProcess first;
    QProcess second;
    start(first);
    start(second);
    const QString prefsPath = home().filePath(QStringLiteral("Zelvorin Backup/prefs.txt"));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const qint64 holder = lockHolder();
            return ((holder == first.processId() || holder == second.processId()) &&
                    QFile::exists(prefsPath)) ||
                   first.state() != QProcess::Running || second.state() != QProcess::Running;
        },
        20000));
    const bool firstRuns = lockHolder() == first.processId();
    QProcess& running = firstRuns ? first : second;
    QProcess& refused = firstRuns ? second : first;
    ASSERT_EQ(running.state(), QProcess::Running);
    ASSERT_EQ(refused.state(), QProcess::Running); // its alert waits for a person

    ASSERT_TRUE(processEventsUntil([&] { return catchesTermination(refused); }, 20000));
    refused.terminate();
    ASSERT_TRUE(refused.waitForFinished(15000)) << "a start-up alert held off SIGTERM";
    EXPECT_EQ(refused.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_EQ(running.state(), QProcess::Running);
    EXPECT_EQ(lockHolder(), running.processId());

    running.terminate();
    ASSERT_TRUE(running.waitForFinished(15000));
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_EQ(lockHolder(), 0);
}

// Started with core dumps allowed, the running program allows none and is not dumpable. /proc
// shows a process that is not dumpable as owned by root, which tells only about a process that is
// not root itself: a test run as the superuser runs the program as an ordinary user.
TEST_F(SmokeTest, TheRunningProgramWritesNoCoreDumpAndIsNotDumpable) {
    constexpr uid_t kOrdinaryUser = 65534;
    const bool superuser = ::geteuid() == 0;
    const uid_t user = superuser ? kOrdinaryUser : ::geteuid();
    struct rlimit allowed {};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &allowed), 0);
    if (!superuser && allowed.rlim_max == 0)
        GTEST_SKIP() << "core dumps cannot be allowed here";
    if (superuser) {
        // The ordinary user needs its home folder, and a way into the test's folder above it.
        ASSERT_EQ(::chown(qPrintable(home().path()), kOrdinaryUser, kOrdinaryUser), 0);
        ASSERT_EQ(::chmod(qPrintable(home().filePath(QStringLiteral(".."))), 0711), 0);
    }

    QProcess program;
    program.setChildProcessModifier([superuser] {
        // As `ulimit -c unlimited` would, as far as the hard limit lets it.
        struct rlimit limit {};
        ::getrlimit(RLIMIT_CORE, &limit);
        limit.rlim_cur = limit.rlim_max = superuser ? RLIM_INFINITY : limit.rlim_max;
        if (::setrlimit(RLIMIT_CORE, &limit) != 0)
            ::_exit(126);
        if (superuser && (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 ||
                          ::setuid(kOrdinaryUser) != 0))
            ::_exit(127);
    });
    start(program);
    const QString prefsPath = home().filePath(QStringLiteral("Zelvorin Backup/prefs.txt"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return QFile::exists(prefsPath) || program.state() != QProcess::Running; }, 20000));
    ASSERT_EQ(program.state(), QProcess::Running) << program.exitCode();

    EXPECT_EQ(procLine(program, "status", "Uid:").split(' ').value(1).toStdString(),
              std::to_string(user));
    // Soft and hard limit: core dumps could not even be allowed again.
    EXPECT_EQ(procLine(program, "limits", "Max core file size").toStdString(), "0 0 bytes");
    struct stat status {};
    ASSERT_EQ(
        ::stat(qPrintable(QStringLiteral("/proc/%1/status").arg(program.processId())), &status), 0);
    EXPECT_EQ(status.st_uid, 0U) << "the process is dumpable";

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitCode(), 0);
}

// Where the program cannot be sure to run alone on the user's own store, it says so in an alert
// and ends (1) when told to, having made nothing: a user the system does not know, whose HOME
// names no folder by an absolute path, and a home folder where the lock file cannot be made beside
// a store. The superuser runs it as an ordinary user, for whom permissions hold.
TEST_F(SmokeTest, WithoutAUsableHomeFolderOrLockTheProgramMakesNothingAndEnds) {
    constexpr uid_t kUnknownUser = 54321;
    constexpr uid_t kOrdinaryUser = 65534;
    const bool superuser = ::geteuid() == 0;
    ASSERT_TRUE(superuser || ::getpwuid(kUnknownUser) == nullptr);
    const QString startedIn = home().filePath(QStringLiteral("started-here"));
    // The folder a relative HOME names from there: it would become the home folder.
    const QString relativeHome = startedIn + QStringLiteral("/relative-home");
    ASSERT_TRUE(QDir().mkpath(relativeHome));
    const struct {
        const char* what;
        uid_t user;
        QString homeVariable;
        std::function<void()> arrange;
        QString folder; // must stay empty
    } cases[] = {
        {"a user the user database does not know, HOME relative", kUnknownUser,
         QStringLiteral("relative-home"), [] {}, relativeHome},
        {"a home folder that cannot be written to, beside a store", kOrdinaryUser, home().path(),
         [this] {
             ASSERT_TRUE(home().mkdir(QStringLiteral("Zelvorin")));
             ASSERT_TRUE(home().mkdir(QStringLiteral("Zelvorin Backup")));
             ASSERT_EQ(::chmod(qPrintable(home().path()), 0500), 0);
         },
         home().filePath(QStringLiteral("Zelvorin Backup"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.user == kUnknownUser && !superuser)
            continue; // only the superuser can be a user the system does not know
        c.arrange();
        if (superuser) {
            // The user needs its folders, and a way into the test's folder above them.
            for (const QString& folder : {home().path(), startedIn, relativeHome, c.folder})
                ASSERT_EQ(::chown(qPrintable(folder), c.user, c.user), 0);
            ASSERT_EQ(::chmod(qPrintable(home().filePath(QStringLiteral(".."))), 0711), 0);
        }
        QProcess program;
        program.setWorkingDirectory(startedIn);
        const uid_t user = c.user;
        program.setChildProcessModifier([superuser, user] {
            if (superuser &&
                (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
                ::_exit(127);
        });
        start(program, c.homeVariable);
        ASSERT_TRUE(processEventsUntil(
            [&] { return catchesTermination(program) || program.state() != QProcess::Running; },
            20000));
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(15000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_FALSE(QFile::exists(home().filePath(QStringLiteral(".Zelvorin.lock"))));
        ASSERT_EQ(::chmod(qPrintable(home().path()), 0700), 0);
    }
}

} // namespace
