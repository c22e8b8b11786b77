#include "store_rows.h"

#include "app/sheet_catalogue.h"
#include "app/store.h"

#include <gtest/gtest.h>

namespace zt {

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

} // namespace zt
