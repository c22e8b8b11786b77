/*
 * The constructor ignores SIGXFSZ, then lowers the limit; the destructor restores the limit first,
 * then the handler.
 */
#include "file_size_limit.h"

#include <gtest/gtest.h>

namespace zt {

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_NE(m_oldHandler, SIG_ERR);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_old), 0);
    rlimit limited = m_old;
    // Only the soft limit changes; the hard limit stays as it was saved.
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
}

FileSizeLimit::~FileSizeLimit() {
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &m_old), 0);
    EXPECT_NE(std::signal(SIGXFSZ, m_oldHandler), SIG_ERR);
}

} // namespace zt
