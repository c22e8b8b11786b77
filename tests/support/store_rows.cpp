#include "store_rows.h"

#include "app/master_password_hash.h"
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zt {
namespace {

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

QString HashWithCost(const QString& password, const QString& cost) {
    const QString own = QStringLiteral("$m=65536,t=2,p=1$");
    QString hash = HashMasterPassword(password);
    EXPECT_TRUE(hash.contains(own)) << hash.toStdString();
    return hash.replace(own, u'$' + cost + u'$');
}

Rows SheetTableRows(int sheet) {
    const SheetCatalogue::Sheet& s = SheetCatalogue::sheet(sheet);
    auto db = Store::NewStoreObject();
    EXPECT_TRUE(db->Connect());
    fw::RecordSet rs = db->SQLSelect(SheetCatalogue::SelectStatement(s) +
                                     QStringLiteral(" ORDER BY ") + s.keyColumn);
    Rows rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row{rs.Field(s.keyColumn).StringValue()};
        for (const QString& column : s.dataColumns)
            row << rs.Field(column).StringValue();
        rows.push_back(row);
    }
    rs.Close();
    db->Close();
    return rows;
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
