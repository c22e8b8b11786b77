#include "maintenance/csv_file.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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
qsizetype utf8SequenceLength(QByteArrayView bytes, qsizetype i) {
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
// bytes that are not UTF-8. `lines`, when given, receives how many lines the bytes hold.
std::optional<Fault> byteFault(QByteArrayView bytes, qsizetype* lines) {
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
    if (lines) {
        // The last line needs no line end of its own.
        const bool endless = !bytes.isEmpty() && bytes.back() != '\n' && bytes.back() != '\r';
        *lines = line - 1 + (endless ? 1 : 0);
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

namespace {

Fault openQuoteFault(int line) {
    return Fault{line, QStringLiteral("opens a quote that is never closed.")};
}

Fault tooLargeFault(int line) {
    return Fault{line,
                 QStringLiteral("holds a value larger than 1 MiB, the most one value may hold.")};
}

// The fault that ends the reading: a value larger than MostValueBytes (found before its entry is
// handed on), or a quote left open at the end. Files written by hand or by other programs are
// read leniently: a quote inside an unquoted field is an ordinary character and text after a
// closing quote is kept.
//
// Only an entry's first `mostFields` fields are held; the others are read for their faults and
// let go, so that what a line costs does not grow with its fields. A value is measured as it is
// read and refused once it is larger than MostValueBytes, before more of it is copied.
std::optional<Fault> splitEntries(QByteArrayView text, size_t mostFields, const EntrySink& entry) {
    const char* const p = text.data();
    const qsizetype size = text.size();
    const auto endsField = [p](qsizetype i) {
        const char c = p[i];
        return c == ',' || c == '\n' || c == '\r';
    };
    // A field is a run of the text itself, or one of `rewritten` when it held a doubled quote or
    // text after its closing quote; the views are made once the entry is whole, as `rewritten`
    // may move while it grows.
    struct Span {
        qsizetype at;
        qsizetype size;
        bool rewritten;
    };
    std::vector<Span> spans;
    std::vector<QUtf8StringView> fields;
    std::string rewritten;
    int line = 1;
    qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < size) {
        if (skipLineEnd(text, i)) { // a line with no characters at all is no entry
            ++i;
            ++line;
            continue;
        }
        spans.clear();
        rewritten.clear();
        int openQuote = 0;
        for (;;) {
            const int fieldLine = line;
            const bool held = spans.size() < mostFields;
            if (i < size && p[i] == '"') {
                qsizetype run = ++i;  // the start of what is taken as it is
                qsizetype before = 0; // the value's bytes before `run`
                qsizetype rewrittenAt = -1;
                bool closed = false;
                for (; i < size; ++i) {
                    const char c = p[i];
                    if (c == '"') {
                        if (i + 1 < size && p[i + 1] == '"') {
                            before += i + 1 - run;
                            if (before > MostValueBytes)
                                return tooLargeFault(fieldLine);
                            if (held) {
                                if (rewrittenAt < 0)
                                    rewrittenAt = qsizetype(rewritten.size());
                                rewritten.append(p + run, size_t(i + 1 - run));
                            }
                            run = ++i + 1;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    if (skipLineEnd(text, i))
                        ++line;
                }
                const qsizetype runEnd = i;
                qsizetype tail = closed ? i + 1 : size;
                const qsizetype tailStart = tail;
                while (tail < size && !endsField(tail))
                    ++tail;
                if (before + (runEnd - run) + (tail - tailStart) > MostValueBytes)
                    return tooLargeFault(fieldLine);
                if (held && rewrittenAt < 0 && tail == tailStart) {
                    spans.push_back({run, runEnd - run, false});
                } else if (held) {
                    if (rewrittenAt < 0)
                        rewrittenAt = qsizetype(rewritten.size());
                    rewritten.append(p + run, size_t(runEnd - run));
                    rewritten.append(p + tailStart, size_t(tail - tailStart));
                    spans.push_back({rewrittenAt, qsizetype(rewritten.size()) - rewrittenAt, true});
                }
                i = tail;
                if (!closed)
                    openQuote = fieldLine;
            } else {
                const qsizetype start = i;
                while (i < size && !endsField(i))
                    ++i;
                if (i - start > MostValueBytes)
                    return tooLargeFault(fieldLine);
                if (held)
                    spans.push_back({start, i - start, false});
            }
            if (i < size && p[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        fields.resize(spans.size());
        for (size_t k = 0; k < spans.size(); ++k)
            fields[k] = QUtf8StringView((spans[k].rewritten ? rewritten.data() : p) + spans[k].at,
                                        spans[k].size);
        entry(fields);
        if (openQuote)
            return openQuoteFault(openQuote);
        if (i < size && skipLineEnd(text, i)) {
            ++i;
            ++line;
        }
    }
    return std::nullopt;
}

// A value's text. Qt's decoding takes a leading U+FEFF for a byte order mark and drops it; in a
// value it is a character like any other.
QString valueText(QUtf8StringView value) {
    const QByteArrayView bytes(value.data(), value.size());
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return value.toString();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QList<QStringList> entriesOf(QByteArrayView bytes, std::optional<Fault>* fault) {
    QList<QStringList> entries;
    const std::optional<Fault> found =
        splitEntries(bytes, SIZE_MAX, [&entries](std::span<const QUtf8StringView> fields) {
            QStringList texts;
            texts.reserve(qsizetype(fields.size()));
            for (const QUtf8StringView field : fields)
                texts << valueText(field);
            entries << texts;
        });
    if (fault)
        *fault = found;
    return entries;
}

} // namespace

QList<QStringList> ParseEntries(const QString& text, std::optional<Fault>* fault) {
    return entriesOf(text.toUtf8(), fault);
}

ByteCheck CheckBytes(QByteArrayView bytes) {
    ByteCheck check;
    check.fault = byteFault(bytes, &check.lines);
    return check;
}

std::optional<Fault> ReadEntries(QByteArrayView bytes, qsizetype mostFields,
                                 const EntrySink& entry) {
    return splitEntries(bytes, size_t(std::max<qsizetype>(mostFields, 0)), entry);
}

FileContents ReadFile(const QByteArray& bytes) {
    FileContents contents;
    contents.fault = byteFault(bytes, nullptr);
    if (contents.fault)
        return contents;
    contents.entries = entriesOf(bytes, &contents.fault);
    if (contents.fault)
        contents.entries.clear();
    return contents;
}

} // namespace CsvFile
