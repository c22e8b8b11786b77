/*
 * Measures and caps this process's data size, and runs work in a forked child that reports through
 * a pipe. LimitRoom's cap counts from DataBytes at the moment of the call.
 */
#include "memory_room.h"

#include <QFile>
#include <exception>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zt {

qint64 DataBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ')[0].toLongLong() * 1024;
    return -1;
}

void LimitRoom(std::optional<qint64> room) {
    malloc_trim(0);
    // The hard limit is asked as infinite, so only the soft limit caps.
    const rlimit data{room ? rlim_t(DataBytes() + *room) : RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_DATA, &data);
}

std::string InChild(const std::function<std::string()>& work) {
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const rlimit noCore{0, 0};
        // No core dump is written when the child dies of its limits.
        setrlimit(RLIMIT_CORE, &noCore);
        std::string found;
        try {
            found = work();
        } catch (const std::exception& error) {
            found = std::string("the check itself failed: ") + error.what();
        }
        [[maybe_unused]] const auto written = write(channel[1], found.data(), found.size());
        _exit(0);
    }
    close(channel[1]);
    std::string found;
    char buffer[512];
    // Reading to end of file waits for the child's end of the pipe to close, so found is whole
    // before waitpid.
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        found.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    // A failed fork is caught only here; with no writer left, the read above ended at once.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "no child";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended with status " + std::to_string(status) + "; " + found;
    return found;
}

} // namespace zt
