#include "store_rows.h"

#include "app/globals.h"
#include "app/master_password_hash.h"
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "framework/listbox.h"

#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <utility>

namespace zt {
namespace {

// The program's store calls work through Module1::Db. For the length of one helper call a new
// store object takes its place, so that a test's own reads and writes leave the program's
// object — its kept connection, its last key, its last failure — as the program left it.
class ProgramStoreObject {
public:
    ProgramStoreObject() : m_programs(std::exchange(Module1::Db, Store::NewStoreObject())) {}
    ~ProgramStoreObject() { Module1::Db = m_programs; }
    ProgramStoreObject(const ProgramStoreObject&) = delete;
    ProgramStoreObject& operator=(const ProgramStoreObject&) = delete;

private:
    std::shared_ptr<fw::Database> m_programs;
};

// The text of stored UTF-8, every character kept: QString::fromUtf8 would drop a U+FEFF at the
// start as a byte order mark, where the list shows it.
QString textOf(QUtf8StringView utf8) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(QByteArrayView(utf8.data(), utf8.size()));
}

void expectDone(const fw::Result& result, const char* what) {
    EXPECT_TRUE(result.ok()) << what << ": " << result.message().toStdString();
}

// A store object of its own on the store file, connected; none (and the test fails) when the
// store does not open.
std::shared_ptr<fw::Database> rawConnection() {
    auto db = Store::NewStoreObject();
    if (!db->Connect()) {
        ADD_FAILURE() << "the store does not open: " << db->ErrorMessage().toStdString();
        return nullptr;
    }
    return db;
}

// The page size of the store file at `path`, as the engine reports it.
qint64 pageSize(const QString& path) {
    fw::Database db;
    db.SetDatabaseFile(fw::FolderItem(path));
    db.SetEncryptionKey(Settings::DatabaseKey());
    EXPECT_TRUE(db.Connect());
    const qint64 size = db.SQLSelect(QStringLiteral("PRAGMA page_size"))
                            .Field(QStringLiteral("page_size"))
                            .StringValue()
                            .toLongLong();
    EXPECT_GT(size, 0);
    return size;
}

} // namespace

void AddEntries(int sheet, const Rows& entries) {
    const ProgramStoreObject store;
    expectDone(Store::AddEntries(sheet, entries), "adding entries");
}

void PutEntries(int sheet, const Rows& keyedRows) {
    Rows table = SheetTableRows(sheet);
    table.insert(table.end(), keyedRows.begin(), keyedRows.end());
    fw::ListRows rows(SheetCatalogue::sheet(sheet).columnCount());
    for (const QStringList& row : table) {
        std::vector<QByteArray> bytes;
        for (const QString& cell : row)
            bytes.push_back(cell.toUtf8());
        const std::vector<QUtf8StringView> cells(bytes.begin(), bytes.end());
        rows.AddRowUtf8(cells);
    }
    const ProgramStoreObject store;
    expectDone(Store::ReplaceSheet(
                   sheet, rows, [] {}, QString()),
               "putting entries");
}

void DeleteEntry(int sheet, qint64 key) {
    const ProgramStoreObject store;
    expectDone(Store::DeleteEntry(sheet, key), "deleting an entry");
}

void DeleteEntries(int sheet) {
    const ProgramStoreObject store;
    expectDone(Store::DeleteSheet(sheet), "deleting every entry");
}

void SetMasterPassword(const QString& password) {
    const ProgramStoreObject store;
    expectDone(Store::WritePasswordHash(HashMasterPassword(password)), "setting the password");
}

Rows SheetTableRows(int sheet) {
    const ProgramStoreObject store;
    Rows rows;
    const fw::Result read =
        Store::ReadSheet(sheet, [&rows](std::span<const QUtf8StringView> cells) {
            QStringList row;
            for (const QUtf8StringView cell : cells)
                row << textOf(cell);
            rows.push_back(row);
        });
    expectDone(read, "reading the table");
    return rows;
}

QStringList StoreKeys(int sheet) {
    QStringList keys;
    for (const QStringList& row : SheetTableRows(sheet))
        keys << row.value(0);
    return keys;
}

std::optional<QString> StoredPasswordHash() {
    const ProgramStoreObject store;
    fw::ResultOr<QString> hash = Store::ReadPasswordHash();
    if (!hash.ok())
        return std::nullopt;
    return *hash;
}

void RunRawSql(const QStringList& statements) {
    const auto db = rawConnection();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->BeginTransaction());
    for (const QString& sql : statements)
        ASSERT_TRUE(db->SQLExecute(sql))
            << sql.toStdString() << ": " << db->ErrorMessage().toStdString();
    ASSERT_TRUE(db->Commit());
    db->Close();
}

QStringList RawSqlColumn(const QString& select) {
    const auto db = rawConnection();
    QStringList values;
    if (!db)
        return values;
    for (fw::RecordSet rs = db->SQLSelect(select); !rs.Eof(); rs.MoveNext())
        values << rs.IdxField(1).StringValue();
    db->Close();
    return values;
}

QString HashWithCost(const QString& password, const QString& cost) {
    const QString own = QStringLiteral("$m=65536,t=2,p=1$");
    QString hash = HashMasterPassword(password);
    EXPECT_TRUE(hash.contains(own)) << hash.toStdString();
    return hash.replace(own, u'$' + cost + u'$');
}

void DamageStorePage(const QString& path, qint64 page) {
    const qint64 size = pageSize(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_LE(page * size, file.size());
    ASSERT_TRUE(file.seek((page - 1) * size + size / 2));
    ASSERT_EQ(file.write("damaged"), 7);
}

qint64 StorePageCount(const QString& path) {
    return QFile(path).size() / pageSize(path);
}

} // namespace zt
