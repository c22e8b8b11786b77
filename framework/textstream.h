#pragma once

// Text files, read and written as UTF-8.
//
// TextOutputStream (from FolderItem::CreateTextFile or SaveTextFile): WriteLine(text) writes the
// text and the platform line end (EndOfLine()), also after the last line. A failed write is never
// silent: WriteLine returns false, Error() stays true from then on, and Close() returns false.
// A stream from SaveTextFile puts its file in place only in a Close() without any failed write.
//
// TextInputStream (from FolderItem::OpenAsTextFile): ReadLine() gives the next line without its
// line end, accepting LF, CRLF and CR, so files from any writer read the same. After the end,
// ReadLine() gives "". Eof() (EOF is a C library macro, hence the spelling) is true as soon as the
// last line has been read, so a final line end adds no extra line; a last line without a line end
// is read normally; an empty file is EOF at once. ReadAll() gives the rest of the file unchanged.
// Close() is optional (destruction closes).

#include <QFileDevice>
#include <QString>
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
    // Takes an open, writable file (a QSaveFile is committed by Close); use
    // FolderItem::CreateTextFile or SaveTextFile.
    explicit TextOutputStream(std::unique_ptr<QFileDevice> file);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // Writes `text` and the platform line end; false when the write failed.
    bool WriteLine(const QString& text);
    // True once any write (or the closing flush) has failed.
    bool Error() const { return m_error; }
    // Flushes and closes the file; false when anything written to it failed.
    bool Close();

private:
    // Written to the file straight, past Qt's buffering, so that a failure keeps the system's
    // reason (see LastFileError); gathered here first so that lines are not one write each.
    bool writePending();

    std::unique_ptr<QFileDevice> m_file;
    QByteArray m_pending;
    bool m_error = false;
};

} // namespace fw
