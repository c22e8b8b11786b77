#include "store_rows.h"

#include "app/sheet_catalogue.h"
#include "app/store.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zt {
namespace {
constexpr qint64 PageSize = 4096; // the engine's default, which the store keeps
} // namespace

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
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_LE(page * PageSize, file.size());
    ASSERT_TRUE(file.seek((page - 1) * PageSize + PageSize / 2));
    ASSERT_EQ(file.write("damaged"), 7);
}

qint64 StorePageCount(const QString& path) {
    return QFile(path).size() / PageSize;
}

} // namespace zt
