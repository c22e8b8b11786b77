// A settle of what the engine left beside the store, cut short at each of its steps as a crash or
// a kill cuts it, or with another program at work on the store at that step; and what an earlier
// start left for a settle.
#include "app/store_hold.h"
#include "maintenance/store_session.h"

#include <QDir>
#include <QFile>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class StoreSettleTest : public zt::StoreSession {};

// Runs each start that is cut short in a process of its own, forked from one process that the
// test forks once, before its steps. A fork leaves every page of the process that forks to fault
// again at its next write; forked at every step, the test itself would pay that for its whole
// heap each time, and under AddressSanitizer, whose quarantine of freed memory is most of that
// heap, that costs more than the start itself. Each start still begins from the test's process
// as it was when the steps began, and is killed or ends as before.
class StartsCutShort {
public:
    // `start(cut, how)` is what each forked start runs; it ends the process itself.
    explicit StartsCutShort(std::function<void(int cut, int how)> start) {
        // Close-on-exec: a start that runs another program hands it neither end.
        if (::pipe2(m_ask.data(), O_CLOEXEC) != 0 || ::pipe2(m_told.data(), O_CLOEXEC) != 0)
            return;
        m_forker = ::fork();
        if (m_forker != 0) {
            ::close(m_ask[0]);
            ::close(m_told[1]);
            return;
        }
        ::close(m_ask[1]);
        ::close(m_told[0]);
        std::array<int, 2> asked{};
        while (::read(m_ask[0], asked.data(), sizeof asked) == sizeof asked) {
            const pid_t child = ::fork();
            if (child == 0) {
                start(asked[0], asked[1]);
                ::_exit(3);
            }
            int status = -1;
            if (child < 0 || ::waitpid(child, &status, 0) != child)
                status = -1;
            if (::write(m_told[1], &status, sizeof status) != sizeof status)
                break;
        }
        ::_exit(0);
    }
    ~StartsCutShort() {
        // Its end of the pipe closed, the forking process ends.
        ::close(m_ask[1]);
        ::close(m_told[0]);
        if (m_forker > 0)
            ::waitpid(m_forker, nullptr, 0);
    }
    StartsCutShort(const StartsCutShort&) = delete;
    StartsCutShort& operator=(const StartsCutShort&) = delete;

    // The status of the start cut at `cut` in the way `how`, as waitpid gives it; -1 when it could
    // not be run.
    int run(int cut, int how) const {
        const std::array<int, 2> asked{cut, how};
        int status = -1;
        if (m_forker <= 0 || ::write(m_ask[1], asked.data(), sizeof asked) != sizeof asked ||
            ::read(m_told[0], &status, sizeof status) != sizeof status)
            return -1;
        return status;
    }

private:
    std::array<int, 2> m_ask{-1, -1};
    std::array<int, 2> m_told{-1, -1};
    pid_t m_forker = -1;
};

// The start cut short, as a crash or a kill cuts it, at each step of its settle: beside the store
// its own half-made change, its own log, or another database's half-made change. The next start
// tries it again without the user doing anything; every entry is then in the store, as after a
// settle that was not cut short, and the user is told once (not at all when the engine had already
// settled the store). And another program that writes into the store at any of those steps keeps
// its entry, or is refused it by the engine: it is never taken and then lost; nor is what it
// settled by only reading the store then taken for a change that does not fit. Through a linked
// ~/Zelvorin (a folder a program synchronises, say) the steps are the same, so its own journal
// is cut short and written into at each step so too.
enum class LeftBeside { OwnJournal, OwnLog, OtherJournal };
struct CutShort {
    LeftBeside kind;
    bool linkedFolder;
};
class SettleCutShortTest : public StoreSettleTest,
                           public ::testing::WithParamInterface<CutShort> {};
INSTANTIATE_TEST_SUITE_P(EachKind, SettleCutShortTest,
                         ::testing::Values(CutShort{LeftBeside::OwnJournal, false},
                                           CutShort{LeftBeside::OwnLog, false},
                                           CutShort{LeftBeside::OtherJournal, false},
                                           CutShort{LeftBeside::OwnJournal, true}));
