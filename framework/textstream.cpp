/*
 * Implements the line reader and the buffered UTF-8 writer. The reader decodes the whole file at
 * construction and walks a position through it. The writer gathers encoded lines and writes them
 * out in batches, keeping only the first failure. Close() reports that failure after flushing,
 * running the optional Finish step once and closing the file.
 */
#include "framework/textstream.h"

#include "framework/folderitem.h"

#include "framework/textfunctions.h"

#include <utility>

namespace fw {

TextInputStream::TextInputStream(const QByteArray& contents)
    : m_text(QString::fromUtf8(contents)) {}

// Traced on "a\r\nb": the first call returns "a" and steps past both CR and LF, the second returns
// "b" and leaves the position at the end.
QString TextInputStream::ReadLine() {
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return {};
    qsizetype end = m_pos;
    while (end < size && m_text[end] != u'\n' && m_text[end] != u'\r')
        ++end;
    QString line = m_text.mid(m_pos, end - m_pos);
    if (end < size) {
        // One line end: CR LF together, or a lone CR or LF.
        if (m_text[end] == u'\r' && end + 1 < size && m_text[end + 1] == u'\n')
            ++end;
        ++end;
    }
    m_pos = end;
    return line;
}

QString TextInputStream::ReadAll() {
    QString rest = m_text.mid(m_pos);
    m_pos = m_text.size();
    return rest;
}

void TextInputStream::Close() {
    m_text.clear();
    m_pos = 0;
}

TextOutputStream::TextOutputStream(std::unique_ptr<QFileDevice> file, Finish finish)
    : m_file(std::move(file)), m_finish(std::move(finish)) {}

TextOutputStream::~TextOutputStream() {
    static_cast<void>(Close());
}

void TextOutputStream::fail(const QString& reason) {
    if (m_failure.ok())
        m_failure = Result::Failed(reason);
}

Result TextOutputStream::WriteLine(const QString& text) {
    if (!m_file || !m_file->isOpen()) {
        fail(QString());
        return m_failure;
    }
    if (!m_failure.ok())
        return m_failure;
    // Gathered bytes are written out once they reach 64 KiB; the rest waits for Close().
    m_pending += (text + EndOfLine()).toUtf8();
    if (m_pending.size() >= (1 << 16))
        writePending();
    return m_failure;
}

// The buffer is emptied even after a failure, so nothing more reaches the file.
void TextOutputStream::writePending() {
    if (m_failure.ok() && !m_pending.isEmpty())
        m_failure = detail::WriteAll(m_file->handle(), m_pending);
    m_pending.clear();
}

Result TextOutputStream::Close() {
    if (m_file && m_file->isOpen())
        writePending();
    if (m_file && m_file->isOpen()) {
        if (!m_file->flush())
            fail(m_file->errorString());
        // Run once, whatever follows: a second Close() finds the file closed.
        if (const Finish finish = std::exchange(m_finish, {}))
            if (const Result finished = finish(m_failure.ok()); !finished.ok())
                fail(finished.message());
        m_file->close();
        if (m_file->error() != QFileDevice::NoError)
            fail(m_file->errorString());
    }
    return m_failure;
}

} // namespace fw
