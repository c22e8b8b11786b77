#pragma once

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

} // namespace zt
