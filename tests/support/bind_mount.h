#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace zt {

// Runs `work` in a forked child (see InChild) that has a mount namespace of its own, in which
// `source` is bind-mounted over `target`: only that child sees the mount, and the test's file
// system stays as it was. Nothing when no such namespace or mount may be made here (only the
// superuser may); otherwise what `work` found wrong ("" when nothing).
std::optional<std::string> WithBindMount(const QString& source, const QString& target,
                                         const std::function<std::string()>& work);

// The same, mounting what `source` names when called in the child's own namespace: a path in
// bytes (which no text may spell), or "/proc/self/fd/N" of a folder it opened there (which no
// path may reach). A folder opened before is of the test's namespace, and cannot be mounted in
// the child's.
std::optional<std::string> WithBindMount(const std::function<QByteArray()>& source,
                                         const QString& target,
                                         const std::function<std::string()>& work);

// Runs `work` in a forked child (see InChild) that has a mount namespace of its own, private to
// it, after `mount` made its mounts there: only that child sees them, and the test's file system
// stays as it was. `mount` gives what it could not make ("" when nothing), which is then what the
// child found wrong. Nothing when no such namespace may be made here (only the superuser may);
// otherwise what `work` found wrong ("" when nothing).
std::optional<std::string> InOwnMountNamespace(const std::function<std::string()>& mount,
                                               const std::function<std::string()>& work);

} // namespace zt
