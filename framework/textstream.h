#pragma once

// Text files, read and written as UTF-8.
//
// TextOutputStream (from FolderItem::CreateTextFile or PathEnd::SaveTextFile): WriteLine(text)
// writes the text and the platform line end (EndOfLine()), also after the last line. A failed write
// is never silent: WriteLine fails with the system's reason, Error() stays true from then on, and
// Close() fails with that first reason again, so a writer may look only at Close(). A stream from
// SaveTextFile puts its file in place only in a Close() without any failed write.
//
// TextInputStream (from FolderItem::OpenAsTextFile): ReadLine() gives the next line without its
// line end, accepting LF, CRLF and CR, so files from any writer read the same. After the end,
// ReadLine() gives "". Eof() (EOF is a C library macro, hence the spelling) is true as soon as the
// last line has been read, so a final line end adds no extra line; a last line without a line end
// is read normally; an empty file is EOF at once. ReadAll() gives the rest of the file unchanged.
// Close() is optional (destruction closes).

#include "framework/result.h"

#include <QFileDevice>
#include <QString>
#include <functional>
#include <memory>

namespace fw {

class TextInputStream {
public:
    // Takes the file's bytes; use FolderItem::OpenAsTextFile, which tells a failure.
    explicit TextInputStream(const QByteArray& contents);

    QString ReadLine();
    QString ReadAll();
    bool Eof() const { return m_pos >= m_text.size(); }
    void Close();

private:
    QString m_text;
    qsizetype m_pos = 0;
};

class TextOutputStream {
public:
    // What Close() does once everything is written and flushed, before the file is closed:
    // `keep` is false when a write failed, and then it only discards what was written. A failure
    // it returns is Close()'s.
    using Finish = std::function<Result(bool keep)>;
    // Takes an open, writable file; use FolderItem::CreateTextFile or PathEnd::SaveTextFile.
    explicit TextOutputStream(std::unique_ptr<QFileDevice> file, Finish finish = {});
    // Closes the file; a failure then goes unsaid, so writers close it themselves.
    ~TextOutputStream();
    TextOutputStream(TextOutputStream&&) = default;
    TextOutputStream& operator=(TextOutputStream&&) = delete;
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // Writes `text` and the platform line end. Once a write has failed, every later one fails
    // with the first one's reason.
    Result WriteLine(const QString& text);
    // True once any write (or the closing flush) has failed.
    bool Error() const { return !m_failure.ok(); }
    // Flushes and closes the file; fails, with the first failure's reason, when anything written
    // to it failed.
    Result Close();

private:
    // Written to the file straight, past Qt's buffering, so that a failure keeps the system's
    // reason; gathered here first so that lines are not one write each.
    void writePending();
    void fail(const QString& reason);

    std::unique_ptr<QFileDevice> m_file;
    Finish m_finish;
    QByteArray m_pending;
    // The first failure, or Done.
    Result m_failure = Result::Done();
};

} // namespace fw