TEST_P(SettleCutShortTest, AStartCutShortAtAnyStepOfASettleCostsNoEntry) {
    const QString other = home().filePath(QStringLiteral("other.rsd"));
    const QString journal = storePath() + QStringLiteral("-journal");
    const QString anotherEntry = QStringLiteral("web_name = 'another program''s entry'");
    using Kind = LeftBeside;
    const Kind kind = GetParam().kind;
    const bool linkedFolder = GetParam().linkedFolder;
    // Kill: the start is killed at that step. Write: another program writes an entry into the
    // store at that step, and the start goes on; Read: another program only reads it, which
    // settles it as well. (Not beside another database's journal: its own engine would play that
    // journal into the store first, as it does for any program.)
    enum class Cut { Kill, Write, Read };
    const int entries = 2000;
    // The journal another database's half-made change leaves (another store, with the same key
    // but its own salt).
    QByteArray foreign;
    if (kind == Kind::OtherJournal) {
        makeAnotherStore(other, entries);
        foreign = journalOfHalfMadeChange(other);
    }
    // What each row's store is left as, with what lies beside it, made once.
    firstRunThenEnd();
    addWebEntries(storePath(), entries);
    const QString beside = kind == Kind::OwnLog ? storePath() + QStringLiteral("-wal") : journal;
    const QString laid = homeFolder() + QStringLiteral("/laid.rsd");
    const QString laidBeside = homeFolder() + QStringLiteral("/laid-beside");
    if (kind == Kind::OwnJournal) {
        leaveHalfMadeChange(storePath(), storePath());
    } else if (kind == Kind::OwnLog) {
        leaveLoggedChange(storePath(), storePath());
    } else {
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(foreign), foreign.size());
    }
    ASSERT_TRUE(QFile::rename(storePath(), laid));
    ASSERT_TRUE(QFile::rename(beside, laidBeside));
    const QByteArray storeAsItLay = fileBytes(laid);
    // ~/Zelvorin as it is made, or a link to a folder elsewhere.
    const QString zelvorin = home().filePath(QStringLiteral("Zelvorin"));
    const QString synchronised = home().filePath(QStringLiteral("synchronised"));
    // The start, cut at its step `cut` in the way `how`.
    const StartsCutShort starts([&](int cut, int asked) {
        const Cut how = static_cast<Cut>(asked);
        int steps = 0;
        Store::SetSettleStepWatcherForTesting([&](const char* step) {
            if (++steps != cut)
                return;
            if (how == Cut::Kill) {
                // Killed once the engine had settled the store: nothing is left to tell.
                if (std::string(step) == "tell what the engine settled")
                    QFile(home().filePath(QStringLiteral("settled"))).open(QIODevice::WriteOnly);
                ::raise(SIGKILL);
            }
            if (how == Cut::Read) {
                static_cast<void>(anotherProgramRuns(QStringLiteral("SELECT count(*) FROM web;")));
            } else if (anotherProgramAddsAnEntry()) {
                QFile(home().filePath(QStringLiteral("written"))).open(QIODevice::WriteOnly);
            }
        });
        QString told;
        const fw::Result settled = Store::SettleBeforeLogin(&told);
        ::_exit(settled.ok() ? (steps < cut ? 2 : 0) : 1);
    });
    for (const Cut how : {Cut::Kill, Cut::Write, Cut::Read}) {
        if ((kind == Kind::OtherJournal && how != Cut::Kill) || (linkedFolder && how == Cut::Read))
            continue;
        for (int cut = 1;; ++cut) {
            SCOPED_TRACE(std::string(kind == Kind::OwnJournal ? "its own journal"
                                     : kind == Kind::OwnLog   ? "its own log"
                                                              : "another database's journal") +
                         (linkedFolder ? ", ~/Zelvorin a link" : "") +
                         (how == Cut::Kill    ? ", killed at step "
                          : how == Cut::Write ? ", written into at step "
                                              : ", read at step ") +
                         std::to_string(cut));
            if (!QFile::remove(zelvorin))
                QDir(zelvorin).removeRecursively();
            QDir(synchronised).removeRecursively();
            QFile::remove(home().filePath(QStringLiteral("written")));
            QFile::remove(home().filePath(QStringLiteral("settled")));
            ASSERT_EQ(::mkdir(qPrintable(linkedFolder ? synchronised : zelvorin), 0700), 0);
            if (linkedFolder) {
                ASSERT_EQ(::symlink(qPrintable(synchronised), qPrintable(zelvorin)), 0);
            }
            ASSERT_TRUE(QFile::copy(laid, storePath()));
            ASSERT_TRUE(QFile::copy(laidBeside, beside));

            const int status = starts.run(cut, static_cast<int>(how));
            ASSERT_NE(status, -1);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(killed || WIFEXITED(status)) << status;
            const bool ranThrough = !killed && WEXITSTATUS(status) == 2;
            if (!killed) {
                EXPECT_NE(WEXITSTATUS(status), 1);
            }
            const bool written = QFile::exists(home().filePath(QStringLiteral("written")));
            const bool settled = QFile::exists(home().filePath(QStringLiteral("settled")));

            startProgram();
            const QStringList said = TestSeams::Messages();
            if (how == Cut::Kill && !ranThrough && !settled) {
                ASSERT_EQ(said.size(), 1);
                if (kind == Kind::OtherJournal) {
                    EXPECT_TRUE(said.value(0).contains(QStringLiteral("does not fit the database")))
                        << said.value(0).toStdString();
                } else {
                    EXPECT_EQ(said.value(0), kind == Kind::OwnLog ? writtenIn() : undone());
                }
            } else {
                EXPECT_TRUE(said.isEmpty()) << said.join(EOL).toStdString();
            }
            typeAndLogin(QStringLiteral("9306"));
            EXPECT_TRUE(DazadizuDed::isOpen());
            endProgram();
            TestSeams::Reset();
            const int added = how == Cut::Write && written ? 1 : 0;
            EXPECT_EQ(webEntries(storePath()), entries + added);
            EXPECT_EQ(webEntries(storePath(), anotherEntry), added);
            EXPECT_EQ(webEntries(storePath(), changedPasswords()),
                      kind == Kind::OwnLog ? entries : 0);
            if (kind == Kind::OtherJournal) {
                EXPECT_EQ(fileBytes(storePath()), storeAsItLay);
            }
            const QStringList left = filesIn(zelvorin);
            EXPECT_EQ(left.filter(QStringLiteral("ZLRDatabase.rsd")),
                      QStringList{"ZLRDatabase.rsd"});
            EXPECT_EQ(left.size(), kind == Kind::OtherJournal ? 2 : 1)
                << left.join(u' ').toStdString();
            if (ranThrough)
                break;
        }
    }
}

