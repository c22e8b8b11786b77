// The sheet CSV file, from both sides. Any bytes are read without a crash, either as entries or
// refused at a line of the file; and any entries of four or eight values that the export can
// write (every text but one holding a NUL, which no file may carry) read back the same.
#include "framework/textfunctions.h"
#include "fuzz_check.h"
#include "maintenance/csv_file.h"

#include <cstdint>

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
