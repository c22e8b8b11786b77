#include "maintenance/csv_file.h"

namespace CsvFile {
namespace {

bool needsQuotes(const QString& value) {
    for (const QChar c : value) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

} // namespace

QString JoinFields(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        const QString& value = fields[i];
        if (needsQuotes(value)) {
            QString doubled = value;
            doubled.replace(u'"', QStringLiteral("\"\""));
            line += u'"' + doubled + u'"';
        } else {
            line += value;
        }
    }
    return line;
}

// Files written by hand or by other programs are read leniently: a quote inside an unquoted
// field is an ordinary character, text after a closing quote is kept, and a quote left open runs
// to the end of the file.
QList<QStringList> ParseEntries(const QString& text) {
    QList<QStringList> entries;
    QStringList fields;
    QString field;
    bool lineHasCharacters = false;
    bool fieldStarted = false; // a character or an opening quote has been seen in this field
    bool inQuotes = false;

    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    const qsizetype size = text.size();
    for (; i < size; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < size && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else {
                inQuotes = false;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            if (lineHasCharacters) {
                fields << field;
                entries << fields;
            }
            fields.clear();
            field.clear();
            lineHasCharacters = fieldStarted = false;
            continue;
        }
        lineHasCharacters = true;
        if (c == u',') {
            fields << field;
            field.clear();
            fieldStarted = false;
        } else if (c == u'"' && !fieldStarted) {
            inQuotes = fieldStarted = true;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (lineHasCharacters) {
        fields << field;
        entries << fields;
    }
    return entries;
}

} // namespace CsvFile
