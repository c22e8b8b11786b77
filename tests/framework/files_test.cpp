#include "framework/folderitem.h"
#include "framework/path_end.h"
#include "framework/textfunctions.h"
#include "support/fixture.h"
#include "support/unreadable_paths.h"

#include <QFile>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// What an export does: where the path leads is followed once, and that end is written.
fw::ResultOr<fw::TextOutputStream>
saveTextFile(const fw::FolderItem& item,
             fw::FolderItem::Access access = fw::FolderItem::Access::Default) {
    const fw::ResultOr<fw::PathEnd> end = fw::PathEnd::Follow(item);
    if (!end.ok())
        return fw::Result(end);
    return end->SaveTextFile(access);
}

class FilesTest : public zt::ZelvorinTest {
protected:
    fw::FolderItem homeItem() const { return fw::SpecialFolder::UserHome(); }

    static void writeBytes(const fw::FolderItem& item, const QByteArray& bytes) {
        QFile file(item.AbsolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readBytes(const fw::FolderItem& item) {
        QFile file(item.AbsolutePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(FilesTest, MissingFolderYieldsNoChildWhileExistingFolderAlwaysDoes) {
    EXPECT_EQ(homeItem().AbsolutePath(), home().path());
    const auto folder = homeItem().Child(QStringLiteral("Zelvorin"));
    ASSERT_TRUE(folder.has_value());
    EXPECT_FALSE(folder->Exists());
    EXPECT_FALSE(folder->Child(QStringLiteral("ZLRDatabase.rsd")).has_value());

    ASSERT_TRUE(folder->CreateAsFolder().ok());
    const auto store = folder->Child(QStringLiteral("ZLRDatabase.rsd"));
    ASSERT_TRUE(store.has_value());
    EXPECT_FALSE(store->Exists());
    EXPECT_EQ(store->Name(), QStringLiteral("ZLRDatabase.rsd"));
    EXPECT_EQ(store->Parent(), folder);

    // Names that would leave the folder give no item.
    for (const char* bad : {"", ".", "..", "a/b"})
        EXPECT_FALSE(folder->Child(QString::fromUtf8(bad)).has_value()) << bad;
    EXPECT_FALSE(fw::FolderItem(QStringLiteral("/")).Parent().has_value());
}

// Without a $HOME that names a folder by an absolute path, the store would be made in "/" or
// wherever the program was started, and an ordinary start later would not find it; a name that
// is not UTF-8 would come back from a text as another folder's. The user database's "/" is what it
// records for a user with no home folder of their own.
TEST_F(FilesTest, TheHomeFolderIsTheUsersOwnWhateverHomeSaysOrThereIsNone) {
    const QByteArray fixtureHome = qgetenv("HOME");
    const QString recorded = home().filePath(QStringLiteral("recorded"));
    const QByteArray notUtf8 = fixtureHome + "/caf\xe9";
    const QString none = QStringLiteral("No home folder is known for this user: HOME does not name "
                                        "one by an absolute path, and the system's user database "
                                        "records none.");
    const QString badName = QStringLiteral("The home folder's name is not UTF-8 text, so Zelvorin "
                                           "cannot use it:") +
                            fw::EndOfLine();
    const struct {
        const char* what;
        std::optional<QByteArray> value; // nullopt: unset
        std::optional<QByteArray> recorded;
        QString home;    // empty: none
        QString failure; // when none
    } cases[] = {
        {"unset", std::nullopt, recorded.toUtf8(), recorded, {}},
        {"empty", QByteArray(), recorded.toUtf8(), recorded, {}},
        {"relative", QByteArray("relative/home"), recorded.toUtf8(), recorded, {}},
        {"absolute", fixtureHome, recorded.toUtf8(), home().path(), {}},
        {"absolute \"/\"", QByteArray("/"), recorded.toUtf8(), QStringLiteral("/"), {}},
        {"unset, an unknown user", std::nullopt, std::nullopt, {}, none},
        {"empty, recorded \"/\"", QByteArray(), QByteArray("/"), {}, none},
        {"relative, recorded \"//\"", QByteArray("home"), QByteArray("//"), {}, none},
        {"unset, recorded relative", std::nullopt, QByteArray("home"), {}, none},
        {"unset, recorded empty", std::nullopt, QByteArray(), {}, none},
        {"not UTF-8", notUtf8, recorded.toUtf8(), {}, badName + QFile::decodeName(notUtf8)},
        {"unset, recorded not UTF-8",
         std::nullopt,
         notUtf8,
         {},
         badName + QFile::decodeName(notUtf8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.value)
            qputenv("HOME", *c.value);
        else
            qunsetenv("HOME");
        fw::SpecialFolder::SetRecordedHomeFolder(c.recorded);
        const fw::ResultOr<fw::FolderItem> found = fw::SpecialFolder::FindUserHome();
        if (c.home.isEmpty()) {
            ASSERT_FALSE(found.ok());
            EXPECT_EQ(found.message(), c.failure);
            // Nothing is found in it and nothing can be made in it.
            EXPECT_FALSE(homeItem().Child(QStringLiteral("Zelvorin")));
        } else {
            ASSERT_TRUE(found.ok()) << found.message().toStdString();
            EXPECT_EQ(found->AbsolutePath(), c.home);
            EXPECT_EQ(homeItem().AbsolutePath(), c.home);
        }
    }
    fw::SpecialFolder::UseRecordedHomeFolderOfTheSystem();
    qputenv("HOME", fixtureHome);
    // The system's own record of this user, when HOME says nothing.
    const struct passwd* user = ::getpwuid(::getuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/' && QByteArray(user->pw_dir) != "/") {
        qunsetenv("HOME");
        EXPECT_EQ(homeItem().AbsolutePath(), QDir::cleanPath(QFile::decodeName(user->pw_dir)));
        qputenv("HOME", fixtureHome);
    }
}

TEST_F(FilesTest, GetFolderItemRoundTripsAbsolutePathAndRefusesMissingFolders) {
    const auto item = homeItem().Child(QStringLiteral("list.csv"));
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(fw::GetFolderItem(item->AbsolutePath()), item);
    EXPECT_FALSE(fw::GetFolderItem(home().path() + QStringLiteral("/missing/list.csv")));
    EXPECT_FALSE(fw::GetFolderItem(QStringLiteral("relative/list.csv")));
    EXPECT_FALSE(fw::GetFolderItem(QString()));
}

TEST_F(FilesTest, CopyReplacesTheTargetAndReportsFailure) {
    const auto source = *homeItem().Child(QStringLiteral("store.rsd"));
    const auto target = *homeItem().Child(QStringLiteral("backup.rsd"));
    writeBytes(target, "old contents that are longer than the new ones");
    const QByteArray bytes("\0binary\r\n\xff", 10);
    writeBytes(source, bytes);

    EXPECT_TRUE(source.CopyFileTo(target).ok());
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_EQ(target.Length(), bytes.size());

    const auto missing = *homeItem().Child(QStringLiteral("missing.rsd"));
    EXPECT_FALSE(missing.CopyFileTo(target).ok());
    EXPECT_EQ(readBytes(target), bytes);
    const auto nowhere = fw::FolderItem(home().path() + QStringLiteral("/no/such/folder/x"));
    EXPECT_FALSE(source.CopyFileTo(nowhere).ok());

    // A file that holds more than its length said when it was opened (it grew meanwhile) is no
    // whole copy. A /proc file always does: its length reads 0.
    const fw::FolderItem growing(QStringLiteral("/proc/self/status"));
    if (growing.Exists()) {
        const fw::Result copied = growing.CopyFileTo(target);
        EXPECT_FALSE(copied.ok());
        EXPECT_EQ(copied.message().toStdString(), "The file changed while it was copied.");
        EXPECT_EQ(readBytes(target), bytes);
    }

    // Copied against a stamp, only the file as it was then: not grown since, nor another file
    // put in its place, even one of the same length.
    const std::optional<fw::FileStamp> stamp = source.Stamp();
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(source.CopyFileTo(target, stamp).ok());
    const auto other = *homeItem().Child(QStringLiteral("other.rsd"));
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"grown", [&] { writeBytes(source, bytes + QByteArray(4096, 'x')); }},
        {"replaced",
         [&] {
             writeBytes(other, QByteArray("\0binary\r\n\xfe", 10));
             ASSERT_TRUE(other.MoveFileTo(source).ok());
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        const fw::Result copied = source.CopyFileTo(target, stamp);
        EXPECT_EQ(copied.message().toStdString(), "The file changed while it was copied.");
        EXPECT_EQ(readBytes(target), bytes);
    }

    EXPECT_TRUE(target.Delete().ok());
    EXPECT_FALSE(target.Exists());
}

// A saved file is the old one until the stream closes after writing every line, and nothing else
// is seen beside it meanwhile. (The export's tests kill it mid-write and make its write fail.)
// A path leads where the system takes it: a link's text goes on from the folder the link really
// stands in, and ".." climbs from where the folder before it really is. Tidied by names alone,
// "sub/../../x" through a linked "sub" names another file.
TEST_F(FilesTest, APathLeadsWhereTheSystemFollowsIt) {
    // Where each path leads is told from the home's own folder, which its path leads to.
    const QString h = homeFolder();
    ASSERT_TRUE(QDir().mkpath(h + QStringLiteral("/elsewhere/one/two")));
    ASSERT_TRUE(home().mkdir(QStringLiteral("docs")));
    writeBytes(fw::FolderItem(h + QStringLiteral("/docs/file.txt")), "x");
    const auto link = [&](const char* name, const QString& text) {
        ASSERT_TRUE(QFile::link(text, h + QStringLiteral("/docs/") + QString::fromLatin1(name)));
    };
    link("sub", h + QStringLiteral("/elsewhere/one/two"));
    link("climbs", QStringLiteral("sub/../../x"));
    link("chain", QStringLiteral("climbs"));
    link("to-file", h + QStringLiteral("/docs/file.txt"));
    link("to-new", QStringLiteral("../elsewhere/new.txt"));
    link("loop-a", QStringLiteral("loop-b"));
    link("loop-b", QStringLiteral("loop-a"));
    link("to-nowhere", QStringLiteral("nowhere/x"));
    link("through-file", QStringLiteral("file.txt/x"));
    ASSERT_EQ(::symlink("caf\xe9.csv", qPrintable(h + QStringLiteral("/docs/not-utf8"))), 0);
    const struct {
        const char* path; // below the home folder
        QString leadsTo;  // empty: fails
        bool exists;
        bool throughLinks;
        QString reason; // the failure's
    } cases[] = {
        {"docs/climbs", h + QStringLiteral("/elsewhere/x"), false, true, {}},
        {"docs/chain", h + QStringLiteral("/elsewhere/x"), false, true, {}},
        {"docs/to-file", h + QStringLiteral("/docs/file.txt"), true, true, {}},
        {"docs/to-new", h + QStringLiteral("/elsewhere/new.txt"), false, true, {}},
        {"docs/sub/../three", h + QStringLiteral("/elsewhere/one/three"), false, false, {}},
        {"docs/sub/..", h + QStringLiteral("/elsewhere/one"), true, false, {}},
        {"docs/file.txt", h + QStringLiteral("/docs/file.txt"), true, false, {}},
        {"docs/loop-a",
         {},
         false,
         false,
         QStringLiteral("Its symbolic links lead round in a loop and never reach a file.")},
        {"docs/to-nowhere", {}, false, false, qt_error_string(ENOENT)},
        {"docs/through-file", {}, false, false, qt_error_string(ENOTDIR)},
        {"docs/missing/x", {}, false, false, qt_error_string(ENOENT)},
        // A ".." the system cannot climb is not tidied away by name either.
        {"docs/missing/../x", {}, false, false, qt_error_string(ENOENT)},
        {"docs/file.txt/../x", {}, false, false, qt_error_string(ENOTDIR)},
        // A link's text is followed as the bytes it is, or not at all.
        {"docs/not-utf8",
         {},
         false,
         false,
         QStringLiteral("A symbolic link on its way leads to a name that is not valid UTF-8 text")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto end =
            fw::PathEnd::Follow(fw::FolderItem(h + u'/' + QString::fromLatin1(c.path)));
        if (c.leadsTo.isEmpty()) {
            ASSERT_FALSE(end.ok());
            EXPECT_TRUE(end.message().startsWith(c.reason)) << end.message().toStdString();
            continue;
        }
        ASSERT_TRUE(end.ok()) << end.message().toStdString();
        EXPECT_EQ(end->Item().AbsolutePath().toStdString(), c.leadsTo.toStdString());
        EXPECT_EQ(end->Exists(), c.exists);
        EXPECT_EQ(end->ThroughLinks(), c.throughLinks);
        EXPECT_EQ(end->FolderId(), fw::IdOf(*end->Item().Parent()));
    }
    // A link of the process folder names what it leads to only in words: the file this one leads
    // to has been removed, and its text names "…/gone.txt (deleted)", which is no path to it.
    const QString gone = h + QStringLiteral("/docs/gone.txt");
    const int held = ::open(qPrintable(gone), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::unlink(qPrintable(gone)), 0);
    const auto byNumber = fw::PathEnd::Follow(
        fw::FolderItem(QStringLiteral("/proc/self/fd/") + QString::number(held)));
    ::close(held);
    ASSERT_FALSE(byNumber.ok());
    EXPECT_TRUE(byNumber.message().startsWith(
        QStringLiteral("It leads through a link of the system's process folder")))
        << byNumber.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone + QStringLiteral(" (deleted)")));
    const auto byPath = fw::PathEnd::Follow(fw::FolderItem(QStringLiteral("/proc/self/cwd")));
    ASSERT_TRUE(byPath.ok()) << byPath.message().toStdString();
    EXPECT_EQ(byPath->Item().AbsolutePath(), QDir::current().canonicalPath());

    const auto root = fw::PathEnd::Follow(fw::FolderItem(QStringLiteral("/")));
    ASSERT_TRUE(root.ok());
    EXPECT_EQ(root->Item().AbsolutePath(), QStringLiteral("/"));
    EXPECT_TRUE(root->Exists());
}

// What was followed is what is written: a link changed between the two leads the write nowhere
// else, and what was put at the end's own name meanwhile is not replaced.
TEST_F(FilesTest, ASavedFileGoesWhereItsPathLedWhenFollowed) {
    const QString h = home().path();
    ASSERT_TRUE(home().mkdir(QStringLiteral("a")) && home().mkdir(QStringLiteral("b")));
    ASSERT_TRUE(QFile::link(h + QStringLiteral("/a"), h + QStringLiteral("/via")));
    const auto end = fw::PathEnd::Follow(fw::FolderItem(h + QStringLiteral("/via/x.txt")));
    ASSERT_TRUE(end.ok());
    ASSERT_TRUE(QFile::remove(h + QStringLiteral("/via")));
    ASSERT_TRUE(QFile::link(h + QStringLiteral("/b"), h + QStringLiteral("/via")));
    auto out = end->SaveTextFile();
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(out->WriteLine(QStringLiteral("line")).ok());
    EXPECT_TRUE(out->Close().ok());
    EXPECT_EQ(readBytes(fw::FolderItem(h + QStringLiteral("/a/x.txt"))), "line\n");
    EXPECT_FALSE(QFileInfo::exists(h + QStringLiteral("/b/x.txt")));

    // A pipe put at the end's name after it was followed stays a pipe.
    const auto again = fw::PathEnd::Follow(fw::FolderItem(h + QStringLiteral("/b/y.txt")));
    ASSERT_TRUE(again.ok());
    ASSERT_EQ(::mkfifo(qPrintable(h + QStringLiteral("/b/y.txt")), 0600), 0);
    auto late = again->SaveTextFile();
    ASSERT_TRUE(late.ok());
    EXPECT_TRUE(late->WriteLine(QStringLiteral("line")).ok());
    EXPECT_FALSE(late->Close().ok());
    struct stat info {};
    ASSERT_EQ(::lstat(qPrintable(h + QStringLiteral("/b/y.txt")), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(QDir(h + QStringLiteral("/b"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("y.txt")});
}

// A folder on the way that is changed after the path was followed, before the folder it ended in
// is held, is said to be a path that changed, never the system's bare reason for the folder it
// could not hold.
TEST_F(FilesTest, APathChangedBeforeItsFolderIsHeldSaysSo) {
    const QString h = home().path();
    const auto swap = [&h](const char* name, const std::function<bool(const QString&)>& put) {
        const QString at = h + u'/' + QString::fromLatin1(name);
        return
            [at, put] { ASSERT_TRUE(QFile::rename(at, at + QStringLiteral("-was")) && put(at)); };
    };
    const auto linkTo = [](const QString& text) {
        return [text](const QString& at) { return QFile::link(text, at); };
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"its folder, for a link to another", swap("r/d", linkTo(h + QStringLiteral("/e")))},
        {"its folder, for a file",
         swap("r/d", [](const QString& at) { return QFile(at).open(QIODevice::WriteOnly); })},
        {"a folder above it, for a link to one without it",
         swap("r", linkTo(h + QStringLiteral("/e")))},
        {"a folder above it, for a link to itself", swap("r", linkTo(QStringLiteral("r")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(h + QStringLiteral("/r/d")) &&
                    QDir().mkpath(h + QStringLiteral("/e")));
        fw::detail::SetBeforeHoldingForTesting(c.change);
        const auto end = fw::PathEnd::Follow(fw::FolderItem(h + QStringLiteral("/r/d/x.csv")));
        fw::detail::SetBeforeHoldingForTesting(nullptr);
        ASSERT_FALSE(end.ok());
        EXPECT_EQ(end.message().toStdString(), "The path changed while it was followed.");
        for (const char* made : {"r/d", "r/d-was", "r", "r-was", "e"}) {
            const QString at = h + u'/' + QString::fromLatin1(made);
            if (!QFile::remove(at))
                QDir(at).removeRecursively();
        }
    }
}

TEST_F(FilesTest, SaveTextFileReplacesTheFileOnlyWhenClosedAndForTheUserAlone) {
    ASSERT_TRUE(home().mkdir(QStringLiteral("out")));
    const fw::FolderItem folder = *homeItem().Child(QStringLiteral("out"));
    const fw::FolderItem file = *folder.Child(QStringLiteral("list.csv"));
    writeBytes(file, "old\n");
    ASSERT_TRUE(QFile::setPermissions(file.AbsolutePath(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const mode_t oldMask = umask(0);
    auto out = saveTextFile(file, fw::FolderItem::Access::OwnerOnly);
    umask(oldMask);
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(out->WriteLine(QStringLiteral("new")).ok());
    EXPECT_EQ(QDir(folder.AbsolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("list.csv")});
    EXPECT_EQ(readBytes(file), "old\n");
    EXPECT_TRUE(out->Close().ok());
    EXPECT_EQ(readBytes(file), "new\n");
    EXPECT_EQ(QFile::permissions(file.AbsolutePath()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);

    EXPECT_FALSE(saveTextFile(folder).ok()); // a folder is not replaced
    EXPECT_FALSE(saveTextFile(fw::FolderItem(home().path() + QStringLiteral("/no/x.txt"))).ok());
}

TEST_F(FilesTest, ExecutableFileFollowsTheTestBundle) {
    const auto resources =
        fw::ExecutableFile().Parent()->Parent()->Child(QStringLiteral("Resources"));
    ASSERT_TRUE(resources.has_value());
    EXPECT_EQ(resources->AbsolutePath(), resourcesPath());
}

TEST_F(FilesTest, TextFilesRoundTripWithEveryLineEnd) {
    const auto file = *homeItem().Child(QStringLiteral("prefs.txt"));
    {
        auto out = file.CreateTextFile();
        ASSERT_TRUE(out.ok());
        EXPECT_TRUE(out->WriteLine(QStringLiteral("1")).ok());
        EXPECT_TRUE(out->WriteLine(QStringLiteral("Grüße, \"quoted\"")).ok());
        EXPECT_TRUE(out->WriteLine(QString()).ok());
        EXPECT_TRUE(out->Close().ok());
    }
    EXPECT_EQ(readBytes(file), QStringLiteral("1\nGrüße, \"quoted\"\n\n").toUtf8());

    struct Case {
        const char* bytes = nullptr;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {""}},
        {"\n", {""}},
    };
    for (const Case& c : cases) {
        writeBytes(file, c.bytes);
        auto in = file.OpenAsTextFile();
        ASSERT_TRUE(in.ok());
        // Read the way the importer does: a line, then the end test.
        QStringList lines;
        do
            lines << in->ReadLine();
        while (!in->Eof());
        EXPECT_EQ(lines, c.lines) << QByteArray(c.bytes).toPercentEncoding().constData();
        EXPECT_EQ(in->ReadLine(), QString());
    }

    writeBytes(file, "one\r\ntwo\rthree");
    auto in = file.OpenAsTextFile();
    EXPECT_EQ(in->ReadLine(), QStringLiteral("one"));
    EXPECT_EQ(in->ReadAll(), QStringLiteral("two\rthree"));
    EXPECT_TRUE(in->Eof());
}

// A read with a limit gives the whole file up to the limit and nothing beyond it; a FIFO, which
// would block, is no file to read.
TEST_F(FilesTest, AReadWithALimitTakesNoFileLargerThanIt) {
    const auto file = *homeItem().Child(QStringLiteral("data.csv"));
    const QByteArray bytes("0123456789");
    writeBytes(file, bytes);
    const fw::ResultOr<QByteArray> within = file.ReadAllBytesWithin(10);
    ASSERT_TRUE(within.ok());
    EXPECT_EQ(*within, bytes);
    EXPECT_EQ(within.message(), QString());
    const fw::ResultOr<QByteArray> beyond = file.ReadAllBytesWithin(9);
    EXPECT_FALSE(beyond.ok());
    EXPECT_EQ(beyond.message(), qt_error_string(EFBIG));
    const auto fifo = *homeItem().Child(QStringLiteral("fifo.csv"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo.AbsolutePath()).constData(), 0600), 0);
    EXPECT_FALSE(fifo.ReadAllBytesWithin(10).ok());
}

// Every way a chosen file is read says the same of a path that leads to no readable file, and
// says what is there instead; none of them waits on a pipe.
TEST_F(FilesTest, EveryReadSaysWhatIsThereInsteadOfAFile) {
    const zt::UnreadablePaths paths(home().path(), QStringLiteral(".txt"), "one\ntwo\n");
    for (const zt::UnreadablePath& c : paths.cases()) {
        SCOPED_TRACE(c.what);
        const fw::FolderItem item(c.path);
        const fw::FolderItem copy = *homeItem().Child(QStringLiteral("copy.txt"));
        const struct {
            const char* how;
            fw::Result result;
        } reads[] = {
            {"IsReadableFile", item.IsReadableFile()},
            {"ReadAllBytes", item.ReadAllBytes()},
            {"ReadAllBytesWithin", item.ReadAllBytesWithin(1 << 20)},
            {"OpenAsTextFile", item.OpenAsTextFile()},
            {"ReadLines", item.ReadLines(9, 100)},
            {"CopyFileTo", item.CopyFileTo(copy)},
        };
        for (const auto& read : reads) {
            EXPECT_FALSE(read.result.ok()) << read.how;
            EXPECT_EQ(read.result.message(), c.reason) << read.how;
        }
        EXPECT_FALSE(copy.Exists());
    }
}

// The first lines of a file, each cut alone to its limit wherever it stands, with the lines
// after a long one read as they are; the line ends are those a text stream reads.
TEST_F(FilesTest, ReadLinesCutsALongLineAloneAndReadsTheLinesAfterIt) {
    const auto file = *homeItem().Child(QStringLiteral("lines.txt"));
    const QByteArray longLine(200000, 'x'); // several reads' worth
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"every line end", "a\r\nb\r\rd", {"a", "b", "", "d"}},
        {"a last line end adds no line", "a\n", {"a"}},
        {"an empty file", "", {}},
        {"a long first line", longLine + "\r\nb\nc\n", {QString(8, u'x'), "b", "c"}},
        {"a long middle line", "a\n" + longLine + "\nc\n", {"a", QString(8, u'x'), "c"}},
        {"a long last line", "a\nb\n" + longLine, {"a", "b", QString(8, u'x')}},
        // A CR LF split between two reads is one line end.
        {"CR LF across reads", QByteArray((1 << 16) - 1, 'y') + "\r\nb", {"yyyyyyyy", "b"}},
        {"no more lines than asked", "a\nb\nc\nd\ne\n", {"a", "b", "c", "d"}},
        {"UTF-8 cut inside a character",
         "x\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\nb",
         {QStringLiteral("x\u00E9\u00E9\u00E9\uFFFD"), "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file, c.bytes);
        const fw::ResultOr<QStringList> lines = file.ReadLines(4, 8);
        ASSERT_TRUE(lines.ok()) << lines.message().toStdString();
        EXPECT_EQ(*lines, c.lines);
    }

    // A line of a gigabyte of zeros that take no disk (a hole) is passed over, not read through.
    {
        QFile sparse(file.AbsolutePath());
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly | QIODevice::Truncate));
        sparse.write("a\n");
        ASSERT_TRUE(sparse.seek(qint64(1) << 30));
        sparse.write("\nb\n");
    }
    const fw::ResultOr<QStringList> lines = file.ReadLines(4, 8);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, (QStringList{"a", QString(8, QChar(0)), "b"}));
}

TEST_F(FilesTest, MissingOrUncreatableTextFilesGiveNoStream) {
    EXPECT_FALSE(homeItem().Child(QStringLiteral("missing.txt"))->OpenAsTextFile().ok());
    EXPECT_FALSE(homeItem().OpenAsTextFile().ok());
    EXPECT_FALSE(fw::FolderItem(home().path() + QStringLiteral("/no/x.txt")).CreateTextFile().ok());
}

// Each failure says the system's own reason for it, whatever failed before: the caller only puts
// its heading above it.
TEST_F(FilesTest, EachFailedOperationCarriesTheSystemsReason) {
    const fw::FolderItem file = *homeItem().Child(QStringLiteral("file.txt"));
    writeBytes(file, "x");
    const fw::FolderItem full = *homeItem().Child(QStringLiteral("full"));
    ASSERT_TRUE(full.CreateAsFolder().ok());
    writeBytes(*full.Child(QStringLiteral("inside.txt")), "y");
    const fw::FolderItem missing = *homeItem().Child(QStringLiteral("missing.txt"));
    const fw::FolderItem nowhere(home().path() + QStringLiteral("/no/x.txt"));

    struct Case {
        const char* what;
        fw::Result result;
        int reason;
    };
    const Case cases[] = {
        {"copy of a missing file", missing.CopyFileTo(file), ENOENT},
        {"copy into a missing folder", file.CopyFileTo(nowhere), ENOENT},
        {"move of a folder", full.MoveFileTo(nowhere), EISDIR},
        {"move into a missing folder", file.MoveFileTo(nowhere), ENOENT},
        {"folder where a file is", file.CreateAsFolder(), EEXIST},
        {"delete of a folder with a file in it", full.Delete(), ENOTEMPTY},
        {"read of a folder", full.ReadAllBytes(), 0},
        {"text file in a missing folder", nowhere.CreateTextFile(), ENOENT},
        // (Named from the home's own folder: a path through a link is told where it leads.)
        {"text file over a folder",
         saveTextFile(fw::FolderItem(homeFolder() + QStringLiteral("/full"))), EISDIR},
        {"a folder is not a readable file", full.IsReadableFile(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.ok()) << c.what;
        EXPECT_EQ(c.result.message(), c.reason ? qt_error_string(c.reason)
                                               : QStringLiteral("It is a folder, not a file."))
            << c.what;
    }
}

// A new text file is written into the file of its own name and no other: what another program
// left under that name (a link, a pipe, a second name of some other file) is refused, and the
// file it leads to stays as it was.
TEST_F(FilesTest, ANewTextFileIsNeverWrittenThroughWhatIsLeftUnderItsName) {
    const fw::FolderItem other = *homeItem().Child(QStringLiteral("other.txt"));
    const QString at = home().path() + QStringLiteral("/new.txt");
    const QString otherPath = other.AbsolutePath();
    int pipeReader = -1;
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to another file", [&] { QFile::link(otherPath, at); },
         "It is a symbolic link, not a file."},
        {"a link to nothing",
         [&] { QFile::link(home().path() + QStringLiteral("/nowhere.txt"), at); },
         "It is a symbolic link, not a file."},
        // Its reader stays open, so that opening it to write never waits.
        {"a pipe another program reads",
         [&] {
             ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);
             pipeReader = ::open(QFile::encodeName(at).constData(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(pipeReader, 0);
         },
         "It is a pipe (FIFO), not a file."},
        {"a second name of another file",
         [&] {
             ASSERT_EQ(::link(QFile::encodeName(otherPath).constData(),
                              QFile::encodeName(at).constData()),
                       0);
         },
         "It is a file that also has other names (hard links)."},
    };
    for (const Case& c : cases) {
        writeBytes(other, "kept");
        c.plant();
        auto out = fw::FolderItem(at).CreateTextFile(fw::FolderItem::Access::OwnerOnly);
        EXPECT_FALSE(out.ok()) << c.what;
        EXPECT_EQ(out.message().toStdString(), c.reason) << c.what;
        EXPECT_EQ(readBytes(other), "kept") << c.what;
        EXPECT_FALSE(QFile::exists(home().path() + QStringLiteral("/nowhere.txt"))) << c.what;
        ASSERT_EQ(::unlink(QFile::encodeName(at).constData()), 0) << c.what;
        if (pipeReader >= 0)
            ::close(std::exchange(pipeReader, -1));
    }

    // A file of its own is replaced as before.
    writeBytes(fw::FolderItem(at), "old text");
    auto out = fw::FolderItem(at).CreateTextFile(fw::FolderItem::Access::OwnerOnly);
    ASSERT_TRUE(out.ok()) << out.message().toStdString();
    ASSERT_TRUE(out->WriteLine(QStringLiteral("new")).ok());
    ASSERT_TRUE(out->Close().ok());
    EXPECT_EQ(readBytes(fw::FolderItem(at)), "new\n");
}

TEST_F(FilesTest, WriteFailureIsDetectable) {
    // /dev/full accepts the open and fails every write.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    auto out = fw::FolderItem(QStringLiteral("/dev/full")).CreateTextFile();
    ASSERT_TRUE(out.ok());
    EXPECT_FALSE(out->WriteLine(QString(100000, u'x')).ok());
    const fw::Result closed = out->Close();
    EXPECT_FALSE(closed.ok());
    EXPECT_EQ(closed.message(), qt_error_string(ENOSPC));
    EXPECT_TRUE(out->Error());
}

} // namespace
