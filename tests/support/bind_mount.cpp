#include "support/bind_mount.h"

#include "support/memory_room.h"

#include <QFile>
#include <sched.h>
#include <sys/mount.h>

namespace zt {
namespace {

// Gives this process a mount namespace of its own, private, so that no mount made in it reaches
// another namespace; false when it may not have one.
bool ownPrivateMounts() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

std::optional<std::string> WithBindMount(const QString& source, const QString& target,
                                         const std::function<std::string()>& work) {
    return WithBindMount([&source] { return QFile::encodeName(source); }, target, work);
}

std::optional<std::string> WithBindMount(const std::function<QByteArray()>& source,
                                         const QString& target,
                                         const std::function<std::string()>& work) {
    // Said by the child when it could not mount; no check of `work` ever says it.
    static const std::string noMount = "\x01no mount";
    const std::string found = InChild([&]() -> std::string {
        if (!ownPrivateMounts() ||
            ::mount(source().constData(), QFile::encodeName(target).constData(), nullptr, MS_BIND,
                    nullptr) != 0)
            return noMount;
        return work();
    });
    if (found == noMount)
        return std::nullopt;
    return found;
}

std::optional<std::string> InOwnMountNamespace(const std::function<std::string()>& mount,
                                               const std::function<std::string()>& work) {
    // Said by the child when it has no namespace of its own; no check of `work` ever says it.
    static const std::string noNamespace = "\x01no namespace";
    const std::string found = InChild([&]() -> std::string {
        if (!ownPrivateMounts())
            return noNamespace;
        const std::string failed = mount();
        if (!failed.empty())
            return "could not mount: " + failed;
        return work();
    });
    if (found == noNamespace)
        return std::nullopt;
    return found;
}

} // namespace zt
