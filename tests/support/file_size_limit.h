#pragma once

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

namespace zt {

// While it lives, no file of this process can grow past `bytes`: a write that would is cut short
// and then fails with EFBIG, as on a full disk, instead of the process being killed by SIGXFSZ.
// Files already larger stay readable and rewritable below the limit. Both are restored after.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace zt
