#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sheet CSV file: one entry per line, the sheet's data columns in table order joined by ",",
// no header. A value is written as it is unless it holds a comma, a double quote, a carriage
// return or a line feed; only then is it put between double quotes, with each double quote inside
// doubled, so that it reads back whole. A file of plain values is just the values and the commas.
namespace CsvFile {

// The text of one line (without its line end) holding `fields`.
QString JoinFields(const QStringList& fields);

// The entries of a whole file's text, each as its list of fields. Quoted and unquoted fields are
// both read; lines may end in LF, CR LF or CR, and a quoted field may hold any of them. A UTF-8
// byte order mark at the start is not part of the first field. A line with no characters at all
// is no entry (so an empty file has none), while a line of commas is an entry of empty fields.
QList<QStringList> ParseEntries(const QString& text);

} // namespace CsvFile
