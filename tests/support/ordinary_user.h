#pragma once

#include <QString>
#include <sys/types.h>
#include <unistd.h>

namespace zt {

// The user whose rights a test run as the superuser takes (nobody).
constexpr uid_t kOrdinaryUser = 65534;

// Permissions do not hold for the superuser: a test run as it takes an ordinary user's rights
// (nobody's) while this lives, and lets that user through the test's own folder, `root`. Run as
// any other user, the test keeps its own rights, for which permissions hold already.
class AsAnOrdinaryUser {
public:
    explicit AsAnOrdinaryUser(const QString& root);
    ~AsAnOrdinaryUser();
    AsAnOrdinaryUser(const AsAnOrdinaryUser&) = delete;
    AsAnOrdinaryUser& operator=(const AsAnOrdinaryUser&) = delete;

private:
    const bool m_superuser = ::geteuid() == 0;
};

// Makes `folder` and everything within it the ordinary user's (see AsAnOrdinaryUser), so that it
// may reach and change them as their owner; nothing when the test does not run as the superuser.
void GiveToTheOrdinaryUser(const QString& folder);

} // namespace zt
