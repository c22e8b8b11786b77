#include "maintenance/csv_file.h"

namespace CsvFile {
namespace {

bool needsQuotes(const QString& value) {
    // At the start of a file a leading U+FEFF would be read as the byte order mark and dropped.
    if (value.startsWith(QChar(0xFEFF)))
        return true;
    for (const QChar c : value) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

// Advances past the line end at `i` (CR LF, CR or LF) when there is one there; true when there
// was.
template <typename Text> bool skipLineEnd(const Text& text, qsizetype& i) {
    const auto c = text[i];
    if (c != '\n' && c != '\r')
        return false;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    return true;
}

// Length of the UTF-8 sequence at `i`, or 0 when it is not one: no overlong forms, no
// surrogates, nothing above U+10FFFF.
qsizetype utf8SequenceLength(const QByteArray& bytes, qsizetype i) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    qsizetype length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// The first fault in the bytes themselves: a byte order mark of UTF-16 or UTF-32, a NUL byte, or
// bytes that are not UTF-8.
std::optional<Fault> byteFault(const QByteArray& bytes) {
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return Fault{1, QStringLiteral("starts with a UTF-16 or UTF-32 byte order mark: only UTF-8 "
                                       "text can be read.")};
    int line = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0')
            return Fault{line, QStringLiteral("holds a NUL byte.")};
        if (skipLineEnd(bytes, i)) {
            ++line;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            const qsizetype length = utf8SequenceLength(bytes, i);
            if (length == 0)
                return Fault{line, QStringLiteral("holds bytes that are not UTF-8 text.")};
            i += length - 1;
        }
    }
    return std::nullopt;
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
// field is an ordinary character and text after a closing quote is kept.
QList<QStringList> ParseEntries(const QString& text, std::optional<Fault>* fault) {
    QList<QStringList> entries;
    QStringList fields;
    QString field;
    bool lineHasCharacters = false;
    bool fieldStarted = false; // a character or an opening quote has been seen in this field
    bool inQuotes = false;
    int line = 1;
    int quoteLine = 0; // where the open quote opened

    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    const qsizetype size = text.size();
    for (; i < size; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != u'"') {
                field += c;
                if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                    field += text[++i];
                if (c == u'\r' || c == u'\n')
                    ++line;
            } else if (i + 1 < size && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else {
                inQuotes = false;
            }
            continue;
        }
        if (skipLineEnd(text, i)) {
            ++line;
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
            quoteLine = line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (lineHasCharacters) {
        fields << field;
        entries << fields;
    }
    if (fault)
        *fault = inQuotes ? std::optional(Fault{
                                quoteLine, QStringLiteral("opens a quote that is never closed.")})
                          : std::nullopt;
    return entries;
}

FileContents ReadFile(const QByteArray& bytes) {
    FileContents contents;
    contents.fault = byteFault(bytes);
    if (contents.fault)
        return contents;
    contents.entries = ParseEntries(QString::fromUtf8(bytes), &contents.fault);
    if (contents.fault)
        contents.entries.clear();
    return contents;
}

} // namespace CsvFile
