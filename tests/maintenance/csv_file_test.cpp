// The sheet CSV file's own format: when a value is quoted, and how a file's text splits into
// entries and fields.
#include "maintenance/csv_file.h"
#include "support/memory_room.h"

#include <gtest/gtest.h>
#include <optional>
#include <span>

namespace {

TEST(CsvFile, QuotesOnlyValuesThatWouldNotReadBackWhole) {
    struct Case {
        QStringList fields;
        const char* line = nullptr;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, "a,b,c,d"},
        {{"", "", "", ""}, ",,,"},
        {{" padded ", "it's", "semi;colon", "tab\there"}, " padded ,it's,semi;colon,tab\there"},
        {{"a,b", "x"}, "\"a,b\",x"},
        {{"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x"},
        {{"two\nlines", "cr\rhere", "crlf\r\nend"}, "\"two\nlines\",\"cr\rhere\",\"crlf\r\nend\""},
        {{"\"", "x"}, "\"\"\"\",x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvFile::JoinFields(c.fields), QString::fromUtf8(c.line)) << c.line;
}

TEST(CsvFile, ReadsQuotedAndPlainFieldsWithAnyLineEnd) {
    using Entries = QList<QStringList>;
    struct Case {
        const char* text = nullptr;
        Entries entries;
    };
    const Case cases[] = {
        {"", {}},
        {"\n\n\r\n\r", {}}, // lines with no characters at all are no entries
        {",,,", {{"", "", "", ""}}},
        {"a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
        {"a\n\nb\n\n", {{"a"}, {"b"}}},
        {" ,x ", {{" ", "x "}}},
        {"\xEF\xBB\xBF"
         "a,b\n",
         {{"a", "b"}}},
        {"\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}},
        {"\"two\nlines\",\"cr\rx\",\"crlf\r\ny\"\r\nnext",
         {{"two\nlines", "cr\rx", "crlf\r\ny"}, {"next"}}},
        {"\"\"\n", {{""}}},
        // Lenient with what other programs write: a quote inside a plain value is kept, text
        // after a closing quote is kept, an open quote runs to the end.
        {"it \"is\" so,b", {{"it \"is\" so", "b"}}},
        {"\"ab\"c,d", {{"abc", "d"}}},
        {"x,\"open\nrest", {{"x", "open\nrest"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvFile::ParseEntries(QString::fromUtf8(c.text)), c.entries) << c.text;
    // Decoding usually drops the byte order mark; one that reaches the reader is skipped too.
    EXPECT_EQ(CsvFile::ParseEntries(QChar(0xFEFF) + QStringLiteral("a,b\n")),
              (Entries{{"a", "b"}}));
    // Of two at the start of a file, the second is the first value's own character.
    EXPECT_EQ(CsvFile::ReadFile("\xEF\xBB\xBF\xEF\xBB\xBF"
                                "a,b\n")
                  .entries,
              (Entries{{QStringLiteral("\uFEFFa"), "b"}}));
}

TEST(CsvFile, AFileThatIsNotUtf8TextLeavesAQuoteOpenOrHoldsTooLargeAValueIsRefusedAtItsLine) {
    struct Case {
        QByteArray bytes;
        int line; // 0: the file is read
        const char* reason;
    };
    const QByteArray ok = "a,b\r\n\"x\ry\",\"p\r\nq\"\nc,d\r";
    const Case cases[] = {
        {ok + "\"open,b\nc,d\n", 6, "opens a quote that is never closed."},
        {ok + "a,\"closed\"\"\n\"\"", 6, "opens a quote that is never closed."},
        {"\xFF\xFE"
         "a\0",
         1, "starts with a UTF-16 or UTF-32 byte order mark"},
        {"\xFE\xFF\0a", 1, "starts with a UTF-16 or UTF-32 byte order mark"},
        {QByteArray("\0\0\xFE\xFF", 4), 1, "starts with a UTF-16 or UTF-32 byte order mark"},
        {ok + QByteArray("a,b\0c\n", 7), 6, "holds a NUL byte."},
        {ok + "caf\xE9\n", 6, "holds bytes that are not UTF-8 text."},      // Latin-1
        {"a\n\xC0\xAF\n", 2, "holds bytes that are not UTF-8 text."},       // overlong
        {"a\n\xED\xA0\x80\n", 2, "holds bytes that are not UTF-8 text."},   // surrogate
        {"a\n\xF4\x90\x80\x80", 2, "holds bytes that are not UTF-8 text."}, // above U+10FFFF
        {"a\n\xE2\x82", 2, "holds bytes that are not UTF-8 text."},         // cut at the end
        {"\"q\n\xE2\x82\"", 2, "holds bytes that are not UTF-8 text."},     // inside quotes
        {ok + "a," + QByteArray(CsvFile::MostValueBytes + 1, 'x') + "\n", 6,
         "holds a value larger than 1 MiB, the most one value may hold."},
        {ok + "a\n\"" + QByteArray(CsvFile::MostValueBytes - 2, 'y') + "\r\n\"\"\",b", 7,
         "holds a value larger than 1 MiB"}, // quoted, over lines, with a doubled quote
        {ok + "\"" + QByteArray(CsvFile::MostValueBytes, 'z') + "\"x,b", 6,
         "holds a value larger than 1 MiB"}, // text after its closing quote
        {ok + "a," + QByteArray(CsvFile::MostValueBytes, 'x') + "\n", 0, ""}, // just fits
        // Read: UTF-8 of every length, its byte order mark, a quote inside a plain value.
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9,\xE2\x82\xAC,\xF0\x9F\x94\x91,\xEF\xBF\xBD\nit \"is\",x\n",
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(80).toPercentEncoding().toStdString());
        const CsvFile::FileContents read = CsvFile::ReadFile(c.bytes);
        if (c.line == 0) {
            EXPECT_FALSE(read.fault.has_value());
            EXPECT_EQ(read.entries, CsvFile::ParseEntries(QString::fromUtf8(c.bytes)));
            continue;
        }
        ASSERT_TRUE(read.fault.has_value());
        EXPECT_EQ(read.fault->line, c.line);
        EXPECT_TRUE(read.fault->reason.startsWith(QString::fromUtf8(c.reason)))
            << read.fault->reason.toStdString();
        EXPECT_TRUE(read.entries.isEmpty());
    }
}

namespace {

struct Read {
    QList<QStringList> entries;
    std::optional<CsvFile::Fault> fault;
};

Read readEntries(QByteArrayView bytes, qsizetype mostFields) {
    Read read;
    read.fault =
        CsvFile::ReadEntries(bytes, mostFields, [&read](std::span<const QUtf8StringView> fields) {
            QStringList texts;
            for (const QUtf8StringView field : fields)
                texts << field.toString();
            read.entries << texts;
        });
    return read;
}

} // namespace

// The import hands on only the fields a sheet keeps: each entry's first ones, as the whole read
// gives them. The fields after them are still read for their faults and the lines they span.
TEST(CsvFile, AnEntrysFirstFieldsAreHandedOnAndTheRestStillRefuseTheFile) {
    const QByteArray tooLarge(CsvFile::MostValueBytes + 1, 'x');
    const struct {
        QByteArray bytes;
        int faultLine; // 0: none
    } cases[] = {
        {"a,b,c,d,e,f\n1,2\n,,,,,,,,\n", 0},
        // Rewritten values, held and let go, around each other.
        {"\"a\"\"1\",\"b\"x,c,\"d\"\"\",\"e\"\"\"tail,f\n\"\"\"\",\"\"\"\",\"\"\n", 0},
        {"a,b,c,\"d\ne\",\"f\r\ng\"\nlast,\"x\"\n", 0},
        {"a,b,c," + tooLarge + "\nnext\n", 1},
        {"a\nb,c,\"d\ne\",\"" + tooLarge + "\"\"\"\n", 3},
        {"a\nb,c,\"d\",\"e\"" + tooLarge + "\n", 2},
        {"a,b\nc,d,e,\"open\nrest", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.left(40).toPercentEncoding().toStdString());
        std::optional<CsvFile::Fault> fault;
        const QList<QStringList> whole = CsvFile::ParseEntries(QString::fromUtf8(c.bytes), &fault);
        EXPECT_EQ(fault ? fault->line : 0, c.faultLine);
        for (const qsizetype most : {0, 1, 3, 100}) {
            SCOPED_TRACE(most);
            const Read read = readEntries(c.bytes, most);
            QList<QStringList> first;
            for (const QStringList& fields : whole)
                first << fields.mid(0, most);
            EXPECT_EQ(read.entries, first);
            EXPECT_EQ(read.fault ? read.fault->line : 0, c.faultLine);
            if (read.fault && fault) {
                EXPECT_EQ(read.fault->reason, fault->reason);
            }
        }
    }
}

// A line costs no more for its fields than for those handed on, and a value too large is refused
// before it is copied: each file, made beforehand, is read with room for a fraction of it, as
// many times that would be needed to hold its fields or copy its value.
TEST(CsvFile, ReadingALineHoldsOnlyTheFieldsHandedOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator ends the process where memory runs out";
#endif
    constexpr qsizetype MiB = qsizetype(1) << 20;
    const QString tooLarge =
        QStringLiteral("holds a value larger than 1 MiB, the most one value may hold.");
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList fields; // of the one entry, when read
        int faultLine = 0;
    } cases[] = {
        {"one line of commas", QByteArray(16 * MiB, ','), {"", "", "", ""}},
        {"one line of quoted quotes",
         QByteArray("\"\"\"\",").repeated(16 * MiB / 5),
         {"\"", "\"", "\"", "\""}},
        {"a value with text after its quotes", "\"\"" + QByteArray(16 * MiB, 'x'), {}, 1},
        {"a value of doubled quotes", "a\n\"" + QByteArray("\"\"").repeated(8 * MiB) + "\"", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string found = zt::InChild([&c, &tooLarge]() -> std::string {
            zt::LimitRoom(4 * MiB);
            const Read read = readEntries(c.bytes, 4);
            zt::LimitRoom(std::nullopt);
            if (c.faultLine == 0 && read.fault)
                return "refused at line " + std::to_string(read.fault->line);
            if (c.faultLine == 0 && read.entries != QList<QStringList>{c.fields})
                return "not read as one entry of its first four fields";
            if (c.faultLine != 0 &&
                (!read.fault || read.fault->line != c.faultLine || read.fault->reason != tooLarge))
                return "not refused for its value";
            return "";
        });
        EXPECT_EQ(found, "");
    }
}

// The lines are counted before anything is made of them: a line end ends a line, also inside
// quotes, and a last line needs none.
TEST(CsvFile, TheBytesCheckCountsTheLines) {
    const struct {
        const char* bytes;
        qsizetype lines;
    } cases[] = {
        {"", 0},    {"a", 1},    {"a\n", 1},      {"a\r\n", 1},
        {"a\r", 1}, {"a\nb", 2}, {"\n\r\n\r", 3}, {"\"x\ny\",z\r\nw\n", 3},
    };
    for (const auto& c : cases) {
        const CsvFile::ByteCheck check = CsvFile::CheckBytes(c.bytes);
        EXPECT_FALSE(check.fault.has_value()) << c.bytes;
        EXPECT_EQ(check.lines, c.lines) << c.bytes;
    }
}

TEST(CsvFile, EveryJoinedLineReadsBackAsItsFields) {
    const QList<QStringList> entries = {
        {"plain", " spaced ", "", "it's"},
        {"a,b", "\"quoted\"", "multi\nline", "cr\rlf\r\n"},
        {"", "", "", ""},
    };
    QString text;
    for (const QStringList& fields : entries)
        text += CsvFile::JoinFields(fields) + QLatin1Char('\n');
    EXPECT_EQ(CsvFile::ParseEntries(text), entries);
}

// Entries the fuzzer found not reading back as the writer wrote them, one row each.
TEST(CsvFile, EntriesTheFuzzerFoundReadBackAsWritten) {
    const QList<QList<QStringList>> files = {
        {{QStringLiteral("\uFEFF"), "", "", ""}}, // a first value starting like a byte order mark
    };
    for (const QList<QStringList>& entries : files) {
        QByteArray file;
        for (const QStringList& fields : entries)
            file += (CsvFile::JoinFields(fields) + QLatin1Char('\n')).toUtf8();
        const CsvFile::FileContents read = CsvFile::ReadFile(file);
        EXPECT_FALSE(read.fault.has_value()) << file.toPercentEncoding().toStdString();
        EXPECT_EQ(read.entries, entries) << file.toPercentEncoding().toStdString();
    }
}

} // namespace
