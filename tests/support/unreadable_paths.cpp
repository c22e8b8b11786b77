/*
 * Creates, inside an existing folder, filesystem objects that cannot be read as ordinary files.
 * Each one is paired with the path a file dialog would hand back and the message the program is
 * expected to show for it. Raw POSIX calls on encoded byte names are used because two names
 * contain a byte that is not valid UTF-8. The destructor removes only those three non-UTF-8
 * entries; everything else stays in the folder.
 */
#include "support/unreadable_paths.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt {
namespace {

void writeFile(const QByteArray& path, const QByteArray& contents) {
    // O_EXCL makes an existing file a failure instead of overwriting it. Mode 0600 leaves it
    // readable by its owner, so only its path can stand in the way.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // ASSERT inside a helper returns only from the helper, so the constructor keeps going after a
    // failed create.
    ASSERT_GE(fd, 0) << path.constData();
    EXPECT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
    ::close(fd);
}

void makeLink(const QByteArray& target, const QByteArray& at) {
    // The target is stored exactly as given, so a relative target such as "loop-b.csv" resolves
    // inside `folder`.
    ASSERT_EQ(::symlink(target.constData(), at.constData()), 0) << at.constData();
}

} // namespace

UnreadablePaths::UnreadablePaths(const QString& folder, const QString& suffix,
                                 const QByteArray& contents) {
    const QByteArray base = QFile::encodeName(folder) + '/';
    const QByteArray end = QFile::encodeName(suffix);
    const QString shown = folder + u'/';
    // A name the file dialog shows, and hands back, with U+FFFD in place of its bad byte.
    const QByteArray badName = QByteArrayLiteral("bad-\xFF-name");

    EXPECT_EQ(::mkfifo((base + "pipe" + end).constData(), 0600), 0);
    makeLink("/dev/zero", base + "zero" + end);
    // loop-a and loop-b point at each other, so resolving either one never reaches a file.
    makeLink("loop-b" + end, base + "loop-a" + end);
    makeLink("loop-a" + end, base + "loop-b" + end);
    makeLink("nowhere" + end, base + "dangling" + end);
    EXPECT_EQ(::mkdir((base + "folder" + end).constData(), 0700), 0);
    // The bad folder uses the bad name without the suffix. The file inside it can be written only
    // after the mkdir below.
    m_badFile = base + badName + end;
    m_badFolder = base + badName;
    m_badInside = m_badFolder + "/inside" + end;
    writeFile(m_badFile, contents);
    EXPECT_EQ(::mkdir(m_badFolder.constData(), 0700), 0);
    writeFile(m_badInside, contents);

    // Every expected path is built as text. The non-UTF-8 pieces pass through QFile::decodeName,
    // which gives the text the dialog shows in place of the bad byte.
    m_cases = {
        {"a pipe", shown + QStringLiteral("pipe") + suffix,
         QStringLiteral("It is a pipe (FIFO), not a file.")},
        {"a symbolic link to a device", shown + QStringLiteral("zero") + suffix,
         QStringLiteral("It is a device, not a file.")},
        {"a loop of symbolic links", shown + QStringLiteral("loop-a") + suffix,
         QStringLiteral("Its symbolic links lead round in a loop and never reach a file.")},
        {"a symbolic link to nothing", shown + QStringLiteral("dangling") + suffix,
         QStringLiteral("It is a symbolic link to something that does not exist.")},
        {"a folder", shown + QStringLiteral("folder") + suffix,
         QStringLiteral("It is a folder, not a file.")},
        {"a name that is not UTF-8", shown + QFile::decodeName(badName + end),
         QStringLiteral("Its name is not valid UTF-8 text, so it cannot be opened by that name. "
                        "Rename it, then choose it again.")},
        {"in a folder whose name is not UTF-8",
         shown + QFile::decodeName(badName) + QStringLiteral("/inside") + suffix,
         QStringLiteral("The name of the folder \"") + QFile::decodeName(badName) +
             QStringLiteral("\" on its way is not valid UTF-8 text, so it cannot be opened by "
                            "that name. Rename the folder, then choose the file again.")},
    };
}

// Removal runs in reverse order of creation: the inner file before its folder, because rmdir fails
// on a folder that is not empty.
UnreadablePaths::~UnreadablePaths() {
    ::unlink(m_badInside.constData());
    ::rmdir(m_badFolder.constData());
    ::unlink(m_badFile.constData());
}

} // namespace zt
