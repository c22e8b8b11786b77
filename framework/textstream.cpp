#include "framework/textstream.h"

#include "framework/folderitem.h"

#include "framework/textfunctions.h"

#include <QSaveFile>

namespace fw {

TextInputStream::TextInputStream(const QByteArray& contents)
    : m_text(QString::fromUtf8(contents)) {}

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

TextOutputStream::TextOutputStream(std::unique_ptr<QFileDevice> file) : m_file(std::move(file)) {}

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
    m_pending += (text + EndOfLine()).toUtf8();
    if (m_pending.size() >= (1 << 16))
        writePending();
    return m_failure;
}

void TextOutputStream::writePending() {
    if (m_failure.ok() && !m_pending.isEmpty())
        m_failure = detail::WriteAll(m_file->handle(), m_pending);
    m_pending.clear();
}

Result TextOutputStream::Close() {
    if (m_file && m_file->isOpen())
        writePending();
    if (auto* save = qobject_cast<QSaveFile*>(m_file.get()); save && save->isOpen()) {
        if (!m_failure.ok() || !save->flush())
            save->cancelWriting();
        if (!save->commit()) // discards the lines when cancelled
            fail(save->errorString());
        return m_failure;
    }
    if (m_file && m_file->isOpen()) {
        bool failed = !m_file->flush();
        m_file->close();
        failed = failed || m_file->error() != QFileDevice::NoError;
        if (failed)
            fail(m_file->errorString());
    }
    return m_failure;
}

} // namespace fw
