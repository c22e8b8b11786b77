// The sheet CSV file, from both sides. Any bytes are read without a crash, either as entries or
// refused at a line of the file, and the import's read of only an entry's first fields agrees
// with the whole read; and any entries of four or eight values that the export can write (every
// text but one holding a NUL, which no file may carry) read back the same.
#include "framework/textfunctions.h"
#include "fuzz_check.h"
#include "maintenance/csv_file.h"

#include <cstdint>
#include <optional>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const CsvFile::FileContents read = CsvFile::ReadFile(bytes);
    if (read.fault) {
        FUZZ_CHECK(read.entries.isEmpty());
        FUZZ_CHECK(read.fault->line >= 1 && read.fault->line <= bytes.size() + 1);
        FUZZ_CHECK(!read.fault->reason.isEmpty());
    } else {
        for (const QStringList& fields : read.entries)
            FUZZ_CHECK(!fields.isEmpty());
    }

    // The import's read of the same bytes: each entry's first fields as the whole read gives
    // them, however many the sheet keeps, and the same fault.
    if (!CsvFile::CheckBytes(bytes).fault) {
        const qsizetype most = qsizetype(size % 5);
        QList<QByteArrayList> first;
        const std::optional<CsvFile::Fault> fault =
            CsvFile::ReadEntries(bytes, most, [&first](std::span<const QUtf8StringView> fields) {
                QByteArrayList values;
                for (const QUtf8StringView field : fields)
                    values << QByteArray(field.data(), field.size());
                first << values;
            });
        FUZZ_CHECK(fault.has_value() == read.fault.has_value());
        if (fault && read.fault)
            FUZZ_CHECK(fault->line == read.fault->line && fault->reason == read.fault->reason);
        if (!fault) {
            FUZZ_CHECK(first.size() == read.entries.size());
            for (qsizetype k = 0; k < first.size() && k < read.entries.size(); ++k) {
                QByteArrayList values;
                for (const QString& value : read.entries[k].mid(0, most))
                    values << value.toUtf8();
                FUZZ_CHECK(first[k] == values);
            }
        }
    }

    // The same bytes as values: separated by U+001F, four to an entry (eight when the input's
    // length is odd, as on the bank sheet).
    QString text = QString::fromUtf8(bytes);
    text.remove(QChar(0));
    const qsizetype width = size % 2 ? 8 : 4;
    QStringList values = text.split(QChar(0x1F));
    while (values.size() % width)
        values << QString();
    QList<QStringList> entries;
    QByteArray file;
    for (qsizetype i = 0; i < values.size(); i += width) {
        entries << values.mid(i, width);
        file += (CsvFile::JoinFields(entries.last()) + fw::EndOfLine()).toUtf8();
    }
    const CsvFile::FileContents back = CsvFile::ReadFile(file);
    FUZZ_CHECK(!back.fault);
    FUZZ_CHECK(back.entries == entries);
    return 0;
}
