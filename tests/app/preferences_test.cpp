// prefs.txt: created with its defaults, read line by line whatever it holds, written back whole.
#include "app/globals.h"
#include "app/preferences.h"
#include "support/fixture.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Preferences live in prefs.txt inside a "Zelvorin Backup" folder under the test's home directory.
class PreferencesTest : public zt::ZelvorinTest {
protected:
    QString backupPath() const { return home().filePath(QStringLiteral("Zelvorin Backup")); }
    QString prefsPath() const { return backupPath() + QStringLiteral("/prefs.txt"); }

    // Makes the folder first so a test can place any file there before LoadPrefs runs. Truncating
    // drops whatever the previous case left.
    void writePrefs(const QByteArray& bytes) {
        QDir().mkpath(backupPath());
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A missing file reads as empty bytes, so it compares equal to an empty file.
    QByteArray readPrefs() const {
        QFile file(prefsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The nine globals in the order of the file's lines, with numbers turned into text so they can
    // be compared line by line.
    static QStringList globals() {
        using namespace Module1;
        return {QString::number(PrefsTipsTicked),
                QString::number(PrefsMainWindowWidth),
                QString::number(PrefsMainWindowHeight),
                PrefsSheet5Name,
                PrefsSheet5Field1,
                PrefsSheet5Field2,
                PrefsSheet5Field3,
                PrefsSheet5Field4,
                PrefsListboxSize};
    }
};

// Nine lines, each ending in '\n', in the same order as globals().
const QByteArray DefaultFile = "1\n1101\n634\nOther\nInfo 1\nInfo 2\nInfo 3\nInfo 4\n13\n";

TEST_F(PreferencesTest, FirstStartMakesFolderAndDefaultFileThenReadsIt) {
    LoadPrefs();
    EXPECT_EQ(readPrefs(), DefaultFile);
    // Splitting leaves an empty tenth item after the final '\n', which mid(0, 9) drops.
    EXPECT_EQ(globals(), QString::fromUtf8(DefaultFile).split(QLatin1Char('\n')).mid(0, 9));
    // Saving leaves nothing behind under the temporary ".new" name.
    EXPECT_FALSE(QFile::exists(prefsPath() + QStringLiteral(".new")));
}

// With the folder already there, only prefs.txt is added and the other files in the folder are
// kept.
TEST_F(PreferencesTest, FolderPresentFileMissingMakesOnlyTheFile) {
    ASSERT_TRUE(QDir().mkpath(backupPath()));
    QFile other(backupPath() + QStringLiteral("/ZLRBackup-2026-1-2-1030-00.rsd"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    LoadPrefs();
    EXPECT_EQ(readPrefs(), DefaultFile);
    EXPECT_TRUE(other.exists());
}

// What a file holds becomes the preferences; the next SavePrefs writes nine clean lines.
TEST_F(PreferencesTest, FilesOfEveryShapeLoadAndSaveBackWhole) {
    struct Case {
        const char* what;
        QByteArray file;
        QStringList loaded; // the nine globals after loading
        QByteArray saved;   // prefs.txt after SavePrefs() with the globals as they stand
    };
    const Case cases[] = {
        {"empty line 4",
         "0\n1200\n700\n\nA\nB\nC\nD\n15\n",
         {"0", "1200", "700", "", "A", "B", "C", "D", "15"},
         "0\n1200\n700\nOther\nA\nB\nC\nD\n15\n"},
        {"three lines",
         "1\n1300\n800\n",
         {"1", "1300", "800", "", "", "", "", "", ""},
         "1\n1300\n800\nOther\nInfo 1\nInfo 2\nInfo 3\nInfo 4\n\n"},
        {"non-numbers and numbers out of range",
         "yes\n12abc\n99999999999\nN\nA\nB\nC\nD\nbig\n",
         {"0", "12", QString::number(INT_MAX), "N", "A", "B", "C", "D", "big"},
         "0\n12\n2147483647\nN\nA\nB\nC\nD\nbig\n"},
        {"fractions, signs and NaN",
         "nan\n-5\n3.9\nN\nA\nB\nC\nD\n13\n",
         {"0", "-5", "3", "N", "A", "B", "C", "D", "13"},
         "0\n-5\n3\nN\nA\nB\nC\nD\n13\n"},
        {"CRLF line ends, extra lines ignored",
         "1\r\n1101\r\n634\r\nWork\r\nA\r\nB\r\nC\r\nD\r\n14\r\nextra\r\n",
         {"1", "1101", "634", "Work", "A", "B", "C", "D", "14"},
         "1\n1101\n634\nWork\nA\nB\nC\nD\n14\n"},
        {"CR line ends, no final line end",
         "1\r1101\r634\rWork\rA\rB\rC\rD\r14",
         {"1", "1101", "634", "Work", "A", "B", "C", "D", "14"},
         "1\n1101\n634\nWork\nA\nB\nC\nD\n14\n"},
        {"empty file",
         "",
         {"0", "0", "0", "", "", "", "", "", ""},
         "0\n0\n0\nOther\nInfo 1\nInfo 2\nInfo 3\nInfo 4\n\n"},
    };
    // Each case loads over the previous one's globals; the "three lines" case shows that every
    // line missing from the file is loaded as empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePrefs(c.file);
        LoadPrefs();
        EXPECT_EQ(globals(), c.loaded);
        // Without arguments, SavePrefs writes the size and text-size values already held in the
        // globals.
        EXPECT_TRUE(SavePrefs());
        EXPECT_EQ(readPrefs(), c.saved);
    }
}

// A line longer than the customisation dialog's fields hold is cut to that length, never inside
// a character of two UTF-16 units, and saved so; it is cut alone, wherever it stands, and the
// lines after it read as they are.
TEST_F(PreferencesTest, OverlongLinesAreCutAloneAndTheLinesAfterThemReadAsTheyAre) {
    const int most = PrefsTextLimit;
    const QString x(most, u'x');
    // Each of the most characters takes three bytes, so the limit counts characters, not bytes.
    const QString euros = QStringLiteral("\u20AC").repeated(most); // three bytes each in UTF-8
    const QString key = QStringLiteral("\U0001F511");              // two UTF-16 units
    // Puts the given line end after every line, the last one included.
    const auto file = [](const QStringList& lines, const char* end) {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + end;
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray file;
        QStringList loaded; // the nine globals after loading, also what SavePrefs writes back
    };
    // A number line made of spaces and "5" is cut to spaces alone and reads 0. A 1 MB first line
    // "1xxx..." is cut, still reads 1, and leaves the lines after it in their places.
    const Case cases[] = {
        {"nine lines as long as may be, of three-byte characters, CRLF",
         file(QStringList(9, euros), "\r\n"),
         {"0", "0", "0", euros, euros, euros, euros, euros, euros}},
        {"a caption one character too long",
         file({"1", "1101", "634", x + "y", "A", "B", "C", "D", "14"}, "\n"),
         {"1", "1101", "634", x, "A", "B", "C", "D", "14"}},
        {"a character of two units across the limit",
         file({"1", "1101", "634", x.left(most - 1) + key, "A", "B", "C", "D", "14"}, "\n"),
         {"1", "1101", "634", x.left(most - 1), "A", "B", "C", "D", "14"}},
        {"headings and the text size too long",
         file({"1", "1101", "634", "N", x + "1", x + "2", x + "3", x + "4", x + "5"}, "\n"),
         {"1", "1101", "634", "N", x, x, x, x, x}},
        {"a number line too long",
         file({"1", QString(most, u' ') + "5", "634", "N", "A", "B", "C", "D", "14"}, "\n"),
         {"1", "0", "634", "N", "A", "B", "C", "D", "14"}},
        {"a first line of 1 MB",
         file({"1" + QString(1'000'000, u'x'), "1101", "634", "N", "A", "B", "C", "D", "14"},
              "\r\n"),
         {"1", "1101", "634", "N", "A", "B", "C", "D", "14"}},
        {"a caption of 10 MB",
         file({"1", "1101", "634", QString(10'000'000, u'x'), "A", "B", "C", "D", "14"}, "\n"),
         {"1", "1101", "634", x, "A", "B", "C", "D", "14"}},
        {"a last line of 1 MB",
         file({"1", "1101", "634", "N", "A", "B", "C", "D", QString(1'000'000, u'x')}, "\r"),
         {"1", "1101", "634", "N", "A", "B", "C", "D", x}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePrefs(c.file);
        LoadPrefs();
        EXPECT_EQ(globals(), c.loaded);
        ASSERT_TRUE(SavePrefs());
        // Only the caption and the four headings (indices 3 to 7) are saved with defaults when
        // empty; the number lines and the text size are written back as loaded.
        QStringList saved = c.loaded;
        for (int line = 3; line < 8; ++line)
            if (saved[line].isEmpty())
                saved[line] = QString::fromUtf8(DefaultFile.split('\n')[line]);
        EXPECT_EQ(readPrefs(), file(saved, "\n"));
    }

    // SavePrefs writes no line longer than LoadPrefs keeps.
    Module1::PrefsSheet5Name = x + QStringLiteral("\r\nmore");
    ASSERT_TRUE(SavePrefs());
    // The inner CRLF did not start a new line, and the line was cut to the limit on saving, so
    // "more" is gone.
    EXPECT_EQ(readPrefs().split('\n')[3], x.toUtf8());
}

// A prefs.txt of a gigabyte is not read whole: loading it takes no more memory than nine lines
// can hold. A child process loads it with its address space limited to what it has now and
// 256 MB more.
TEST_F(PreferencesTest, AGigabyteFileLoadsWithinAFewMegabytes) {
    {
        // Only four full lines; the zeros the resize adds carry no line end.
        writePrefs("1\n1101\n634\nWork\n");
        QFile file(prefsPath());
        ASSERT_TRUE(file.resize(qint64(1) << 30)); // a sparse file: the rest is zeros
    }
    // Reads VmSize, given in kB, and turns it into bytes. It returns 0 when the value is
    // unavailable, which the assertion below rejects.
    const auto addressSpace = []() -> rlim_t {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return rlim_t(line.mid(7).trimmed().split(' ')[0].toULongLong()) * 1024;
        return 0;
    };
    const rlim_t now = addressSpace();
    ASSERT_GT(now, rlim_t(0));
    // The address-space limit must apply only to a child process. The child reports through its
    // exit code, since gtest assertions made there would not reach the parent.
    const pid_t child = fork();
    if (child == 0) {
        // Turns off core dumps, so a child that fails under the limit writes no core file of its
        // large address space.
        const rlimit noCore{0, 0};
        // Soft and hard limits are both the current size plus 256 MiB, so reading the 1 GiB file
        // whole could not be allocated.
        const rlimit limited{now + (rlim_t(256) << 20), now + (rlim_t(256) << 20)};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_AS, &limited);
        LoadPrefs();
        // The zeros after the fourth line make one long fifth line.
        const bool read = Module1::PrefsMainWindowWidth == 1101 &&
                          Module1::PrefsSheet5Name == QStringLiteral("Work") &&
                          Module1::PrefsSheet5Field1 == QString(PrefsTextLimit, QChar(0));
        // _exit ends the forked copy without running its atexit handlers or static destructors,
        // gtest's among them.
        _exit(read ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                : "exit code " + std::to_string(WEXITSTATUS(status)));
}

// With arguments, SavePrefs stores the given width, height and text size. Empty sheet 5 texts are
// replaced by their defaults in both the file and the globals, and non-empty ones are kept.
TEST_F(PreferencesTest, SavePrefsDefaultsEmptySheet5TextsInFileAndGlobals) {
    LoadPrefs();
    Module1::PrefsTipsTicked = 0;
    Module1::PrefsSheet5Name.clear();
    Module1::PrefsSheet5Field1 = QStringLiteral("Site");
    Module1::PrefsSheet5Field2.clear();
    Module1::PrefsSheet5Field3 = QStringLiteral("PIN");
    Module1::PrefsSheet5Field4.clear();
    // The main window hands over its size and slider; the login window hands over nothing.
    ASSERT_TRUE(SavePrefs(1280, 720, 17));
    EXPECT_EQ(readPrefs(), "0\n1280\n720\nOther\nSite\nInfo 2\nPIN\nInfo 4\n17\n");
    EXPECT_EQ(Module1::PrefsSheet5Name, QStringLiteral("Other"));
    EXPECT_EQ(Module1::PrefsSheet5Field2, QStringLiteral("Info 2"));
    EXPECT_EQ(Module1::PrefsSheet5Field4, QStringLiteral("Info 4"));
    EXPECT_EQ(Module1::PrefsListboxSize, QStringLiteral("17"));

    // A save without arguments now writes the same file, because the globals were updated by the
    // previous save.
    ASSERT_TRUE(SavePrefs());
    EXPECT_EQ(readPrefs(), "0\n1280\n720\nOther\nSite\nInfo 2\nPIN\nInfo 4\n17\n");
}

TEST_F(PreferencesTest, LineEndsInsideSheet5TextsCannotShiftTheLines) {
    LoadPrefs();
    Module1::PrefsSheet5Name = QStringLiteral("Two\nlines");
    Module1::PrefsSheet5Field1 = QStringLiteral("a\r\nb");
    Module1::PrefsSheet5Field2 = QStringLiteral("c\rd");
    ASSERT_TRUE(SavePrefs());
    EXPECT_EQ(readPrefs(), "1\n1101\n634\nTwo lines\na b\nc d\nInfo 3\nInfo 4\n13\n");
    LoadPrefs();
    EXPECT_EQ(Module1::PrefsListboxSize, QStringLiteral("13"));
    EXPECT_EQ(Module1::PrefsSheet5Field1, QStringLiteral("a b"));
}

// SavePrefs makes the backup folder again when it is missing, rather than failing.
TEST_F(PreferencesTest, SavePrefsMakesTheFolderAgainWhenItHasGone) {
    LoadPrefs();
    ASSERT_TRUE(QDir(backupPath()).removeRecursively());
    Module1::PrefsSheet5Name = QStringLiteral("Notes");
    ASSERT_TRUE(SavePrefs(1101, 634, 13));
    EXPECT_EQ(readPrefs(), "1\n1101\n634\nNotes\nInfo 1\nInfo 2\nInfo 3\nInfo 4\n13\n");
    EXPECT_FALSE(QFile::exists(prefsPath() + QStringLiteral(".new")));
}

// Whatever an interrupted write could leave under the temporary name is replaced: nothing is
// written through a link there, and a pipe there does not hold the program.
TEST_F(PreferencesTest, WhatIsLeftUnderTheTemporaryNameIsReplacedNeverWrittenThrough) {
    LoadPrefs();
    const QString temporary = prefsPath() + QStringLiteral(".new");
    const QString other = home().filePath(QStringLiteral("other.txt"));
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"a file",
         [&] {
             QFile file(temporary);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("half a file");
         }},
        {"a link to another file",
         [&] {
             QFile file(other);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("kept as it was");
             file.close();
             ASSERT_TRUE(QFile::link(other, temporary));
         }},
        {"a link to no file", [&] { ASSERT_TRUE(QFile::link(other, temporary)); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(temporary).constData(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // other.txt is removed first, so the "link to no file" case really points to no file.
        QFile::remove(other);
        c.leave();
        // Whether other.txt existed is noted so the test can check that saving neither creates nor
        // changes it.
        const bool otherExisted = QFile::exists(other);
        Module1::PrefsSheet5Name = QString::fromLatin1(c.what);
        ASSERT_TRUE(SavePrefs(1101, 634, 13));
        EXPECT_EQ(readPrefs(),
                  "1\n1101\n634\n" + QByteArray(c.what) + "\nInfo 1\nInfo 2\nInfo 3\nInfo 4\n13\n");
        // prefs.txt must be a plain file afterwards; a link left under the temporary name must not
        // end up as prefs.txt.
        EXPECT_FALSE(QFileInfo(prefsPath()).isSymLink());
        // exists() follows links, so a link left behind with no target is checked for separately.
        EXPECT_FALSE(QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink());
        EXPECT_EQ(QFile::exists(other), otherExisted);
        if (otherExisted) {
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "kept as it was");
        }
    }
}

// A folder under the temporary name blocks the write. SavePrefs returns false and prefs.txt keeps
// its previous contents, though the globals have changed.
TEST_F(PreferencesTest, AFailedWriteLeavesThePreviousFileWhole) {
    LoadPrefs();
    // "prefs.txt.new" taken by a folder: the temporary file cannot be made.
    ASSERT_TRUE(QDir().mkpath(prefsPath() + QStringLiteral(".new")));
    Module1::PrefsSheet5Name = QStringLiteral("Lost");
    EXPECT_FALSE(SavePrefs());
    EXPECT_EQ(readPrefs(), DefaultFile);
}

} // namespace
