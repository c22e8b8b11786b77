/*
 * Lowers a superuser's effective uid to kOrdinaryUser for a scope, and hands folders to that user.
 * Both do nothing when the process is not the superuser.
 */
#include "support/ordinary_user.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace zt {

AsAnOrdinaryUser::AsAnOrdinaryUser(const QString& root) {
    if (!m_superuser)
        return;
    // 0711 lets others pass through root without listing it; this is done before seteuid, while
    // chmod is still allowed.
    EXPECT_EQ(::chmod(qPrintable(root), 0711), 0);
    EXPECT_EQ(::seteuid(kOrdinaryUser), 0);
}

AsAnOrdinaryUser::~AsAnOrdinaryUser() {
    if (m_superuser) {
        EXPECT_EQ(::seteuid(0), 0);
    }
}

void GiveToTheOrdinaryUser(const QString& folder) {
    if (::geteuid() != 0)
        return;
    const auto give = [](const QString& path) {
        EXPECT_EQ(::lchown(QFile::encodeName(path).constData(), kOrdinaryUser, kOrdinaryUser), 0)
            << path.toStdString();
    };
    // lchown changes a link itself and not what it leads to, so the target is given separately
    // below.
    give(folder);
    // A folder reached through a link is the folder the link leads to.
    give(QFileInfo(folder).canonicalFilePath());
    QDirIterator within(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    while (within.hasNext())
        give(within.next());
}

} // namespace zt
