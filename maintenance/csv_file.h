#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <functional>
#include <optional>
#include <span>

// The sheet CSV file: one entry per line, the sheet's data columns in table order joined by ",",
// no header. A value is written as it is unless it holds a comma, a double quote, a carriage
// return or a line feed, or starts with U+FEFF (the byte order mark's character); only then is it
// put between double quotes, with each double quote inside doubled, so that it reads back whole.
// A file of plain values is just the values and the commas.
namespace CsvFile {

// The text of one line (without its line end) holding `fields`.
QString JoinFields(const QStringList& fields);

// What makes a file unreadable as a sheet CSV file: the line (counted from 1, a quoted line end
// starting a new one) where it was found, and a sentence for the user that follows "Line <n> ".
struct Fault {
    int line = 0;
    QString reason;
};

// The most bytes one value may hold (1 MiB of UTF-8): an edit field takes seconds to show much
// more, and no login, card or note comes near it. A larger value is a fault of its line.
constexpr qsizetype MostValueBytes = qsizetype(1) << 20;

// The entries of a whole file's text, each as its list of fields. Quoted and unquoted fields are
// both read; lines may end in LF, CR LF or CR, and a quoted field may hold any of them. A UTF-8
// byte order mark at the start is not part of the first field. A line with no characters at all
// is no entry (so an empty file has none), while a line of commas is an entry of empty fields.
// A quote left open at the end of the text runs to the end; `fault`, when given, then receives
// the line where it opened, or that of a value larger than MostValueBytes (the entries before it
// are read), and stays empty otherwise.
QList<QStringList> ParseEntries(const QString& text, std::optional<Fault>* fault = nullptr);

// Receives one entry's fields, UTF-8, valid during the call only.
using EntrySink = std::function<void(std::span<const QUtf8StringView> fields)>;

// What the bytes of a file tell before any entry is read: the first fault in the bytes
// themselves (see ReadFile), and otherwise how many lines they hold, at least as many as the
// entries (a quoted line end starts a line, not an entry).
struct ByteCheck {
    std::optional<Fault> fault;
    qsizetype lines = 0;
};
ByteCheck CheckBytes(QByteArrayView bytes);

// Reads the entries of a file's bytes that CheckBytes found no fault in, as ParseEntries reads a
// text, handing each to `entry` in file order with its first `mostFields` fields (all of them
// when it has no more): the fields are the file's own bytes wherever a value needs no rewriting,
// so nothing is decoded or copied for them. The fields after those are read for their faults but
// never held, so a line costs no more for having many of them. The result is the fault of a value
// larger than MostValueBytes, in any field (its entry is not handed on), or of a quote left open
// (found only at the end); the entries before it were handed on.
std::optional<Fault> ReadEntries(QByteArrayView bytes, qsizetype mostFields,
                                 const EntrySink& entry);

// A file as read for the import: its entries, or the first fault that refuses the whole file.
struct FileContents {
    QList<QStringList> entries; // empty when refused
    std::optional<Fault> fault;
};

// Reads a file's bytes. Only UTF-8 text is taken: a UTF-16 or UTF-32 byte order mark, a NUL
// byte, bytes that are not UTF-8 or a quote left open at the end refuse the file, since reading
// such a file anyway would replace a sheet with garbage.
FileContents ReadFile(const QByteArray& bytes);

} // namespace CsvFile
