// The sheet CSV file's own format: when a value is quoted, and how a file's text splits into
// entries and fields.
#include "maintenance/csv_file.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvFile, QuotesOnlyValuesThatWouldNotReadBackWhole) {
    struct Case {
        QStringList fields;
        const char* line;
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
        const char* text;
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

} // namespace
