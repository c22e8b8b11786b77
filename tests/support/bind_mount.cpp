#include "support/bind_mount.h"

#include "support/memory_room.h"

#include <QFile>
#include <sched.h>
#include <sys/mount.h>

namespace zt {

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
        // Private first, so that the bind mount reaches no other namespace.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(source().constData(), QFile::encodeName(target).constData(), nullptr, MS_BIND,
                    nullptr) != 0)
            return noMount;
        return work();
    });
    if (found == noMount)
        return std::nullopt;
    return found;
}

} // namespace zt
