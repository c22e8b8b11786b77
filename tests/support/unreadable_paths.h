#pragma once
// Paths a user may choose that lead to no file that can be read, each with the words the program
// gives for it wherever a chosen file is read (the import, the restore, the framework's reads).

#include <QByteArray>
#include <QString>
#include <vector>

namespace zt {

struct UnreadablePath {
    const char* what;
    QString path;   // as the file dialog hands it over
    QString reason; // the line that says what is wrong with it
};

// Makes, inside the existing `folder`, one of each: a pipe nobody writes to, a symbolic link to a
// device (/dev/zero), a loop of symbolic links, a symbolic link to nothing, a folder, a file
// whose name is not valid UTF-8 and a file inside a folder whose name is not; every name ends in
// `suffix` (".csv"). A file that is there holds `contents`, so only its path stands in the way.
// A setup that fails fails the test. The names that are not UTF-8 go with it (no QDir can remove
// them).
class UnreadablePaths {
public:
    UnreadablePaths(const QString& folder, const QString& suffix, const QByteArray& contents);
    ~UnreadablePaths();
    UnreadablePaths(const UnreadablePaths&) = delete;
    UnreadablePaths& operator=(const UnreadablePaths&) = delete;

    const std::vector<UnreadablePath>& cases() const { return m_cases; }

private:
    QByteArray m_badFile, m_badFolder, m_badInside;
    std::vector<UnreadablePath> m_cases;
};

} // namespace zt