// What an earlier start left in Zelvorin's folder for a settle (a copy, settled and marked ready
// to take the store's place, as an earlier version left it when killed; a mark alone) is never
// put in the store's place, whatever became of the store since: another program wrote into it, the
// user copied an older backup over it by hand, or it has a new half-made change beside it. The
// next start only takes away what it knows was made for a settle.
TEST_F(StoreSettleTest, NothingAnEarlierStartLeftIsEverPutInTheStoresPlace) {
    const QString settling = storePath() + QStringLiteral(".settling");
    const QString older = home().filePath(QStringLiteral("older.rsd"));
    const QString anotherEntry = QStringLiteral("web_name = 'another program''s entry'");
    const int entries = 2000;
    enum class Then {
        AnotherProgramWrites,
        OlderBackupCopiedOver,
        NothingBeside,
        NewHalfMadeChange
    };
    const struct {
        const char* what;
        bool copyLeft;
        Then then;
    } cases[] = {
        {"a settled copy marked ready; then another program writes", true,
         Then::AnotherProgramWrites},
        {"a settled copy marked ready; then an older backup copied over the store", true,
         Then::OlderBackupCopiedOver},
        {"an older copy marked ready, with nothing beside the store", true, Then::NothingBeside},
        {"a mark alone; then a new half-made change", false, Then::NewHalfMadeChange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        QFile::remove(older);
        firstRunThenEnd();
        ASSERT_TRUE(QFile::copy(storePath(), older));
        addWebEntries(storePath(), entries);
        ASSERT_TRUE(QDir().mkdir(settling));
        {
            QFile mark(settling + QStringLiteral("/ready"));
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
            mark.write("journal");
        }
        if (c.copyLeft) {
            // The store, its half-made change settled on a copy.
            leaveHalfMadeChange(storePath(), storePath());
            const QString copy = settling + QStringLiteral("/ZLRDatabase.rsd");
            ASSERT_TRUE(QFile::copy(c.then == Then::NothingBeside ? older : storePath(), copy));
            if (c.then != Then::NothingBeside) {
                ASSERT_TRUE(QFile::copy(storePath() + QStringLiteral("-journal"),
                                        copy + QStringLiteral("-journal")));
                ASSERT_TRUE(storeAt(copy)->Connect());
                EXPECT_EQ(webEntries(copy, changedPasswords()), 0);
            } else {
                ASSERT_TRUE(QFile::remove(storePath() + QStringLiteral("-journal")));
            }
        }
        bool written = false;
        if (c.then == Then::AnotherProgramWrites) {
            written = anotherProgramAddsAnEntry();
            EXPECT_TRUE(written);
        } else if (c.then == Then::OlderBackupCopiedOver) {
            ASSERT_TRUE(QFile::remove(storePath()));
            ASSERT_TRUE(QFile::remove(storePath() + QStringLiteral("-journal")));
            ASSERT_TRUE(QFile::copy(older, storePath()));
        } else if (c.then == Then::NewHalfMadeChange) {
            leaveHalfMadeChange(storePath(), storePath());
        }
        const QByteArray storeAsItLay = fileBytes(storePath());

        startProgram();
        EXPECT_EQ(TestSeams::Messages(),
                  c.then == Then::NewHalfMadeChange ? QStringList{undone()} : QStringList());
        typeAndLogin(QStringLiteral("9306"));
        EXPECT_TRUE(DazadizuDed::isOpen());
        endProgram();
        TestSeams::Reset();
        if (c.then == Then::NewHalfMadeChange) {
            EXPECT_EQ(webEntries(storePath()), entries);
            EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
        } else {
            EXPECT_EQ(fileBytes(storePath()), storeAsItLay);
        }
        EXPECT_EQ(webEntries(storePath(), anotherEntry), written ? 1 : 0);
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  QStringList{"ZLRDatabase.rsd"});
    }
}

} // namespace
